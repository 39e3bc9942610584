// Small ASCII helpers of the host layer: case folding of A–Z/a–z only, as the class library's
// LowerCase, UpperCase and SameText do.
#ifndef VEK_PLATFORM_STRUTIL_H_
#define VEK_PLATFORM_STRUTIL_H_

#include <string>
#include <string_view>

namespace vek::platform {

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Copies of `s` with only A–Z (a–z) changed.
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
// Equality without regard to the case of A–Z.
bool SameTextAscii(std::string_view a, std::string_view b);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_STRUTIL_H_
