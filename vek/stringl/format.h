// Number, Boolean and time formatting in fixed-width fields. The decimal separator is always
// the point, whatever the locale; no thousands separators are written. Nothing here raises.
#ifndef VEK_STRINGL_FORMAT_H_
#define VEK_STRINGL_FORMAT_H_

#include <cstdint>
#include <string>

#include "vek/platform/types.h"

namespace Stringl {

using vek::platform::Extended;

// `x` in a field of |width| characters.
//  - decimals >= 0: fixed, that many decimals, right-aligned with blanks, never cut
//    (strff(3.14159, 8, 2) == "    3.14");
//  - decimals == -2: compact scientific with a two-digit exponent, exactly |width| characters
//    for |width| 8..24 (strff(9876.5, 12, -2) == " 9.87650E+03"); a value whose exponent needs
//    three digits gives |width| '*';
//  - other negative decimals: scientific with a four-digit exponent in |width| characters.
// A negative width pads with '0' instead of blanks, a '-' moving to the front
// (strff(-3.5, -8, 2) == "-0003.50"). |width| and decimals are taken as at most 255.
// NaN and infinities give "NAN", "INF", "-INF" right-aligned in |width| with blanks.
std::string strff(Extended x, int32_t width, int32_t decimals);

// Fixed rendering of `x` with `width` and `decimals` when decimals is 0..8 and x is 0 or its
// magnitude lies in the range that many decimals shows in eight or nine digits (1..999999999
// for 0 decimals, 0.1..9999999.9 for 1, ... 0.00000001..0.99999999 for 8); otherwise
// strff(x, width + 6, -2), a scientific text of width + 6 characters.
std::string FormatData(double x, int32_t width, int32_t decimals);

// The flag in form 0 "TRUE"/"FALSE", 1 "T"/"F", 2 ".T."/".F.", 3 "1"/"0", 4 "-1"/"0",
// 5 "FF"/"00"; any other form as 0.
std::string BoolToStr(bool flag, int32_t form);

// A duration in seconds as clock text, hours never wrapped, hundredths cut:
//   0 "01:02:03.45"  1 "01:02:03"  2 " 1h02"  3 " 1h02'03\""  4 "01:02"
//   5 " 1:02a" (twelve-hour clock: 0 h shows as 12, "p" from 12 h on)
// (the examples are for 3723.456 s). Any other style gives "". A negative duration, NaN and
// the infinities count as 0. Exact up to 2^63 seconds; beyond that the hours field is the
// nearest the 64-bit significand holds.
std::string TimeString(double seconds, uint8_t style);

}  // namespace Stringl

#endif  // VEK_STRINGL_FORMAT_H_
