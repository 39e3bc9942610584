/*
 * Runs the replace job as a user would and compares exit code and output, first from standard
 * input to standard output, then between files. Exit code 0 stands for a replacement made, 1 for
 * none, 2 for a job that could not be done.
 */
#include <gtest/gtest.h>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolReplace, ReplacesThroughTheTemplate) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int exit_code;
    std::string out;
  } cases[] = {
      {{"replace", "ab", "X"}, "xabyab\n", 0, "xXyX\n"},
      {{"replace", "-i", "v=[0-9]+", "@U@1@I@2"}, "v=7 V=09 w=1", 0, "V=8 V=10 w=1"},
      {{"replace", "--cond", "2", "0", "x", "(k=)[a-z]+", "[@2]"}, "k=x k=y", 0, "[x] k=y"},
      {{"replace", "--cond", "2", "3", "X", "-i", "(k=)[a-z]+", "-"}, "k=x k=y", 0, "k=x -"},
      {{"replace", "q", "X"}, "abc", 1, "abc"},
      {{"replace", "", "X"}, "abc", 1, "abc"},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args, c.input);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[1] << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
  }
}

TEST(VektoolReplace, FilesAndErrors) {
  vek::testing::TempDir dir;
  // The length is given because the zero byte would otherwise end the string; it and the CR LF
  // must pass through untouched. Each of the two b's grows by two bytes, so 7 become 11.
  std::string in = dir.Write("in.txt", std::string("a\0b\r\nab", 7));
  auto r = RunVektool({"replace", "b", "<@1>", in, dir.File("out.txt")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(vek::testing::TempDir::Read(dir.File("out.txt")), std::string("a\0<b>\r\na<b>", 11));
  auto bad = RunVektool({"replace", "[]", "X", in});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("empty set"), std::string::npos);
  EXPECT_EQ(RunVektool({"replace", "a", "X", dir.File("missing")}).exit_code, 2);
  // OUT is replaced whole when the job succeeds and kept as it was when it fails.
  EXPECT_EQ(RunVektool({"replace", "a", "X", in, dir.File("out.txt")}).exit_code, 0);
  EXPECT_EQ(vek::testing::TempDir::Read(dir.File("out.txt")), std::string("X\0b\r\nXb", 7));
  EXPECT_EQ(RunVektool({"replace", "a", "X", dir.File("missing"), dir.File("out.txt")}).exit_code,
            2);
  EXPECT_EQ(vek::testing::TempDir::Read(dir.File("out.txt")), std::string("X\0b\r\nXb", 7));
  EXPECT_EQ(RunVektool({"replace", "--cond", "x", "0", "t", "a", "X"}, "a").exit_code, 2);
}

}  // namespace
