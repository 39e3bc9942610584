/*
 * Checks the CRC routines against published values and the bulk engines against the one-byte
 * steps. The chained steps serve as the reference: they are tied to known results and table
 * entries, and the slicing, folding and dispatched forms are compared with them over many lengths,
 * start states and offsets. The file test writes temporary files and compares the result with the
 * buffer routine.
 */
#include "vek/dstruct/crc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "vek/dstruct/internal/crc_engines.h"
#include "vek/testing/tempdir.h"

namespace Dstruct {
namespace {

TBytes Bytes(const std::string& s) { return TBytes(s.begin(), s.end()); }

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
TBytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  TBytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(gen());
  return b;
}

// The one-step forms chained, as the oracle for every engine.
uint16_t Chain16(uint16_t crc, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) crc = CalcNextCRC16(p[i], crc);
  return crc;
}
uint32_t Chain32(uint32_t crc, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) crc = CalcNextCRC32(p[i], crc);
  return crc;
}

TEST(Crc, PublishedCheckValues) {
  struct Case {
    std::string text;
    uint16_t zmodem, ccitt;
    uint32_t crc32;
  };
  const Case cases[] = {
      {"123456789", 0x31C3, 0x29B1, 0xCBF43926},
      {"abc", 0x9DD6, 0x514A, 0x352441C2},
      {"", 0, 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    TBytes b = Bytes(c.text);
    int32_t n = static_cast<int32_t>(b.size());
    EXPECT_EQ(CRC16ofBuffer(b, n, crcZModem), c.zmodem) << c.text;
    EXPECT_EQ(CRC16ofBuffer(b, n, crcCCITT), c.ccitt) << c.text;
    EXPECT_EQ(static_cast<uint32_t>(CRC32ofBuffer(b, n)), c.crc32) << c.text;
    // Ties the reference chain itself to the published value; the chain leaves the start value and
    // the inversion to its caller.
    EXPECT_EQ(~Chain32(0xFFFFFFFF, b.data(), b.size()), c.crc32) << c.text;
  }
}

TEST(Crc, CountsOutsideTheArray) {
  TBytes b = Bytes("123456789");
  // A count of zero or less reads nothing, so the start value comes back: 0 here, 0xFFFF in the
  // CCITT mode below.
  EXPECT_EQ(CRC16ofBuffer(b, -3, crcZModem), 0);
  EXPECT_EQ(CRC16ofBuffer(b, 0, crcCCITT), 0xFFFF);
  EXPECT_EQ(CRC32ofBuffer(b, -1), 0);
  EXPECT_EQ(static_cast<uint32_t>(CRC32ofBuffer(b, 1000)), 0xCBF43926u);
  EXPECT_EQ(CRC16ofBuffer(b, 4, crcZModem), Chain16(0, b.data(), 4));
}

TEST(Crc, StepFormsFollowTheirDefinition) {
  // Entry i of each table is the CRC of the byte i alone.
  EXPECT_EQ(CalcNextCRC16(1, 0), 0x1021);
  EXPECT_EQ(CalcNextCRC16(2, 0), 0x2042);
  EXPECT_EQ(CalcNextCRC32(1, 0), 0x77073096u);
  EXPECT_EQ(CalcNextCRC32(2, 0), 0xEE0E612Cu);
  // The state shifts out of the other end.
  EXPECT_EQ(CalcNextCRC16(0, 0x1234), static_cast<uint16_t>(CalcNextCRC16(0x12, 0) ^ 0x3400));
  // The low byte 0x78 picks the table entry and the other 24 bits move down to 0x00123456.
  EXPECT_EQ(CalcNextCRC32(0, 0x12345678), CalcNextCRC32(0x78, 0) ^ 0x00123456u);
}

// Every engine agrees with the chained steps for every length up to a few thousand, at
// every alignment, from start values that are not the usual ones.
TEST(Crc, EnginesMatchTheChainedSteps) {
  const TBytes data = RandomBytes(4200, 7);
  const bool folding = internal::HaveFolding();
  const bool wide = internal::HaveWideFolding();
  // From 256 bytes on, the folding engines stop handing the whole input to the table code. 4100 is
  // 32 rounds of 128 plus 4, so all possible remainders of a round occur.
  for (size_t len = 0; len <= 4100; ++len) {
    // The offset is at most 12, so the range read stays within the 4200 bytes: 12 + 4100 = 4112.
    size_t off = len % 13;
    const uint8_t* p = data.data() + off;
    // The casts keep the low bits of the product, which scatters the start states: length 1 gives
    // 0x79B1 here.
    uint16_t s16 = static_cast<uint16_t>(len * 2654435761u);
    uint32_t s32 = static_cast<uint32_t>(len * 2246822519u);
    uint16_t want16 = Chain16(s16, p, len);
    uint32_t want32 = Chain32(s32, p, len);
    ASSERT_EQ(internal::UpdateCRC16Slicing(s16, p, len), want16) << len;
    ASSERT_EQ(internal::UpdateCRC32Slicing(s32, p, len), want32) << len;
    ASSERT_EQ(UpdateCRC16(s16, p, len), want16) << len;
    ASSERT_EQ(UpdateCRC32(s32, p, len), want32) << len;
    // Called directly only where the processor has the instructions; elsewhere they could end the
    // test run with an illegal instruction.
    if (folding) {
      ASSERT_EQ(internal::UpdateCRC16Folding(s16, p, len), want16) << len;
      ASSERT_EQ(internal::UpdateCRC32Folding(s32, p, len), want32) << len;
    }
    if (wide) {
      ASSERT_EQ(internal::UpdateCRC16WideFolding(s16, p, len), want16) << len;
      ASSERT_EQ(internal::UpdateCRC32WideFolding(s32, p, len), want32) << len;
    }
  }
}

TEST(Crc, BuffersOfZerosAndOnesAgreeToo) {
  // Long uniform runs stress the folding constants differently from random bytes.
  for (uint8_t fill : {uint8_t{0}, uint8_t{0xFF}}) {
    TBytes b(70000, fill);
    int32_t n = static_cast<int32_t>(b.size());
    EXPECT_EQ(static_cast<uint32_t>(CRC32ofBuffer(b, n)), ~Chain32(0xFFFFFFFF, b.data(), b.size()));
    EXPECT_EQ(CRC16ofBuffer(b, n, crcCCITT), Chain16(0xFFFF, b.data(), b.size()));
  }
}

TEST(Crc, FileChecksum) {
  vek::testing::TempDir dir;
  // 3145851 bytes make 48 blocks of 65536 and a tail of 123, so the state has to carry over from
  // block to block.
  const TBytes data = RandomBytes(3 * (1 << 20) + 123, 9);  // several read blocks
  std::string bytes(data.begin(), data.end());
  std::vector<int32_t> progress;
  EXPECT_EQ(
      CalcCRC32ofFile(dir.Write("big", bytes), [&progress](int32_t p) { progress.push_back(p); }),
      CRC32ofBuffer(data, static_cast<int32_t>(data.size())));
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(static_cast<uint32_t>(CalcCRC32ofFile(dir.Write("check", "123456789"))), 0xCBF43926u);
  EXPECT_EQ(CalcCRC32ofFile(dir.Write("empty", "")), 0);
  EXPECT_EQ(CalcCRC32ofFile(dir.File("missing")), 0);
  EXPECT_EQ(CalcCRC32ofFile(dir.path()), 0);  // a directory cannot be read as a file
}

}  // namespace
}  // namespace Dstruct
