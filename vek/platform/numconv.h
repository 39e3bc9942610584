// Text to number and integer to text, as the class library converts them, always with the
// point as the decimal separator whatever the process locale.
//
// Integers: optional leading blanks, an optional sign, then decimal digits, or '$' / "0x"
// followed by hexadecimal digits; nothing may follow. Floats: optional leading and trailing
// blanks, an optional sign, digits with at most one '.', an optional exponent E or e with an
// optional sign; at least one digit before the exponent.
#ifndef VEK_PLATFORM_NUMCONV_H_
#define VEK_PLATFORM_NUMCONV_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "vek/platform/types.h"

namespace vek::platform {

// False (and `value` untouched) for text that is not a valid number in range.
bool TryStrToInt(std::string_view s, int32_t& value);
bool TryStrToInt64(std::string_view s, int64_t& value);
bool TryStrToFloat(std::string_view s, Extended& value);
bool TryStrToFloat(std::string_view s, double& value);

// The same, raising EConvertError ("'abc' is not a valid integer value",
// "'abc' is not a valid floating point value") for bad text.
int32_t StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
Extended StrToFloat(std::string_view s);

// The same, giving `fallback` for bad text.
int32_t StrToIntDef(std::string_view s, int32_t fallback);

// Converts a complete decimal float text (an optional sign, digits with an optional point, an
// optional exponent; no blanks) to the nearest Extended, subnormals included, whatever the
// locale. Overflow gives an infinity and a value nearer to 0 than to the smallest subnormal
// gives 0, both with `out_of_range` set. False when the text is not such a number as a whole.
// The double conversion of TryStrToFloat rounds the same way.
bool DecimalToExtended(std::string_view text, Extended& value, bool& out_of_range);

// Decimal text of an integer ("-12").
std::string IntToStr(int64_t v);
// Upper-case hexadecimal of at least `digits` digits ("00FF").
std::string IntToHex(uint64_t v, int digits);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_NUMCONV_H_
