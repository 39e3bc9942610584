// Extended, the library's 80-bit float. Where the compiler's long double is the x87 unit's
// 80-bit float (GCC and Clang on x86) it is that type; everywhere else, and on every host when
// the library is built with VEK_SOFT_EXTENDED (CMake option VEKBASE_SOFT_EXTENDED), it is
// SoftExtended, which gives the same bits by software. Code that uses Extended goes through the
// helpers below rather than <cmath>, so that it reads the same for both.
#ifndef VEK_PLATFORM_EXTENDED_H_
#define VEK_PLATFORM_EXTENDED_H_

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>

#include "vek/platform/softextended.h"

#if !defined(VEK_SOFT_EXTENDED) && LDBL_MANT_DIG == 64 && \
    (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define VEK_EXTENDED_IS_SOFT 0
#include <charconv>
#include <cmath>
#else
#define VEK_EXTENDED_IS_SOFT 1
#endif

namespace vek::platform {

#if VEK_EXTENDED_IS_SOFT

using Extended = SoftExtended;
// An 80-bit constant: the literal where the hardware reads it, else the same value from its
// bits (sign and exponent, significand), which a test holds against the literal's text.
#define VEK_EXTENDED_CONSTANT(literal, sign_exponent, significand) \
  ::vek::platform::SoftExtended::FromBits(sign_exponent, significand)

// The shortest decimal text that reads back as `x` (see ShortestDecimal).
inline std::string ShortestText(Extended x) { return ShortestDecimal(x); }

#else

using Extended = long double;
static_assert(sizeof(long double) >= 10, "long double must be the 80-bit x87 extended float");
#define VEK_EXTENDED_CONSTANT(literal, sign_exponent, significand) literal

inline bool IsNaN(long double x) { return std::isnan(x); }
inline bool IsInf(long double x) { return std::isinf(x); }
inline bool IsFinite(long double x) { return std::isfinite(x); }
inline bool SignBit(long double x) { return std::signbit(x); }
inline long double Abs(long double x) { return std::fabs(x); }
inline long double Floor(long double x) { return std::floor(x); }

inline std::string ShortestText(long double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

#endif

// The ten bytes of the x87 layout: significand (little-endian), then sign and exponent.
inline void ExtendedToBytes(Extended x, uint8_t bytes[10]) { std::memcpy(bytes, &x, 10); }
inline Extended ExtendedFromBytes(const uint8_t bytes[10]) {
#if VEK_EXTENDED_IS_SOFT
  uint64_t m;
  uint16_t se;
  std::memcpy(&m, bytes, 8);
  std::memcpy(&se, bytes + 8, 2);
  return SoftExtended::FromBits(se, m);
#else
  Extended x = 0;
  std::memcpy(&x, bytes, 10);
  return x;
#endif
}

}  // namespace vek::platform

#endif  // VEK_PLATFORM_EXTENDED_H_
