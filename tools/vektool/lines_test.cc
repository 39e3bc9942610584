/*
 * Runs the lines job as a user would and checks its output and exit status. The same bytes are
 * counted once from a file and once from standard input, and a single input prints a bare count
 * without a name. Further tests cover several inputs with a total, and inputs that cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolLines, CountsLfBytesOfFilesAndStandardInput) {
  // The last case passes its length because the string would otherwise end at the NUL byte; the
  // count has to go past that byte to reach the LF.
  struct Case {
    std::string bytes, out;
  } cases[] = {
      {"a\nb\n", "2\n"},
      {"a\r\nb\r\nc\r\n", "3\n"},
      {"a\rb\rc\r", "0\n"},
      {"a\nb\nlast", "2\n"},
      {"", "0\n"},
      {"\n\n\n\n", "4\n"},
      {std::string("x\0\n", 3), "1\n"},
  };
  vek::testing::TempDir dir;
  for (const Case& c : cases) {
    auto from_file = RunVektool({"lines", dir.Write("in.txt", c.bytes)});
    EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
    EXPECT_EQ(from_file.out, c.out);
    auto from_stdin = RunVektool({"lines"}, c.bytes);
    EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
    EXPECT_EQ(from_stdin.out, c.out);
  }
  EXPECT_EQ(RunVektool({"lines", "-"}, "1\n2\n").out, "2\n");
}

TEST(VektoolLines, SeveralFilesGiveALineEachAndATotalAsWcDoes) {
  vek::testing::TempDir dir;
  std::string a = dir.Write("a", "1\n2\n");
  // Eleven newlines make a two-digit count, so the 2 must be padded to " 2"; with the counts 2, 3
  // and 5 of the second case nothing is padded.
  std::string b = dir.Write("b", std::string(11, '\n'));
  std::string none = dir.File("none");
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
    int exit_code;
  } cases[] = {
      {{"lines", a, b}, "", " 2 " + a + "\n11 " + b + "\n13 total\n", 0},
      {{"lines", a, "-"}, "x\ny\nz\n", "2 " + a + "\n3 -\n5 total\n", 0},
      // An input that cannot be read is named; the others still count.
      {{"lines", a, none, b}, "", " 2 " + a + "\n11 " + b + "\n13 total\n", 2},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << c.args[2];
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[2];
  }
  EXPECT_NE(RunVektool({"lines", a, none}).err.find(none), std::string::npos);
}

TEST(VektoolLines, AMissingFileIsAnInputError) {
  vek::testing::TempDir dir;
  std::string missing = dir.File("none.txt");
  auto r = RunVektool({"lines", missing});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // A directory is refused with the same status as a missing file.
  EXPECT_EQ(RunVektool({"lines", dir.path()}).exit_code, 2);
}

}  // namespace
