/*
 * Checks the bit field through its public calls and, where whole bytes matter, through Storage.
 * The cases centre on the inclusive upper bit number, on bits stored beyond Size, and on the exact
 * number of bits a random fill leaves. The random tests assign the shared RandSeed first, so their
 * draws are repeatable.
 */
#include "vek/dstruct/bitfld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vek/platform/random.h"

namespace Dstruct {
namespace {

TEST(BitFld, BitsZeroToSizeInclusive) {
  TBitFld f(nullptr);
  EXPECT_EQ(f.Size(), 1000);
  EXPECT_EQ(f.Storage().size(), 127u);
  f.SetBit(1000, true);
  // Bit 1001 shares storage byte 125 with bit 1000, so it is the range check, not the end of the
  // storage, that turns it away.
  f.SetBit(1001, true);
  f.SetBit(-1, true);
  f.ToggleBit(1001);
  EXPECT_EQ(f.CountTrueBits(), 1);
  EXPECT_TRUE(f.GetBit(1000));
  EXPECT_FALSE(f.GetBit(1001));
  EXPECT_FALSE(f.GetBit(-1));
  EXPECT_EQ(f.FirstTrueBit(), 1000);
  f.ToggleBit(1000);
  EXPECT_EQ(f.FirstTrueBit(), -1);
  f.SetBit(700, true);
  f.SetBit(13, true);
  EXPECT_EQ(f.FirstTrueBit(), 13);
  f.Clear();
  f.Invert();
  EXPECT_EQ(f.CountTrueBits(), 1001);
}

TEST(BitFld, CountAndSearchIgnoreBitsBeyondSize) {
  // Sizes around byte boundaries, with every storage byte full: only 0 … Size count.
  for (int32_t size : {1, 7, 8, 9, 15, 16, 63, 64, 65, 1000}) {
    TBitFld f(nullptr);
    f.SetSize(size);
    f.Invert();  // bytes 0 … Size div 8, beyond-Size bits of the last one included
    EXPECT_EQ(f.CountTrueBits(), size + 1) << size;
    // Leaves bit Size as the lowest set bit. For size 8, bits 9 to 15 of byte 1 stay set as well,
    // so the -1 below depends on the tail mask.
    for (int32_t i = 0; i < size; ++i) f.SetBit(i, false);
    EXPECT_EQ(f.FirstTrueBit(), size) << size;
    f.SetBit(size, false);
    EXPECT_EQ(f.FirstTrueBit(), -1) << size;
  }
}

TEST(BitFld, SetSizeKeepsBytesAndIgnoresBadSizes) {
  TBitFld f(nullptr);
  f.SetBit(5, true);
  f.SetBit(900, true);
  f.SetSize(20);
  // 20 div 8 + 2 = 4 bytes; bit 900 was in byte 112 and is gone, bit 5 in byte 0 stays.
  EXPECT_EQ(f.Storage().size(), 4u);
  EXPECT_EQ(f.CountTrueBits(), 1);
  f.SetSize(0);
  f.SetSize(-3);
  EXPECT_EQ(f.Size(), 20);
  f.SetSize(2000);
  EXPECT_TRUE(f.GetBit(5));
  EXPECT_FALSE(f.GetBit(900));  // that byte was cut off and came back as 0
}

TEST(BitFld, CombineWithEveryOperation) {
  struct Case {
    TLogicOp op;
    uint8_t want;
  };
  // The two patterns contain all four pairings of a bit of a with a bit of b, so each operation's
  // whole truth table is exercised.
  const uint8_t a = 0b1100'1010, b = 0b1010'0110;
  const Case cases[] = {
      {loAND, a & b},
      {loOR, a | b},
      {loXOR, a ^ b},
      {loANDNot, static_cast<uint8_t>(a & ~b)},
      {loORNot, static_cast<uint8_t>(a | ~b)},
      {loXORNot, static_cast<uint8_t>(a ^ ~b)},
  };
  for (const Case& c : cases) {
    TBitFld x(nullptr), y(nullptr);
    // With size 15 the field is bits 0 to 15, exactly bytes 0 and 1, and the third byte is the
    // spare one. Had it been combined, loORNot would turn it from 0 to 0xFF.
    x.SetSize(15);
    y.SetSize(15);
    for (int i = 0; i < 8; ++i) {
      x.SetBit(i, (a >> i) & 1);
      x.SetBit(i + 8, (a >> i) & 1);
      y.SetBit(i, (b >> i) & 1);
      y.SetBit(i + 8, (b >> i) & 1);
    }
    x.CombineWith(y, c.op);
    EXPECT_EQ(x.Storage()[0], c.want) << int(c.op);
    EXPECT_EQ(x.Storage()[1], c.want) << int(c.op);
    EXPECT_EQ(x.Storage()[2], 0) << int(c.op);  // byte Size div 8 + 1 is not combined
    EXPECT_EQ(y.Storage()[0], b);
  }
  TBitFld x(nullptr), y(nullptr);
  y.SetSize(999);
  x.SetBit(3, true);
  x.CombineWith(y, loANDNot);
  EXPECT_TRUE(x.GetBit(3));
}

TEST(BitFld, RandomFillSetsTheAskedNumberOfBits) {
  vek::platform::RandSeed = 12345;
  struct Case {
    double percent;
    int32_t bits;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {50, 500},   {100, 1001}, {-5, 0},   {nan, 0},
      {250, 1001}, {30, 300},   {70, 701}, {0.05, 0},  // 0.5 rounds to the even 0
      {0.15, 2},                                       // 1.5 rounds to 2
  };
  for (const Case& c : cases) {
    TBitFld f(nullptr);
    // A bit set beforehand shows that the fill discards the old content: the cases that expect 0
    // would otherwise count 1.
    f.SetBit(3, true);
    f.RandomFill(c.percent);
    EXPECT_EQ(f.CountTrueBits(), c.bits) << c.percent;
  }
  // The same seed gives the same pattern.
  TBitFld a(nullptr), b(nullptr);
  vek::platform::RandSeed = 7;
  a.RandomFill(40);
  vek::platform::RandSeed = 7;
  b.RandomFill(40);
  EXPECT_EQ(a.Storage(), b.Storage());
}

}  // namespace
}  // namespace Dstruct
