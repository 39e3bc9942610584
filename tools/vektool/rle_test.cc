/*
 * Checks the rle job against exact coded bytes for small inputs and by a round trip for a large
 * mixed one.
 */
#include <gtest/gtest.h>

#include <random>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolRle, EncodesWithTheClosingTripleAndDecodesBack) {
  auto enc = RunVektool({"rle", "encode"}, std::string(300, 'x') + "ab");
  EXPECT_EQ(enc.exit_code, 0) << enc.err;
  // A run's count is one byte, so 300 x's are split into 255 (\xFF) and 45 ('-'). The last byte
  // goes into a triple even with a count of 1. The literal is split so that b is not read as a hex
  // digit.
  EXPECT_EQ(enc.out,
            "\xA5\xFFx\xA5-xa\xA5\x01"
            "b");
  auto empty = RunVektool({"rle", "encode"}, "");
  // Empty input still gives a closing triple, with count 0.
  EXPECT_EQ(empty.out, std::string("\xA5\0\0", 3));
  EXPECT_EQ(RunVektool({"rle", "decode"}, empty.out).out, "");

  // Big enough for many blocks, with runs, literals and lead-in bytes.
  std::string data;
  // The fixed seed gives the same data on every run.
  std::mt19937 gen(4);
  while (data.size() < 500000) {
    char c = static_cast<char>(gen() % 3 ? gen() : 0xA5);
    data.append(gen() % 2 ? gen() % 700 + 1 : 1, c);
  }
  auto coded = RunVektool({"rle", "encode"}, data);
  ASSERT_EQ(coded.exit_code, 0) << coded.err;
  EXPECT_LT(coded.out.size(), data.size());
  auto back = RunVektool({"rle", "decode"}, coded.out);
  EXPECT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.out, data);
}

}  // namespace
