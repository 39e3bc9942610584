// Every streaming job gives the same bytes, messages and exit status whatever the size of the
// blocks it reads: the default, and the sizes at which a boundary falls inside every line,
// reference, group and run (VEKTOOL_BLOCK_SIZE).
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "vek/testing/env.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;
using vek::testing::ScopedEnv;
using vek::testing::ToolResult;

struct Job {
  std::vector<std::string> args;
  std::string input;  // fed on standard input
};

// Text lines of words, CR LF and LF ends, lines longer than a UU line, empty lines, and
// `extra` spliced in at a few places.
std::string Text(std::mt19937& rng, size_t size, const std::string& extra) {
  static const char* const kWords[] = {"abc", "abx", "Hello",  "x",     "a1b22", "ccc",  "tail",
                                       "AbC", "b",   "needle", "&amp;", "&#65;", "&lt;x"};
  std::string t;
  while (t.size() < size) {
    const size_t words = rng() % 9 == 0 ? 40 : rng() % 6;
    for (size_t w = 0; w < words; ++w) {
      if (w > 0) t += ' ';
      t += kWords[rng() % std::size(kWords)];
    }
    if (rng() % 11 == 0) t += extra;
    t += rng() % 3 == 0 ? "\r\n" : "\n";
  }
  return t;
}

std::string Bytes(std::mt19937& rng, size_t size) {
  std::string b;
  while (b.size() < size) {
    const char c = static_cast<char>(rng() % 5 == 0 ? 0xA5 : rng() % 4 == 0 ? 0 : rng());
    b.append(rng() % 3 == 0 ? rng() % 300 + 1 : 1, c);
  }
  return b;
}

ToolResult RunAt(const Job& job, const std::optional<std::string>& block) {
  ScopedEnv env("VEKTOOL_BLOCK_SIZE", block);
  return RunVektool(job.args, job.input);
}

// The inputs: text, text with NUL bytes after the first blocks (one in the middle of a
// matching line) and a final CR, CRs everywhere, and bytes with runs.
struct Inputs {
  Inputs() {
    std::mt19937 rng(23);
    text = Text(rng, 3000, "");
    binary = Text(rng, 600, "") + "x abc" + std::string(1, '\0') + "abc\n" +
             Text(rng, 400, std::string(1, '\0')) + "abc\r";
    bytes = Bytes(rng, 3000);
    more_text = Text(rng, 2000, "&#");
  }
  std::string text, binary, crs = "abc\r\r\nab\rc\n\r\nabc\r", bytes, more_text;
};

// Under Wine, where starting a process is slow, the sizes that cut the most.
#ifdef _WIN32
constexpr const char* kBlockSizes[] = {"1", "7"};
#else
constexpr const char* kBlockSizes[] = {"1", "2", "3", "7", "61"};
#endif

void ExpectTheSameAtEveryBlockSize(const std::vector<Job>& jobs) {
  for (const Job& job : jobs) {
    const ToolResult want = RunAt(job, std::nullopt);
    std::string name;
    for (const std::string& a : job.args) name += a + " ";
    ASSERT_NE(want.exit_code, -1) << name;
    for (const char* block : kBlockSizes) {
      // The smallest blocks only on the smaller inputs, to keep the suite quick.
      if (std::string(block) == "1" && job.input.size() > 1200) continue;
      const ToolResult got = RunAt(job, std::string(block));
      EXPECT_EQ(got.exit_code, want.exit_code) << name << "at " << block;
      EXPECT_TRUE(got.out == want.out)
          << name << "at " << block << ": " << got.out.size() << " bytes, not " << want.out.size();
      EXPECT_EQ(got.err, want.err) << name << "at " << block;
    }
  }
}

TEST(BlockSize, GrepWithItsFlags) {
  const Inputs in;
  vek::testing::TempDir dir;
  std::vector<Job> jobs;

  const char* const patterns[] = {"abc", "a.*b", "^ab", "b$", "x*", "[0-9]+", "l+o", "\\#41b"};
  const std::vector<std::vector<std::string>> flags = {
      {}, {"-i"}, {"-v"}, {"-c"}, {"-n"}, {"--positions"}, {"-q"}, {"-vn"}, {"-c", "-v"}};
  // Each pattern plainly and with one of the flags, each flag with several patterns.
  for (const std::string& input : {in.text, in.binary, in.crs}) {
    for (size_t i = 0; i < std::size(patterns); ++i) {
      for (const auto* f : {&flags[0], &flags[(i + input.size()) % flags.size()]}) {
        std::vector<std::string> args = {"grep"};
        args.insert(args.end(), f->begin(), f->end());
        args.push_back(patterns[i]);
        jobs.push_back({args, input});
      }
    }
  }
  const std::string a = dir.Write("a.txt", in.text), b = dir.Write("b.bin", in.binary);
  jobs.push_back({{"grep", "-n", "abc", a, "-", b}, in.crs});
  jobs.push_back({{"grep", "-c", "needle", b, a}, ""});
  ExpectTheSameAtEveryBlockSize(jobs);
}

TEST(BlockSize, JobsOverTheWholeInput) {
  const Inputs in;
  std::vector<Job> jobs;
  for (const std::string& input : {in.binary, in.bytes}) {
    for (std::vector<std::string> args : {std::vector<std::string>{"lines"},
                                          {"crc16"},
                                          {"crc16", "--ccitt"},
                                          {"crc32"},
                                          {"html", "escape"},
                                          {"html", "resolve"},
                                          {"uu", "encode"},
                                          {"uu", "encode", "--begin", "f"},
                                          {"a85", "encode"},
                                          {"a85", "encode", "--standard"},
                                          {"rle", "encode"},
                                          {"rle", "decode"},
                                          {"scramble"},
                                          {"descramble", "--key", "9"},
                                          {"oem2ansi"},
                                          {"ansi2oem", "--codepage", "850"}})
      jobs.push_back({args, input});
  }
  ExpectTheSameAtEveryBlockSize(jobs);
}

TEST(BlockSize, DecodersAcrossBoundaries) {
  const Inputs in;
  const std::string& bytes = in.bytes;
  std::vector<Job> jobs;
  // References cut anywhere, an '&' without ';' far before one, numbers that swallow text
  // up to a far ';', and numbers whose value is 0.
  const std::string references[] = {
      std::string(1, '&').append(200, 'x').append("&amp;tail"),
      std::string(1, '&').append(131067, 'x').append("&amp;tail"),
      "a &lt;b&gt; &amp; &eacute; &#65;&#x42; &#X42; &amp;lt; Tom & Jerry; &AUML;&Auml;",
      std::string("&#65 and more; x &#0; &#x; &# 66; &#-190;").append(150, 'y').append(";"),
      std::string("&#6").append(300, '6').append("&amp;").append(90, 'q'),
      "&#x41" + std::string(100, ' ') + "&lt;;z&curren;&curren&#;&",
      in.more_text,
  };
  for (const std::string& r : references) jobs.push_back({{"html", "resolve"}, r});

  // UU: plain and framed text, a mail's headers before the frame, CR LF, lines with more
  // than their length asks for, a bad line, a frame without its end.
  std::string plain, more;
  {
    const ToolResult enc = RunVektool({"uu", "encode"}, bytes.substr(0, 900));
    plain = enc.out;
    more = RunVektool({"uu", "encode", "--begin", "x.bin"}, bytes.substr(900, 500)).out;
  }
  std::string crlf;
  for (char c : more) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string uu[] = {
      plain,
      more,
      "From: someone\r\nSubject: a file\r\n\r\n" + crlf + "trailing\n",
      "!80" + std::string(500, 'z') + "\n#0V%T\n",
      plain.substr(0, 200) + "\n#0V\n" + plain.substr(200),
      more.substr(0, more.size() - 6),
      "begin 644 " + std::string(400, 'n') + "\n#0V%T\nend",
  };
  for (const std::string& u : uu) jobs.push_back({{"uu", "decode"}, u});

  // ASCII85 by both rules: line breaks and white space inside groups, "z", "<~", invalid
  // characters, text after the end marker, a final group cut by the end of the input.
  for (bool standard : {false, true}) {
    std::vector<std::string> enc = {"a85", "encode"}, dec = {"a85", "decode"};
    if (standard) {
      enc.push_back("--standard");
      dec.push_back("--standard");
    }
    const std::string coded = RunVektool(enc, bytes.substr(0, 700)).out;
    std::string broken;
    for (size_t i = 0; i < coded.size(); ++i) {
      broken += coded[i];
      if (i % 7 == 3) broken += "\r\n";
      if (standard && i % 13 == 5) broken += " \t\v";
    }
    const std::string texts[] = {
        coded,          broken,  "<~" + coded, coded + "junk", coded.substr(0, coded.size() - 4),
        "FCzN8FC N8~>", "zz!!~>"};
    for (const std::string& t : texts) jobs.push_back({dec, t});
  }

  // Run-length text cut inside its triples.
  const std::string rle = RunVektool({"rle", "encode"}, bytes).out;
  jobs.push_back({{"rle", "decode"}, rle});
  jobs.push_back({{"rle", "decode"}, rle.substr(0, rle.size() - 2)});
  ExpectTheSameAtEveryBlockSize(jobs);
}

}  // namespace
