// Basic string routines of module Stringl: character classes, trimming, padding, replacing,
// counting, reductions and the two number readers.
#ifndef VEK_STRINGL_BASIC_H_
#define VEK_STRINGL_BASIC_H_

#include <string>
#include <string_view>

namespace Stringl {

// `s` without its leading and trailing spaces (code 32 only; tabs and other bytes stay).
std::string StripLTBlanks(std::string_view s);

}  // namespace Stringl

#endif  // VEK_STRINGL_BASIC_H_
