/*
 * Checks the generator against hand-computed states, then its output ranges and replay. Each test
 * sets RandSeed before drawing, so neither depends on what ran earlier.
 */
#include "vek/platform/random.h"

#include <gtest/gtest.h>

namespace vek::platform {
namespace {

TEST(Random, TheLinearCongruenceSequence) {
  RandSeed = 0;
  EXPECT_EQ(Random(100), 0);  // seed 1
  EXPECT_EQ(RandSeed, 1);
  EXPECT_EQ(Random(100), 3);  // seed 134775814
  EXPECT_EQ(RandSeed, 134775814);
  RandSeed = -1;  // 0xFFFFFFFF * 134775813 + 1 wraps to 0xF7F77BFC
  // A range of 0 returns 0 but still steps the state, which the next line checks.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(static_cast<uint32_t>(RandSeed), 0xF7F77BFCu);
  RandSeed = 0;
  EXPECT_EQ(Random(), 1.0 / 4294967296.0);
}

TEST(Random, RangesAndReplay) {
  RandSeed = 12345;
  int32_t first[50];
  for (int32_t& v : first) {
    v = Random(7);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 7);
  }
  RandSeed = 12345;
  for (int32_t v : first) EXPECT_EQ(Random(7), v);
  for (int i = 0; i < 1000; ++i) {
    double d = Random();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
}

}  // namespace
}  // namespace vek::platform
