/*
 * Steps the combination and permutation functions through whole sequences and compares the results
 * as text, then checks refused arrays and the nearest-value search. AllCombinations and
 * AllPermutations start from the ascending array, which is first in both orders, and call the step
 * function until it returns false. They also check that this last call changed nothing.
 */
#include "vek/dstruct/combi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Dstruct {
namespace {

// Element 0 holds the count and is not shown, so {2, 1, 4} gives "1 4".
std::string Show(const uint8_t* a) {
  std::string s;
  for (int i = 1; i <= a[0]; ++i) {
    if (i > 1) s += ' ';
    s += std::to_string(a[i]);
  }
  return s;
}

std::vector<std::string> AllCombinations(int k, int n) {
  std::vector<uint8_t> a(k + 1);
  a[0] = static_cast<uint8_t>(k);
  for (int i = 1; i <= k; ++i) a[i] = static_cast<uint8_t>(i);
  std::vector<std::string> out{Show(a.data())};
  while (NextCombination(a.data(), n)) out.push_back(Show(a.data()));
  EXPECT_EQ(out.back(), Show(a.data()));  // the last call left the array alone
  return out;
}

std::vector<std::string> AllPermutations(int n) {
  std::vector<uint8_t> a(n + 1);
  a[0] = static_cast<uint8_t>(n);
  for (int i = 1; i <= n; ++i) a[i] = static_cast<uint8_t>(i);
  std::vector<std::string> out{Show(a.data())};
  while (NextPermutation(a.data())) out.push_back(Show(a.data()));
  EXPECT_EQ(out.back(), Show(a.data()));
  return out;
}

TEST(Combinations, LexicographicOrder) {
  EXPECT_EQ(AllCombinations(2, 4),
            (std::vector<std::string>{"1 2", "1 3", "1 4", "2 3", "2 4", "3 4"}));
  EXPECT_EQ(AllCombinations(3, 3), (std::vector<std::string>{"1 2 3"}));
  EXPECT_EQ(AllCombinations(1, 3), (std::vector<std::string>{"1", "2", "3"}));
  // 10 over 5 is 252.
  EXPECT_EQ(AllCombinations(5, 10).size(), 252u);
  // The 4 is already at its limit, so the 1 before it goes up to 2 and the rest restarts right
  // behind it, at 3.
  uint8_t a[] = {2, 1, 4};
  EXPECT_TRUE(NextCombination(a, 4));
  EXPECT_EQ(Show(a), "2 3");
}

TEST(Combinations, OutOfLimitArraysGiveFalse) {
  uint8_t zero[] = {0, 9};
  uint8_t over[] = {3, 1, 2, 3};
  EXPECT_FALSE(NextCombination(zero, 4));
  EXPECT_FALSE(NextCombination(over, 2));
  // Here k fits n, so it is the limit of 255 on n that refuses the array.
  EXPECT_FALSE(NextCombination(over, 300));
  EXPECT_EQ(Show(over), "1 2 3");
}

TEST(Permutations, WalkingOrder) {
  EXPECT_EQ(AllPermutations(1), (std::vector<std::string>{"1"}));
  EXPECT_EQ(AllPermutations(2), (std::vector<std::string>{"1 2", "2 1"}));
  // After "2 3 1" the 1 is at the back, so the remaining "2 3" steps to "3 2" and the 1 returns to
  // the front, giving "1 3 2".
  EXPECT_EQ(AllPermutations(3),
            (std::vector<std::string>{"1 2 3", "2 1 3", "2 3 1", "1 3 2", "3 1 2", "3 2 1"}));
  std::vector<std::string> four = AllPermutations(4);
  ASSERT_EQ(four.size(), 24u);
  EXPECT_EQ(
      std::vector<std::string>(four.begin(), four.begin() + 6),
      (std::vector<std::string>{"1 2 3 4", "2 1 3 4", "2 3 1 4", "2 3 4 1", "1 3 2 4", "3 1 2 4"}));
  EXPECT_EQ(four.back(), "4 3 2 1");
  std::vector<std::string> six = AllPermutations(6);
  // 720 is 6!, and as many distinct texts as steps means no permutation came up twice.
  EXPECT_EQ(std::set<std::string>(six.begin(), six.end()).size(), 720u);
  EXPECT_EQ(six.size(), 720u);
}

TEST(Permutations, BadArraysGiveFalseUnchanged) {
  uint8_t empty[] = {0};
  // The step looks for the value 1 first; neither this array nor the next has one, so both are
  // refused before anything moves.
  uint8_t dup[] = {3, 2, 2, 3};
  uint8_t big[] = {2, 7, 9};
  EXPECT_FALSE(NextPermutation(empty));
  EXPECT_FALSE(NextPermutation(dup));
  EXPECT_FALSE(NextPermutation(big));
  EXPECT_EQ(Show(dup), "2 2 3");
  EXPECT_EQ(Show(big), "7 9");
}

TEST(NearestValue, DoublesAndIntegers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct DCase {
    double x;
    std::vector<double> v;
    int32_t want;
  };
  const DCase dcases[] = {
      {2.5, {1.0, 2.0, 3.0}, 1},  // tie: the first wins
      {7, {}, -1},
      {0, {5, nan, 1}, 2},  // a NaN distance is replaced by any later one
      {0, {5, 1, nan}, 2},  // and replaces the best so far
      {0, {inf, -inf}, -1},
      {-4, {-1, -3.5, 9}, 1},
  };
  for (const DCase& c : dcases) EXPECT_EQ(IndexOfNearestArrayValue(c.x, c.v), c.want) << c.x;

  struct ICase {
    int32_t x;
    std::vector<int32_t> v;
    int32_t want;
  };
  const int32_t kMin = std::numeric_limits<int32_t>::min();
  // The difference from 0 to kMin has the magnitude 2^31, so 5 is nearer. In the last case
  // 4000000000 wraps to -294967296, whose magnitude is less than the 2000000000 of the second
  // element.
  const ICase icases[] = {
      {8, {10, 4, 9}, 2},
      {7, {}, -1},
      {5, {5, 5}, 0},
      {0, {kMin, 5}, 1},
      {-2000000000, {2000000000, 0}, 0},  // the difference wraps to a small one
  };
  for (const ICase& c : icases) EXPECT_EQ(IndexOfNearestArrayValue(c.x, c.v), c.want) << c.x;
}

}  // namespace
}  // namespace Dstruct
