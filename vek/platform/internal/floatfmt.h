// The plain digit expansion that the float formatting is tested against; not part of the
// library's interface.
#ifndef VEK_PLATFORM_INTERNAL_FLOATFMT_H_
#define VEK_PLATFORM_INTERNAL_FLOATFMT_H_

#include <cstdint>

#include "vek/platform/floatfmt.h"

namespace vek::platform::internal {

// The plain algorithm behind FloatToDigits: the exact decimal expansion in multi-word integers,
// then rounding of the digit text. FloatToDigits takes a fixed-width integer path where the
// numbers fit and falls back to this one; the tests compare the two.
void ExactDigits(Extended value, int32_t significant, int32_t decimals, TFloatDigits& out);

}  // namespace vek::platform::internal

#endif  // VEK_PLATFORM_INTERNAL_FLOATFMT_H_
