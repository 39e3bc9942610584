// The carry-less-multiply folding engines of the CRC routines (128- and 256-bit forms) and
// the processor checks that choose them; the table engines they finish with are in crc.cc.
#include <cstddef>
#include <cstdint>

#include "vek/dstruct/crc.h"
#include "vek/dstruct/internal/crc_engines.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VEK_CRC_FOLDING 1
#include <immintrin.h>
#endif

namespace Dstruct {
namespace internal {

#ifdef VEK_CRC_FOLDING

namespace {

// Folding keeps a 128-bit value congruent, modulo the generator, to the data consumed so far
// (read as one long polynomial). Moving a 64-bit half forward by D bits multiplies it by
// x^D; the constants are those powers reduced modulo the generator. At the end the 16 bytes
// of the folded value are run through the table engine, which finishes the reduction.

// x^e modulo the 32-bit generator, in natural bit order (bit d = coefficient of x^d).
constexpr uint64_t XPowMod32(int e) {
  uint64_t r = 1;
  for (int i = 0; i < e; ++i) {
    r <<= 1;
    if (r & (uint64_t{1} << 32)) r ^= 0x104C11DB7ull;
  }
  return r;
}
// The same for the 16-bit generator.
constexpr uint64_t XPowMod16(int e) {
  uint64_t r = 1;
  for (int i = 0; i < e; ++i) {
    r <<= 1;
    if (r & 0x10000) r ^= 0x11021;
  }
  return r;
}
// A polynomial of degree < 64 as a reflected 64-bit operand (x^d at bit 63 - d).
constexpr uint64_t Reflect64(uint64_t v) {
  uint64_t r = 0;
  for (int d = 0; d < 64; ++d)
    if (v & (uint64_t{1} << d)) r |= uint64_t{1} << (63 - d);
  return r;
}

// Reflected operands: the carry-less product of two reflected 64-bit values is the reflected
// 128-bit product times x, hence the exponents one lower than the distance folded.
constexpr uint64_t kR32Lo128 = Reflect64(XPowMod32(128 + 63));
constexpr uint64_t kR32Hi128 = Reflect64(XPowMod32(128 - 1));
constexpr uint64_t kR32Lo1024 = Reflect64(XPowMod32(1024 + 63));
constexpr uint64_t kR32Hi1024 = Reflect64(XPowMod32(1024 - 1));
// Natural operands: the high half is the high-degree one.
constexpr uint64_t kN16Hi128 = XPowMod16(128 + 64);
constexpr uint64_t kN16Lo128 = XPowMod16(128);
constexpr uint64_t kN16Hi1024 = XPowMod16(1024 + 64);
constexpr uint64_t kN16Lo1024 = XPowMod16(1024);

constexpr size_t kLanes = 8;             // 8 x 16 bytes in flight
constexpr size_t kStride = kLanes * 16;  // bytes consumed per round
constexpr size_t kMinFold = 2 * kStride;

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i x, __m128i keys,
                                                             __m128i next) {
  __m128i a = _mm_clmulepi64_si128(x, keys, 0x00);
  __m128i b = _mm_clmulepi64_si128(x, keys, 0x11);
  return _mm_xor_si128(_mm_xor_si128(a, b), next);
}

// Folds the eight lanes into one, then the remaining whole 16-byte pieces, and ends the job
// with the table engine on the folded value and the last n < 16 bytes.
__attribute__((target("pclmul,sse4.1"))) inline uint32_t Crc32Finish(const __m128i* lanes,
                                                                     const uint8_t* p, size_t n) {
  const __m128i k128 =
      _mm_set_epi64x(static_cast<long long>(kR32Hi128), static_cast<long long>(kR32Lo128));
  __m128i acc = lanes[0];
  for (size_t i = 1; i < kLanes; ++i) acc = Fold(acc, k128, lanes[i]);
  while (n >= 16) {
    acc = Fold(acc, k128, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    p += 16;
    n -= 16;
  }
  alignas(16) uint8_t rest[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(rest), acc);
  return UpdateCRC32Slicing(UpdateCRC32Slicing(0, rest, 16), p, n);
}

// The same for CRC-16, whose lanes hold byte-reversed data.
__attribute__((target("pclmul,ssse3,sse4.1"))) inline uint16_t Crc16Finish(const __m128i* lanes,
                                                                           const uint8_t* p,
                                                                           size_t n) {
  const __m128i rev = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i k128 =
      _mm_set_epi64x(static_cast<long long>(kN16Hi128), static_cast<long long>(kN16Lo128));
  __m128i acc = lanes[0];
  for (size_t i = 1; i < kLanes; ++i) acc = Fold(acc, k128, lanes[i]);
  while (n >= 16) {
    acc = Fold(acc, k128,
               _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), rev));
    p += 16;
    n -= 16;
  }
  alignas(16) uint8_t rest[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(rest), _mm_shuffle_epi8(acc, rev));
  return UpdateCRC16Slicing(UpdateCRC16Slicing(0, rest, 16), p, n);
}

__attribute__((target("pclmul,sse4.1"))) uint32_t Crc32Fold(uint32_t crc, const uint8_t* p,
                                                            size_t n) {
  __m128i x[kLanes];
  for (size_t i = 0; i < kLanes; ++i)
    x[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
  x[0] = _mm_xor_si128(x[0], _mm_cvtsi32_si128(static_cast<int>(crc)));
  p += kStride;
  n -= kStride;
  const __m128i k1024 =
      _mm_set_epi64x(static_cast<long long>(kR32Hi1024), static_cast<long long>(kR32Lo1024));
  while (n >= kStride) {
    for (size_t i = 0; i < kLanes; ++i)
      x[i] = Fold(x[i], k1024, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)));
    p += kStride;
    n -= kStride;
  }
  return Crc32Finish(x, p, n);
}

__attribute__((target("pclmul,ssse3,sse4.1"))) uint16_t Crc16Fold(uint16_t crc, const uint8_t* p,
                                                                  size_t n) {
  // Loads are byte-reversed so that the first byte holds the highest-degree coefficients.
  const __m128i rev = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  auto load = [rev](const uint8_t* q) __attribute__((target("ssse3"))) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), rev);
  };
  __m128i x[kLanes];
  for (size_t i = 0; i < kLanes; ++i) x[i] = load(p + 16 * i);
  x[0] = _mm_xor_si128(x[0], _mm_set_epi64x(static_cast<long long>(uint64_t{crc} << 48), 0));
  p += kStride;
  n -= kStride;
  const __m128i k1024 =
      _mm_set_epi64x(static_cast<long long>(kN16Hi1024), static_cast<long long>(kN16Lo1024));
  while (n >= kStride) {
    for (size_t i = 0; i < kLanes; ++i) x[i] = Fold(x[i], k1024, load(p + 16 * i));
    p += kStride;
    n -= kStride;
  }
  return Crc16Finish(x, p, n);
}

// The same folding with 256-bit registers, two 128-bit lanes each: four registers hold the
// eight lanes of a 128-byte round, folded by the same constants.
#define VEK_CRC_WIDE_TARGET __attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1")))

VEK_CRC_WIDE_TARGET inline __m256i FoldWide(__m256i x, __m256i keys, __m256i next) {
  __m256i a = _mm256_clmulepi64_epi128(x, keys, 0x00);
  __m256i b = _mm256_clmulepi64_epi128(x, keys, 0x11);
  return _mm256_xor_si256(_mm256_xor_si256(a, b), next);
}

// Runs the wide rounds over p (n >= kMinFold), then hands the eight lanes to `finish`, which
// folds them into one and ends the job on the remaining bytes.
template <class Load, class Finish>
VEK_CRC_WIDE_TARGET inline auto FoldRoundsWide(__m256i first_xor, uint64_t k_hi, uint64_t k_lo,
                                               const uint8_t* p, size_t n, Load load,
                                               Finish finish) {
  constexpr size_t kRegs = kLanes / 2;
  __m256i x[kRegs];
  for (size_t i = 0; i < kRegs; ++i) x[i] = load(p + 32 * i);
  x[0] = _mm256_xor_si256(x[0], first_xor);
  p += kStride;
  n -= kStride;
  const __m256i keys =
      _mm256_set_epi64x(static_cast<long long>(k_hi), static_cast<long long>(k_lo),
                        static_cast<long long>(k_hi), static_cast<long long>(k_lo));
  while (n >= kStride) {
    for (size_t i = 0; i < kRegs; ++i) x[i] = FoldWide(x[i], keys, load(p + 32 * i));
    p += kStride;
    n -= kStride;
  }
  __m128i lanes[kLanes];
  for (size_t i = 0; i < kRegs; ++i) {
    lanes[2 * i] = _mm256_castsi256_si128(x[i]);
    lanes[2 * i + 1] = _mm256_extracti128_si256(x[i], 1);
  }
  return finish(lanes, p, n);
}

VEK_CRC_WIDE_TARGET uint32_t Crc32FoldWide(uint32_t crc, const uint8_t* p, size_t n) {
  struct {
    VEK_CRC_WIDE_TARGET __m256i operator()(const uint8_t* q) const {
      return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    }
  } load;
  auto finish = [](const __m128i* lanes, const uint8_t* q, size_t m)
                    VEK_CRC_WIDE_TARGET { return Crc32Finish(lanes, q, m); };

  return FoldRoundsWide(_mm256_set_epi64x(0, 0, 0, static_cast<long long>(crc)), kR32Hi1024,
                        kR32Lo1024, p, n, load, finish);
}

VEK_CRC_WIDE_TARGET uint16_t Crc16FoldWide(uint16_t crc, const uint8_t* p, size_t n) {
  const __m256i rev = _mm256_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2,
                                      3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  struct {
    __m256i rev;
    VEK_CRC_WIDE_TARGET __m256i operator()(const uint8_t* q) const {
      return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), rev);
    }
  } load{rev};
  auto finish = [](const __m128i* lanes, const uint8_t* q, size_t m)
                    VEK_CRC_WIDE_TARGET { return Crc16Finish(lanes, q, m); };

  return FoldRoundsWide(_mm256_set_epi64x(0, 0, static_cast<long long>(uint64_t{crc} << 48), 0),
                        kN16Hi1024, kN16Lo1024, p, n, load, finish);
}

bool DetectWideFolding() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq") &&
         __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1") &&
         __builtin_cpu_supports("ssse3");
}

bool DetectFolding() {
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1") &&
         __builtin_cpu_supports("ssse3");
}

}  // namespace

bool HaveFolding() {
  static const bool have = DetectFolding();
  return have;
}

bool HaveWideFolding() {
  static const bool have = DetectWideFolding();
  return have;
}

uint16_t UpdateCRC16WideFolding(uint16_t crc, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  return n < kMinFold ? UpdateCRC16Slicing(crc, p, n) : Crc16FoldWide(crc, p, n);
}

uint32_t UpdateCRC32WideFolding(uint32_t crc, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  return n < kMinFold ? UpdateCRC32Slicing(crc, p, n) : Crc32FoldWide(crc, p, n);
}

uint16_t UpdateCRC16Folding(uint16_t crc, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  return n < kMinFold ? UpdateCRC16Slicing(crc, p, n) : Crc16Fold(crc, p, n);
}

uint32_t UpdateCRC32Folding(uint32_t crc, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  return n < kMinFold ? UpdateCRC32Slicing(crc, p, n) : Crc32Fold(crc, p, n);
}

#else  // no folding engine on this target

bool HaveFolding() { return false; }
bool HaveWideFolding() { return false; }
uint16_t UpdateCRC16Folding(uint16_t crc, const void* data, size_t n) {
  return UpdateCRC16Slicing(crc, data, n);
}
uint32_t UpdateCRC32Folding(uint32_t crc, const void* data, size_t n) {
  return UpdateCRC32Slicing(crc, data, n);
}
uint16_t UpdateCRC16WideFolding(uint16_t crc, const void* data, size_t n) {
  return UpdateCRC16Slicing(crc, data, n);
}
uint32_t UpdateCRC32WideFolding(uint32_t crc, const void* data, size_t n) {
  return UpdateCRC32Slicing(crc, data, n);
}

#endif

}  // namespace internal
}  // namespace Dstruct
