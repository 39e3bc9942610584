// Number to text for Extended values, as the class library renders them, always with the point
// as the decimal separator whatever the process locale.
//
// Every rendering starts from the exact binary value and rounds it half away from zero: a value
// that lies exactly halfway between two renderings takes the one further from zero. Digits are
// exact to any length (the decimal expansion of a binary float is finite), so a rendering that
// asks for more digits than the value carries shows the value's true expansion.
//
// Values that are not finite render as "NAN", "INF" and "-INF".
#ifndef VEK_PLATFORM_FLOATFMT_H_
#define VEK_PLATFORM_FLOATFMT_H_

#include <cstdint>
#include <string>

#include "vek/platform/types.h"

namespace vek::platform {

// The formats of FloatToStrF.
enum TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed };

// `value` in `format`:
//  - ffGeneral: rounded to `precision` significant digits, trailing zeros and a bare point
//    dropped; fixed notation unless the value has more integer digits than `precision` or is
//    below 0.0001, then "1.5E20" / "1E-5" style with the exponent's sign only when negative and
//    at least `digits` (0..4) exponent digits.
//  - ffExponent: "-d.dddE+dddd": `precision` significant digits in all, the exponent always
//    signed, with at least `digits` (0..4) digits.
//  - ffFixed: "-ddd.ddd" with `digits` (0..18) decimals, rounded to at most `precision`
//    significant digits (the positions beyond them show '0'); a value with more integer digits
//    than `precision` is rendered as ffGeneral.
// `precision` is taken into 1..18. A value that rounds to zero has no '-'.
std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);

// ffGeneral with 15 significant digits: "0.1", "123.456", "1E20".
std::string FloatToStr(Extended value);

// The fixed rendering of a width and a number of decimals: '-' for a negative value, the
// integer digits ("0" below 1), and for `decimals` > 0 a point and exactly that many digits;
// right-aligned in `width` characters with leading blanks, never cut. `decimals` below 0 is
// taken as 0. FixedText(3.14159, 8, 2) == "    3.14", FixedText(-0.001, 0, 2) == "-0.00".
std::string FixedText(Extended value, int width, int decimals);

// The scientific rendering of a width: '-' for a negative value or a blank, one digit (non-zero
// unless the value is 0), a point, width - 9 more digits (at least one), 'E', the exponent's
// sign and four exponent digits. Exactly `width` characters for widths of 10 and more.
// ScientificText(9876.5, 14) == " 9.87650E+0003".
std::string ScientificText(Extended value, int width);

// The decimal digits of a finite value, rounded as above.
struct TFloatDigits {
  bool Negative = false;  // the value is below zero (not set for -0)
  // The value is 0.D1D2D3... x 10^Exponent; 0 when Digits is empty (the value rounded to 0).
  int32_t Exponent = 0;
  // The significant digits as '0'..'9', first one non-zero, no trailing zeros; empty for 0.
  std::string Digits;
};

// Rounds |value| (finite) to at most `significant` significant digits and at most `decimals`
// digits after the point, whichever keeps fewer. Either may be kAllDigits for no limit; a
// negative `decimals` rounds to tens, hundreds and so on. A value that is not finite gives no
// digits (like 0).
inline constexpr int32_t kAllDigits = INT32_MAX;
void FloatToDigits(Extended value, int32_t significant, int32_t decimals, TFloatDigits& out);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_FLOATFMT_H_
