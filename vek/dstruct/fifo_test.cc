/*
 * Tests the byte queue through its public calls: capacity, order, pushing back, peeking,
 * wrap-around and resizing. Each test builds its own queue without an owner, and contents are
 * often checked by draining, which leaves the queue empty for what follows.
 */
#include "vek/dstruct/fifo.h"

#include <gtest/gtest.h>

#include <vector>

namespace Dstruct {
namespace {

std::vector<uint8_t> Drain(TFifo& q) {
  std::vector<uint8_t> out;
  uint8_t b;
  while (q.GetByte(b)) out.push_back(b);
  return out;
}

TEST(Fifo, HoldsOneLessThanItsSize) {
  TFifo q(nullptr);
  EXPECT_EQ(q.Size(), 256);
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(q.PutByte(static_cast<uint8_t>(i)));
  EXPECT_FALSE(q.PutByte(0xEE));
  EXPECT_FALSE(q.LoadBack(0xEE));
  EXPECT_EQ(q.CountBytes(), 255);
  EXPECT_TRUE(q.ForceByte(0xEE));  // drops byte 0
  // The forced byte fills slot 255; the write index wraps to 0 and the read index moves to 1, so
  // the count is 0 - 1 + 256 = 255.
  EXPECT_EQ(q.CountBytes(), 255);
  uint8_t b = 0;
  EXPECT_TRUE(q.SenseByte(0, b));
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(q.SenseByte(254, b));
  EXPECT_EQ(b, 0xEE);
  std::vector<uint8_t> out = Drain(q);
  ASSERT_EQ(out.size(), 255u);
  EXPECT_EQ(out.front(), 1);
  EXPECT_EQ(out.back(), 0xEE);
  EXPECT_FALSE(q.ForceByte(5));  // nothing to drop
  EXPECT_EQ(Drain(q), std::vector<uint8_t>{5});
}

TEST(Fifo, LoadBackAndSense) {
  TFifo q(nullptr);
  q.PutByte(1);
  q.PutByte(2);
  EXPECT_TRUE(q.LoadBack(9));  // the read index wraps from 0 to Size - 1
  uint8_t b = 0;
  EXPECT_TRUE(q.SenseByte(2, b));
  EXPECT_EQ(b, 2);
  b = 77;
  EXPECT_FALSE(q.SenseByte(3, b));
  EXPECT_FALSE(q.SenseByte(-1, b));
  EXPECT_EQ(b, 77);
  EXPECT_EQ(Drain(q), (std::vector<uint8_t>{9, 1, 2}));
  b = 77;
  EXPECT_FALSE(q.GetByte(b));
  EXPECT_EQ(b, 77);
}

TEST(Fifo, IndexesWrapAndClearEmpties) {
  TFifo q(nullptr);
  q.SetSize(7);
  uint8_t b;
  // Each turn takes out as many bytes as it puts in, so at most two are held, while 400 in total
  // pass through seven slots.
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(q.PutByte(static_cast<uint8_t>(i)));
    if (i % 3 == 0) {
      ASSERT_TRUE(q.PutByte(static_cast<uint8_t>(i + 1)));
    }
    ASSERT_TRUE(q.GetByte(b));
    if (i % 3 == 0) {
      ASSERT_TRUE(q.GetByte(b));
    }
    ASSERT_EQ(b, static_cast<uint8_t>(i % 3 == 0 ? i + 1 : i));
  }
  EXPECT_EQ(q.CountBytes(), 0);
  q.PutByte(1);
  q.PutByte(2);
  q.Clear();
  EXPECT_EQ(q.CountBytes(), 0);
  EXPECT_FALSE(q.GetByte(b));
}

TEST(Fifo, ShrinkingKeepsTheIndexesInsideTheRing) {
  TFifo q(nullptr);
  for (int i = 0; i < 200; ++i) q.PutByte(static_cast<uint8_t>(i));
  q.SetSize(0);
  EXPECT_EQ(q.Size(), 256);
  // The write index becomes 200 % 16 = 8 and the read index stays 0, so eight bytes remain.
  q.SetSize(16);
  EXPECT_EQ(q.Size(), 16);
  // Whatever the cut leaves is a consistent queue of at most 15 bytes.
  EXPECT_LE(q.CountBytes(), 15);
  // Forty forced bytes push out whatever was left and then their own first 25, leaving 25 to 39.
  for (int i = 0; i < 40; ++i) q.ForceByte(static_cast<uint8_t>(i));
  EXPECT_EQ(q.CountBytes(), 15);
  std::vector<uint8_t> out = Drain(q);
  EXPECT_EQ(out.front(), 25);
  EXPECT_EQ(out.back(), 39);
}

}  // namespace
}  // namespace Dstruct
