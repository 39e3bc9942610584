// The tool's one voice: the job table, messages as "vektool JOB: ...", exit codes, usage and
// arguments, across the jobs.
#include <gtest/gtest.h>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;
using vek::testing::TempDir;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(VektoolCli, UsageErrorsNameTheJobAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"bogus"}, "vektool: unknown job 'bogus' — vektool --help lists the jobs"},
      {{}, "vektool: a job is required"},
      {{"grep"}, "vektool grep: PATTERN is required"},
      {{"grep", "--bogus", "x"}, "vektool grep: "},
      {{"a85"}, "vektool a85: a job is required: encode decode"},
      {{"strff", "x", "1", "1"}, "vektool strff: VALUE: 'x' is not a number"},
      {{"replace", "a**", "b"}, "vektool replace: pattern 'a**': *, ?, + have to be applied"},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    // rfind with position 0 can match only at the start, so this tests for a prefix without
    // searching the rest.
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    // The first newline must be the last character, which makes the message exactly one line. The
    // prefix check above matters too: for empty text both sides here would be npos and agree.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

// Every job that reads an input says which one it could not read, on one line, exit 2,
// with nothing written to standard output.
TEST(VektoolCli, UnreadableInputsAreNamed) {
  TempDir dir;
  const std::string missing = dir.File("missing.txt");
  struct Job {
    std::string name;  // as the message names it
    std::vector<std::string> args;
  };
  // This list is kept by hand, so a new job that reads an input needs a row. The input is appended
  // as the last argument, and therefore extract already has its program file in place; without it
  // the input would be taken for the program.
  const Job jobs[] = {{"crc16", {"crc16"}},
                      {"crc32", {"crc32"}},
                      {"a85 encode", {"a85", "encode"}},
                      {"a85 decode", {"a85", "decode"}},
                      {"rle encode", {"rle", "encode"}},
                      {"rle decode", {"rle", "decode"}},
                      {"uu encode", {"uu", "encode"}},
                      {"uu decode", {"uu", "decode"}},
                      {"html escape", {"html", "escape"}},
                      {"html resolve", {"html", "resolve"}},
                      {"scramble", {"scramble"}},
                      {"descramble", {"descramble"}},
                      {"oem2ansi", {"oem2ansi"}},
                      {"ansi2oem", {"ansi2oem"}},
                      {"lines", {"lines"}},
                      {"grep", {"grep", "x"}},
                      {"xmltag", {"xmltag", "a"}},
                      {"replace", {"replace", "a", "b"}},
                      {"table tsv2xml", {"table", "tsv2xml"}},
                      {"table xml2tsv", {"table", "xml2tsv"}},
                      {"extract", {"extract", dir.Write("p.txt", "copyall\n")}}};
  // A missing file and a directory fail in different ways: on POSIX systems a directory can be
  // opened for reading and fails only at the read. Both must end in the same kind of message.
  for (const std::string& input : {missing, dir.path()}) {
    for (const Job& job : jobs) {
      std::vector<std::string> args = job.args;
      args.push_back(input);
      auto r = RunVektool(args);
      EXPECT_EQ(r.exit_code, 2) << job.name << " " << input;
      EXPECT_EQ(r.out, "") << job.name;
      EXPECT_TRUE(Has(r.err, "vektool " + job.name + ": ") && Has(r.err, input)) << r.err;
    }
  }
}

TEST(VektoolCli, HelpListsTheJobsAndUsageSaysVektool) {
  auto top = RunVektool({"--help"});
  EXPECT_EQ(top.exit_code, 0);
  EXPECT_TRUE(Has(top.out, "Usage: vektool JOB"));
  // The table's order: the README's.
  size_t info = top.out.find("\n  info "), grep = top.out.find("\n  grep "),
         savedialog = top.out.find("\n  savedialog ");
  // find gives npos, the largest value, for an absent name. The two strict comparisons therefore
  // fail if info or grep is absent, but would accept a missing savedialog, which the third check
  // catches.
  EXPECT_LT(info, grep);
  EXPECT_LT(grep, savedialog);
  EXPECT_NE(savedialog, std::string::npos);
  auto job = RunVektool({"grep", "--help"});
  EXPECT_EQ(job.exit_code, 0);
  EXPECT_TRUE(Has(job.out, "Usage: vektool grep ")) << job.out;
  auto sub = RunVektool({"a85", "decode", "--help"});
  EXPECT_TRUE(Has(sub.out, "vektool a85 decode")) << sub.out;
  EXPECT_TRUE(Has(sub.out, "--standard"));
}

TEST(VektoolCli, ArgumentsThatAreNoOptionsArePositionals) {
  // "++" is a pattern (which may not begin with '+'), "/usr" a file name on every host.
  auto plus = RunVektool({"compile", "++"});
  // Exit code 1 with the complaint on standard output shows that "++" reached the pattern
  // compiler; a usage error would have exited with 2.
  EXPECT_EQ(plus.exit_code, 1);
  EXPECT_TRUE(Has(plus.out, "reg.exp. must not start with $, *, ?, or +")) << plus.err;
  auto slash = RunVektool({"grep", "/usr"}, "x\n/usr/bin\n");
  EXPECT_EQ(slash.exit_code, 0) << slash.err;
  EXPECT_EQ(slash.out, "/usr/bin\n");
  // A job's name is an argument, not a job, after the job.
  EXPECT_EQ(RunVektool({"grep", "lines"}, "two lines\n").out, "two lines\n");
}

// One rule for every job: "--" ends the options, a negative number is an argument, and any
// other word that starts with '-' before "--" is an unknown option.
TEST(VektoolCli, DoubleDashEndsTheOptionsOfEveryJob) {
  TempDir dir;
  const std::string dash = dir.Write("-dash.txt", "abc\n");
  const std::string plain = dir.Write("plain.txt", "abc\n");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;  // a prefix of standard output
  } cases[] = {
      {{"strff", "--", "-3.5", "8", "2"}, 0, "   -3.50"},
      {{"strff", "-3.5", "8", "2"}, 0, "   -3.50"},
      {{"crc32", "--", plain}, 0, "4788814E"},
      {{"crc32", "--", dash}, 0, "4788814E"},
      {{"lines", "--", plain}, 0, "1"},
      {{"grep", "-c", "--", "-x"}, 1, "0"},
      {{"grep", "--", "-c", plain}, 1, ""},
      {{"a85", "encode", "--standard", "--", dash}, 0, "@:E^R"},
      {{"crc32", "--", "-"}, 0, "00000000"},
      {{"color", "rgb2hsi", "--", "1", "2", "3"}, 0, "210 "},
      {{"mark", "24", "-2", "5", "--size", "9", "7", "-o", dir.File("m.bmp")}, 0, ""},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args, "");
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0] << " " << c.args[1] << ": " << r.err;
    // Only the beginning is compared, so a row may leave out whatever the job prints after its
    // result.
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << c.args[0] << ": " << r.out;
  }
}

TEST(VektoolCli, EveryJobRefusesAnUnknownOption) {
  auto top = RunVektool({"--help"});
  std::vector<std::string> jobs;
  // Job names are read from the help text, so a new job is covered without a change here. The
  // search starts at the newline before "Jobs:", and each round moves to the next line end. A line
  // indented by two spaces gives its first word as a name; the first line without that indent ends
  // the list.
  for (size_t at = top.out.find("\nJobs:\n"), end; at != std::string::npos; at = end) {
    end = top.out.find('\n', at + 1);
    if (end == std::string::npos || top.out.compare(end + 1, 2, "  ") != 0) break;
    jobs.push_back(top.out.substr(end + 3, top.out.find(' ', end + 3) - end - 3));
  }
  // If the layout of the help changed and the loop found nothing, the checks below would pass
  // without running a job; this minimum stops that.
  ASSERT_GT(jobs.size(), 40u);
  for (const std::string& job : jobs) {
    // Both a long option and a word with a single dash must be refused, the second even though it
    // looks like a file name.
    for (const std::string word : {"--no-such-option", "-dash.txt"}) {
      auto r = RunVektool({job, word});
      EXPECT_EQ(r.exit_code, 2) << job << " " << word;
      EXPECT_EQ(r.out, "") << job;
      // The job gets no other argument, so the unknown option has to be reported ahead of missing
      // ones: grep must say this and not that PATTERN is required.
      EXPECT_EQ(r.err.rfind("vektool " + job + ": unknown option '", 0), 0u) << r.err;
    }
  }
}

}  // namespace
