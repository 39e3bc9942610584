/*
 * Runs small extraction programs through the extract job and compares the bytes they write. The
 * tests cover a program's basic steps, equal results from a file and from standard input, the
 * bound on executed lines, and the naming of missing files.
 */
#include <string>

#include <gtest/gtest.h>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;
using vek::testing::TempDir;

TEST(VektoolExtract, RunsAProgramOverAFileOrStandardInput) {
  TempDir dir;
  // On "Name: Smith; Age: 42" the first find ignores case and stops after the colon, at offset 5;
  // one step on, mark 0 is at 6, the S. The second find stops after the semicolon at 12, and two
  // steps back put mark 1 at 10, the h. copyabs includes both ends, which gives "Smith". One
  // program line ends in CR LF to show that this is accepted.
  const std::string program = dir.Write("fields.txt",
                                        "find name:\nincpos 1\nsetmark 0\nfind ;\r\nincpos -2\n"
                                        "setmark 1\ncopyabs 0 1\ninsert $0A\n");
  const std::string input = dir.Write("in.txt", "Name: Smith; Age: 42");
  auto from_file = RunVektool({"extract", program, input});
  EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
  EXPECT_EQ(from_file.out, "Smith\n");
  auto from_stdin = RunVektool({"extract", program}, "name: Jones; age: 7");
  EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
  EXPECT_EQ(from_stdin.out, "Jones\n");
  auto dash = RunVektool({"extract", program, "-"}, "NAME: X;");
  EXPECT_EQ(dash.out, "X\n");
}

// A file is read through a buffer and seeks where the program moves back; standard input is
// held whole. Both must give the same bytes, also where the moves cross the buffer's bounds.
TEST(VektoolExtract, AFileAndStandardInputGiveTheSameBytes) {
  TempDir dir;
  std::string text;
  for (int i = 0; text.size() < 700000; ++i) text += "line " + std::to_string(i) + " of words\n";
  // Each replacement is as long as what it replaces, so the later offsets stay put. The targets
  // lie far apart, near the start, at 400000 and at 650000, to force long moves.
  text.replace(20, 6, "Needle");
  text.replace(400000, 5, "MARK:");
  text.replace(650000, 6, "needle");
  const std::string input = dir.Write("in.txt", text);
  // Between them the programs go back to a mark, to the start and from the end, loop over a
  // search, and copy between two marks in either order.
  const char* const programs[] = {
      "find needle\nsetmark 0\nfind mark:\nsetmark 1\ncopyabs 0 1\n",
      "find mark:\nsetmark 2\nresetpos\nfind needle\ncopyrel 40\nmoveto 2\ncopyrel 9\n",
      "endpos\nincpos -300000\ncopyrel 200000\nfindwithin 300000 needle\ncopyrel 5\n",
      "label 0\nfind needle\niffound\ncopyrel 4\nendif\nloop 0 5\n",
      "makeupper\ncopyall\nresetpos\nfind absent\nifnotfound\ninsert none\nendif\n",
      "find mark:\nsetmark 3\nresetpos\nfind line 9\nsetmark 4\ncopyabs 4 3\ncopyabs 3 4\n",
  };
  for (const char* p : programs) {
    const std::string program = dir.Write("p.txt", p);
    auto from_file = RunVektool({"extract", program, input});
    auto from_stdin = RunVektool({"extract", program}, text);
    EXPECT_EQ(from_file.exit_code, 0) << p << from_file.err;
    // Two empty outputs would be equal too and prove nothing.
    EXPECT_FALSE(from_file.out.empty()) << p;
    EXPECT_EQ(from_file.out, from_stdin.out) << p;
  }
}

TEST(VektoolExtract, TheLineBoundEndsARunWithExitTwo) {
  TempDir dir;
  const std::string endless = dir.Write("endless.txt", "label 0\ninsert x\nloop 0 0\n");
  auto r = RunVektool({"extract", "--max-lines", "10", endless}, "abc");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "xxxxx");  // what was written before the bound is kept
  EXPECT_NE(r.err.find("--max-lines"), std::string::npos) << r.err;
  // Three passes run 1 + 3 * 2 = 7 lines, which stays under the same bound.
  const std::string finite = dir.Write("finite.txt", "label 0\ninsert x\nloop 0 3\n");
  auto ok = RunVektool({"extract", "--max-lines", "10", finite}, "abc");
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_EQ(ok.out, "xxx");
}

TEST(VektoolExtract, BadArgumentsAndMissingFilesAreNamed) {
  TempDir dir;
  const std::string program = dir.Write("p.txt", "copyall\n");
  auto no_program = RunVektool({"extract", dir.File("none.txt")}, "x");
  EXPECT_EQ(no_program.exit_code, 2);
  EXPECT_NE(no_program.err.find("none.txt"), std::string::npos) << no_program.err;
  auto no_input = RunVektool({"extract", program, dir.File("missing.bin")});
  EXPECT_EQ(no_input.exit_code, 2);
  EXPECT_NE(no_input.err.find("missing.bin"), std::string::npos) << no_input.err;
  EXPECT_EQ(RunVektool({"extract"}).exit_code, 2);
  // A bound of 0 is refused; it does not mean "no bound".
  EXPECT_EQ(RunVektool({"extract", "--max-lines", "0", program}, "x").exit_code, 2);
  EXPECT_EQ(RunVektool({"extract", "--max-lines", "many", program}, "x").exit_code, 2);
}

}  // namespace
