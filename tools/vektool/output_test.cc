// Standard output that cannot be written: every job, whatever the size of its output, and
// help and version too, ends with exit status 2 and the system's reason, never with success.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektoolTo;

TEST(VektoolOutput, AFullDeviceIsAnErrorWithItsReasonForEveryKindOfOutput) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no device that refuses every write";
#else
  vek::testing::TempDir dir;
  const std::string small = dir.Write("small.txt", "abc\nabc\n");
  std::string text;
  while (text.size() < (3u << 20)) text += "a line of text, some abc in it\n";
  const std::string large = dir.Write("large.txt", text);
  struct Case {
    std::vector<std::string> args;
    std::string input;  // standard input
    std::string job;    // as the message names it
  };
  const std::vector<Case> cases = {
      {{"crc32", small}, "", "crc32"},  // one short line, by WriteOut
      {{"lines"}, "a\nb\n", "lines"},
      {{"grep", "abc", small}, "", "grep"},          // a few lines, held by an Output
      {{"grep", "abc", large}, "", "grep"},          // many flushes
      {{"a85", "encode", large}, "", "a85 encode"},  // pieces written directly
      {{"rle", "encode"}, "xyz", "rle encode"},
      {{"scramble"}, "abc", "scramble"},                // held by an Output when it ends
      {{"replace", "abc", "x", large}, "", "replace"},  // the file writer's standard output
      {{"--help"}, "", ""},
      {{"--version"}, "", ""},
      {{"crc32", "--help"}, "", "crc32"},
      {{"a85", "encode", "--help"}, "", "a85 encode"},
  };
  for (const Case& c : cases) {
    const auto r = RunVektoolTo(c.args, "/dev/full", c.input);
    const std::string who = c.job.empty() ? "vektool" : "vektool " + c.job;
    EXPECT_EQ(r.exit_code, 2) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(r.err, who + ": cannot write standard output: No space left on device\n")
        << c.args[0] << " " << c.args.back();
  }
#endif
}

// The same jobs into a file: everything arrives, and nothing is said.
TEST(VektoolOutput, AWritableFileGetsEverything) {
  vek::testing::TempDir dir;
  const std::string out = dir.File("out.txt");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"scramble"}, {"--version"}, {"crc32"}}) {
    const auto collected = vek::testing::RunVektool(args, "some input");
    const auto r = RunVektoolTo(args, out, "some input");
    EXPECT_EQ(r.exit_code, 0) << args[0] << r.err;
    EXPECT_EQ(r.err, "") << args[0];
    EXPECT_EQ(vek::testing::TempDir::Read(out), collected.out) << args[0];
    EXPECT_FALSE(collected.out.empty()) << args[0];
  }
}

}  // namespace
