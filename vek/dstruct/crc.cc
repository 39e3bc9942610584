/*
 * Computes CRC-16 and CRC-32 over memory and files. Two table sets, built at compile time, serve
 * both the one-byte steps and the slicing loops, which take eight bytes per round and leave the
 * tail to those steps. The bulk update functions pick an engine at their first call and keep it,
 * passing a raw state in and out. The buffer and file routines add the start value and, for
 * CRC-32, the final inversion, so a file can be fed block by block and inverted once at the end.
 */
#include "vek/dstruct/crc.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "vek/dstruct/internal/crc_engines.h"
#include "vek/platform/exception.h"
#include "vek/platform/filestream.h"

namespace Dstruct {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the slicing engines read words as little-endian");

constexpr uint32_t kPoly16 = 0x1021;         // x^16 + x^12 + x^5 + 1, without its top term
constexpr uint32_t kPoly32Rev = 0xEDB88320;  // 0x04C11DB7 reflected

// tables[k][i]: the CRC of byte i followed by k zero bytes, starting from 0.
using Tables16 = std::array<std::array<uint16_t, 256>, 8>;
using Tables32 = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables16 MakeTables16() {
  Tables16 t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 8;
    // The bit shifted out stays in c above bit 15, where the test does not look, and the cast to
    // 16 bits drops it.
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x8000) ? ((c << 1) ^ kPoly16) : (c << 1);
    t[0][i] = static_cast<uint16_t>(c);
  }
  for (int k = 1; k < 8; ++k)
    for (uint32_t i = 0; i < 256; ++i) {
      uint16_t prev = t[k - 1][i];
      // Appends one zero byte to the CRC in the row before: t[1][1] is 0x2100 ^ t[0][0x10] =
      // 0x2100 ^ 0x1231 = 0x3331.
      t[k][i] = static_cast<uint16_t>((prev << 8) ^ t[0][prev >> 8]);
    }
  return t;
}

constexpr Tables32 MakeTables32() {
  Tables32 t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? ((c >> 1) ^ kPoly32Rev) : (c >> 1);
    t[0][i] = c;
  }
  for (int k = 1; k < 8; ++k)
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t prev = t[k - 1][i];
      t[k][i] = (prev >> 8) ^ t[0][prev & 255];
    }
  return t;
}

constexpr Tables16 kT16 = MakeTables16();
constexpr Tables32 kT32 = MakeTables32();
static_assert(kT16[0][1] == 0x1021 && kT16[0][2] == 0x2042);
static_assert(kT32[0][1] == 0x77073096 && kT32[0][2] == 0xEE0E612C);

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

uint16_t CalcNextCRC16(uint8_t b, uint16_t crc) {
  return static_cast<uint16_t>(kT16[0][((crc >> 8) ^ b) & 255] ^ (crc << 8));
}

uint32_t CalcNextCRC32(uint8_t b, uint32_t crc) { return kT32[0][(crc ^ b) & 255] ^ (crc >> 8); }

namespace internal {

uint16_t UpdateCRC16Slicing(uint16_t crc, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (n >= 8) {
    // The state enters the first two bytes, most significant first.
    uint32_t b0 = p[0] ^ (crc >> 8), b1 = p[1] ^ (crc & 255);
    // p[0] has seven bytes after it in the round, hence table 7, and p[7] has none, hence table 0.
    // Both state bytes are used up in b0 and b1, so p[2] onwards index unchanged.
    crc = static_cast<uint16_t>(kT16[7][b0] ^ kT16[6][b1] ^ kT16[5][p[2]] ^ kT16[4][p[3]] ^
                                kT16[3][p[4]] ^ kT16[2][p[5]] ^ kT16[1][p[6]] ^ kT16[0][p[7]]);
    p += 8;
    n -= 8;
  }
  while (n-- > 0) crc = CalcNextCRC16(*p++, crc);
  return crc;
}

uint32_t UpdateCRC32Slicing(uint32_t crc, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (n >= 8) {
    // The first four bytes absorb the whole 32-bit state, so hi needs none of it. The
    // little-endian load puts p[0] in the low byte of lo, which is why that byte uses table 7.
    uint32_t lo = Load32(p) ^ crc, hi = Load32(p + 4);
    crc = kT32[7][lo & 255] ^ kT32[6][(lo >> 8) & 255] ^ kT32[5][(lo >> 16) & 255] ^
          kT32[4][lo >> 24] ^ kT32[3][hi & 255] ^ kT32[2][(hi >> 8) & 255] ^
          kT32[1][(hi >> 16) & 255] ^ kT32[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) crc = CalcNextCRC32(*p++, crc);
  return crc;
}

}  // namespace internal

namespace {

// The fastest engine this processor runs, chosen once.
using Engine16 = uint16_t (*)(uint16_t, const void*, size_t);
using Engine32 = uint32_t (*)(uint32_t, const void*, size_t);

// The wide check comes first because a processor that passes it passes the narrower one too; in
// the other order the wide engine would not be reached.
Engine16 Choose16() {
  if (internal::HaveWideFolding()) return internal::UpdateCRC16WideFolding;
  if (internal::HaveFolding()) return internal::UpdateCRC16Folding;
  return internal::UpdateCRC16Slicing;
}
Engine32 Choose32() {
  if (internal::HaveWideFolding()) return internal::UpdateCRC32WideFolding;
  if (internal::HaveFolding()) return internal::UpdateCRC32Folding;
  return internal::UpdateCRC32Slicing;
}

}  // namespace

uint16_t UpdateCRC16(uint16_t crc, const void* data, size_t n) {
  // A local static is initialised once, even when first calls run concurrently.
  static const Engine16 engine = Choose16();
  return engine(crc, data, n);
}

uint32_t UpdateCRC32(uint32_t crc, const void* data, size_t n) {
  static const Engine32 engine = Choose32();
  return engine(crc, data, n);
}

namespace {
size_t ClampCount(const TBytes& Buffer, int32_t NumBytes) {
  // Tested before the cast: -3 as size_t would be huge, and std::min would then select the whole
  // buffer.
  if (NumBytes <= 0) return 0;
  return std::min(static_cast<size_t>(NumBytes), Buffer.size());
}
}  // namespace

uint16_t CRC16ofBuffer(const TBytes& Buffer, int32_t NumBytes, TCRC16Mode Mode) {
  uint16_t start = Mode == crcCCITT ? 0xFFFF : 0;
  return UpdateCRC16(start, Buffer.data(), ClampCount(Buffer, NumBytes));
}

int32_t CRC32ofBuffer(const TBytes& Buffer, int32_t NumBytes) {
  return static_cast<int32_t>(
      ~UpdateCRC32(0xFFFFFFFFu, Buffer.data(), ClampCount(Buffer, NumBytes)));
}

int32_t CalcCRC32ofFile(const std::string& FileName) { return CalcCRC32ofFile(FileName, {}); }

int32_t CalcCRC32ofFile(const std::string& FileName,
                        const std::function<void(int32_t Percent)>& OnProgress) {
  // Blocks that stay in the processor's cache between the read and the checksum.
  constexpr int32_t kBlock = 1 << 16;
  try {
    vek::platform::TFileStream f(FileName,
                                 vek::platform::fmOpenRead | vek::platform::fmShareDenyNone);
    const int64_t size = f.GetSize();
    std::unique_ptr<uint8_t[]> buf(new uint8_t[kBlock]);
    uint32_t crc = 0xFFFFFFFFu;
    int64_t done = 0;
    // -1 differs from every percentage, so the first block is reported even at 0.
    int32_t shown = -1;
    for (;;) {
      int32_t n = f.Read(buf.get(), kBlock);
      if (n < 0) return 0;  // the system refused the read
      if (n == 0) break;
      crc = UpdateCRC32(crc, buf.get(), static_cast<size_t>(n));
      done += n;
      if (OnProgress && size > 0) {
        // Held at 99 inside the loop, so 100 is left for the end even if the file grows while
        // being read. The product is 64-bit because done * 100 outgrows 32 bits after about 21 MB.
        int32_t percent = static_cast<int32_t>(std::min<int64_t>(done * 100 / size, 99));
        if (percent != shown) OnProgress(shown = percent);
      }
    }
    if (OnProgress) OnProgress(100);
    return static_cast<int32_t>(~crc);
  } catch (const vek::platform::Exception&) {
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace Dstruct
