// The number readers that the entity routines and the pattern compiler share; not part of the
// library's interface.
#ifndef VEK_STRINGL_INTERNAL_NUMREAD_H_
#define VEK_STRINGL_INTERNAL_NUMREAD_H_

#include <cstdint>
#include <string_view>

namespace Stringl::internal {

// The two number readers of the entity routines and the pattern compiler. Each reads from the
// 1-based `pos` and leaves it on the first byte it did not use; the value wraps in 32 bits.
// Decimal: optional blanks, an optional '-' or '+', digits.
int32_t ReadDecimal(std::string_view text, int32_t& pos);
// Hexadecimal: optional blanks, hexadecimal digits; no sign.
int32_t ReadHex(std::string_view text, int32_t& pos);

}  // namespace Stringl::internal

#endif  // VEK_STRINGL_INTERNAL_NUMREAD_H_
