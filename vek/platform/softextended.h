// An 80-bit extended float computed in software, for hosts whose hardware has none: a 64-bit
// significand with an explicit integer bit, a 15-bit exponent biased by 16383 and a sign, laid
// out in memory as the x87 unit stores it (significand in bytes 0-7, little-endian, then sign
// and exponent in bytes 8-9). Every operation rounds once, to nearest with ties to even, at
// the full 64-bit precision, as the x87 unit does in extended precision: the same operands
// give the same ten bytes. Denormals, signed zeros, infinities and NaNs behave as there; an
// operand the x87 unit would refuse (an unnormal, a pseudo-infinity) counts as a NaN.
#ifndef VEK_PLATFORM_SOFTEXTENDED_H_
#define VEK_PLATFORM_SOFTEXTENDED_H_

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace vek::platform {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  // Exact: every integer of up to 64 bits fits the significand.
  template <class T>
  requires std::is_integral_v<T>
  constexpr SoftExtended(T v) {  // NOLINT: converts implicitly, as a built-in float does
    if constexpr (std::is_signed_v<T>) {
      const bool neg = v < 0;
      const uint64_t mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      *this = FromMagnitude(neg, mag);
    } else {
      *this = FromMagnitude(false, static_cast<uint64_t>(v));
    }
  }
  // Exact, as every double is an extended value.
  SoftExtended(double v);                                          // NOLINT
  SoftExtended(float v) : SoftExtended(static_cast<double>(v)) {}  // NOLINT

  // The value of the given bits.
  static constexpr SoftExtended FromBits(uint16_t sign_exponent, uint64_t significand) {
    SoftExtended x;
    x.m_ = significand;
    x.se_ = sign_exponent;
    return x;
  }
  constexpr uint64_t Significand() const { return m_; }
  constexpr uint16_t SignExponent() const { return se_; }

  // Rounded to nearest, ties to even, denormals included; out of range gives an infinity.
  explicit operator double() const;
  explicit operator float() const { return static_cast<float>(static_cast<double>(*this)); }
  // Truncated toward zero. A NaN or a value outside T's range gives T's lowest value for a
  // signed T (the x87 unit's "integer indefinite") and 0 for an unsigned one.
  template <class T>
  requires std::is_integral_v<T>
  explicit operator T() const {
    bool overflow = false;
    const bool neg = Negative();
    const uint64_t mag = TruncatedMagnitude(overflow);
    if constexpr (std::is_signed_v<T>) {
      using U = std::make_unsigned_t<T>;
      const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (neg ? 1 : 0);
      if (overflow || mag > limit) return std::numeric_limits<T>::lowest();
      return static_cast<T>(neg ? static_cast<U>(0 - static_cast<U>(mag)) : static_cast<U>(mag));
    } else {
      if (overflow || (neg && mag != 0) || mag > std::numeric_limits<T>::max()) return 0;
      return static_cast<T>(mag);
    }
  }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, false); }
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, true); }
  friend SoftExtended operator*(SoftExtended a, SoftExtended b) { return Mul(a, b); }
  friend SoftExtended operator/(SoftExtended a, SoftExtended b) { return Div(a, b); }
  friend constexpr SoftExtended operator-(SoftExtended a) {
    a.se_ ^= 0x8000;
    return a;
  }
  friend constexpr SoftExtended operator+(SoftExtended a) { return a; }
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // Comparisons as the x87 unit orders values: -0 equals +0, a NaN is unordered (every
  // comparison false but !=).
  friend bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
  friend bool operator!=(SoftExtended a, SoftExtended b) { return Compare(a, b) != 0; }
  friend bool operator<(SoftExtended a, SoftExtended b) { return Compare(a, b) == -1; }
  friend bool operator>(SoftExtended a, SoftExtended b) { return Compare(a, b) == 1; }
  friend bool operator<=(SoftExtended a, SoftExtended b) {
    const int c = Compare(a, b);
    return c == -1 || c == 0;
  }
  friend bool operator>=(SoftExtended a, SoftExtended b) {
    const int c = Compare(a, b);
    return c == 1 || c == 0;
  }

  constexpr bool Negative() const { return (se_ & 0x8000) != 0; }
  constexpr bool IsNaN() const {
    const int e = se_ & 0x7FFF;
    if (e == 0x7FFF) return m_ != uint64_t{1} << 63;
    return e != 0 && (m_ >> 63) == 0;  // an unnormal
  }
  constexpr bool IsInf() const { return (se_ & 0x7FFF) == 0x7FFF && m_ == uint64_t{1} << 63; }
  constexpr bool IsFinite() const { return !IsNaN() && !IsInf(); }
  constexpr SoftExtended Abs() const { return FromBits(se_ & 0x7FFF, m_); }
  // The greatest integer not above the value (-0 and NaN as they are).
  SoftExtended Floor() const;

  // The nearest value to a decimal text (an optional sign, digits with an optional point, an
  // optional exponent E or e with an optional sign): false when the text is not such a number
  // as a whole. Overflow gives an infinity and a non-zero value nearer to 0 than half the
  // smallest denormal gives 0, both with `out_of_range` set.
  static bool FromDecimal(std::string_view text, SoftExtended& value, bool& out_of_range);
  // The value (hi + lo / 2^64) * 2^e with the sign `neg`, rounded once to nearest even. Bits
  // below `lo` are folded into its last bit, which must lie at least two places below the
  // rounding point once hi's leading zeros are shifted out (at most one place of them where
  // that bit is set).
  static SoftExtended FromScaled(bool neg, int e, uint64_t hi, uint64_t lo);

 private:
  static constexpr SoftExtended FromMagnitude(bool neg, uint64_t mag) {
    if (mag == 0) return FromBits(neg ? 0x8000 : 0, 0);
    int shift = 0;
    while ((mag >> 63) == 0) mag <<= 1, ++shift;
    return FromBits(static_cast<uint16_t>((neg ? 0x8000 : 0) | (16383 + 63 - shift)), mag);
  }
  uint64_t TruncatedMagnitude(bool& overflow) const;
  static SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract);
  static SoftExtended Mul(SoftExtended a, SoftExtended b);
  static SoftExtended Div(SoftExtended a, SoftExtended b);
  // -1, 0, 1, or 2 when unordered.
  static int Compare(SoftExtended a, SoftExtended b);

  uint64_t m_ = 0;
  uint16_t se_ = 0;
};

// The shortest decimal text that reads back as `x`, as std::to_chars writes a float without a
// format: plain ("0.001", "120") or scientific ("1.5e+20", "1e-05"), whichever is shorter, the
// plain form on a tie; "-0" for negative zero, "inf", "-inf", "nan", "-nan" as the C library.
std::string ShortestDecimal(SoftExtended x);

inline bool IsNaN(SoftExtended x) { return x.IsNaN(); }
inline bool IsInf(SoftExtended x) { return x.IsInf(); }
inline bool IsFinite(SoftExtended x) { return x.IsFinite(); }
inline bool SignBit(SoftExtended x) { return x.Negative(); }
inline SoftExtended Abs(SoftExtended x) { return x.Abs(); }
inline SoftExtended Floor(SoftExtended x) { return x.Floor(); }

}  // namespace vek::platform

template <>
class std::numeric_limits<vek::platform::SoftExtended> {
  using T = vek::platform::SoftExtended;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent10 = 4932;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr T min() noexcept { return T::FromBits(1, uint64_t{1} << 63); }
  static constexpr T max() noexcept { return T::FromBits(0x7FFE, ~uint64_t{0}); }
  static constexpr T lowest() noexcept { return T::FromBits(0xFFFE, ~uint64_t{0}); }
  static constexpr T epsilon() noexcept { return T::FromBits(16383 - 63, uint64_t{1} << 63); }
  static constexpr T round_error() noexcept { return T::FromBits(16382, uint64_t{1} << 63); }
  static constexpr T infinity() noexcept { return T::FromBits(0x7FFF, uint64_t{1} << 63); }
  static constexpr T quiet_NaN() noexcept { return T::FromBits(0x7FFF, uint64_t{3} << 62); }
  static constexpr T signaling_NaN() noexcept {
    return T::FromBits(0x7FFF, (uint64_t{1} << 63) | (uint64_t{1} << 61));
  }
  static constexpr T denorm_min() noexcept { return T::FromBits(0, 1); }
};

#endif  // VEK_PLATFORM_SOFTEXTENDED_H_
