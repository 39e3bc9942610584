#include <gtest/gtest.h>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

const std::string kText = "hello world\r\nHELLO again\nnothing\nsay hello";

TEST(VektoolGrep, PrintsMatchingLinesOrPositions) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  } cases[] = {
      {{"grep", "h.*o"}, 0, "hello world\nsay hello\n"},
      {{"grep", "-i", "^hel"}, 0, "hello world\nHELLO again\n"},
      {{"grep", "--positions", "l+o"}, 0, "1:3-5\n4:7-9\n"},
      {{"grep", "--positions", "d$"}, 0, "1:11-11\n"},  // the CR before the LF is dropped
      {{"grep", "xyz"}, 1, ""},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args, kText);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args.back() << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
}

TEST(VektoolGrep, ReadsAFileAndRejectsBadPatterns) {
  vek::testing::TempDir dir;
  std::string path = dir.Write("in.txt", "a1\nb22\n\nc333\n");
  auto r = RunVektool({"grep", "--positions", "[0-9][0-9]+", path});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "2:2-3\n4:2-4\n");
  auto bad = RunVektool({"grep", "a**", path});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("*, ?, + have to be applied to groups or sets only"), std::string::npos);
  EXPECT_EQ(RunVektool({"grep", "a", dir.File("missing.txt")}).exit_code, 2);
}

}  // namespace
