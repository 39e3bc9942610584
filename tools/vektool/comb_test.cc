/*
 * Checks the perm and comb jobs by their printed lines: small results in full, large ones by line
 * count and last line, and bad arguments by exit code and empty output.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolComb, PermutationsAndCombinations) {
  // The order is not alphabetical: each line differs from the one before by a swap of two numbers.
  EXPECT_EQ(RunVektool({"perm", "3"}).out, "1 2 3\n2 1 3\n2 3 1\n1 3 2\n3 1 2\n3 2 1\n");
  EXPECT_EQ(RunVektool({"perm", "1"}).out, "1\n");
  EXPECT_EQ(RunVektool({"comb", "2", "4"}).out, "1 2\n1 3\n1 4\n2 3\n2 4\n3 4\n");
  auto ten = RunVektool({"perm", "10"});
  EXPECT_EQ(ten.exit_code, 0);
  // 10! = 3628800 lines, one for each permutation.
  EXPECT_EQ(std::count(ten.out.begin(), ten.out.end(), '\n'), 3628800);
  EXPECT_EQ(ten.out.substr(ten.out.size() - 21), "10 9 8 7 6 5 4 3 2 1\n");
  auto wide = RunVektool({"comb", "2", "255"});
  EXPECT_EQ(std::count(wide.out.begin(), wide.out.end(), '\n'), 255 * 254 / 2);
  EXPECT_EQ(wide.out.substr(wide.out.size() - 8), "254 255\n");
}

TEST(VektoolComb, OutOfRangeArgumentsAreUsageErrors) {
  // 11 and 256 lie just past the largest values accepted above. 120 of 250 is refused although
  // comb takes 255 as its second number.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"perm", "0"},
                                               {"perm", "11"},
                                               {"comb", "3", "2"},
                                               {"comb", "0", "5"},
                                               {"comb", "2", "256"},
                                               {"comb", "120", "250"},
                                               {"perm"}}) {
    auto r = RunVektool(args);
    EXPECT_EQ(r.exit_code, 2) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
