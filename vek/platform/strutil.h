// Small ASCII helpers of the host layer: case folding of A–Z/a–z only, as the class library's
// LowerCase, UpperCase and SameText do, the value of a hexadecimal digit, and a search that
// ignores the case of A–Z. Every byte from 128 to 255 is a byte like any other here: it never
// changes case and equals only itself.
#ifndef VEK_PLATFORM_STRUTIL_H_
#define VEK_PLATFORM_STRUTIL_H_

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace vek::platform {

// A byte in either of the types strings and buffers hold it in. The folding helpers return the
// type they are given, so that a folded pattern byte and a folded input byte compare as the
// same kind of byte.
template <class B>
concept AsciiByte =
    std::same_as<B, char> || std::same_as<B, unsigned char> || std::same_as<B, signed char>;

// `c` with A–Z changed to a–z (LowerAscii) or a–z to A–Z (UpperAscii); every other byte as it is.
template <AsciiByte B>
constexpr B LowerAscii(B c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<B>(c + 32) : c;
}
template <AsciiByte B>
constexpr B UpperAscii(B c) {
  return (c >= 'a' && c <= 'z') ? static_cast<B>(c - 32) : c;
}

// The value of the hexadecimal digit `c` ('0'–'9', 'A'–'F', 'a'–'f'); -1 for any other byte.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char u = UpperAscii(c);
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Copies of `s` with only A–Z (a–z) changed, many bytes at a time.
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
// Equality without regard to the case of A–Z.
bool SameTextAscii(std::string_view a, std::string_view b);

// The offset of the first place at or after `from` where `hay`, with A–Z folded to a–z, holds
// `folded` (which must hold no A–Z); npos when there is none or `folded` is empty. `hay` is not
// copied: the candidates come from a filter on the folded first and last byte, many places at
// a time, and only those are compared in full.
size_t FindFolded(std::string_view hay, std::string_view folded, size_t from = 0);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_STRUTIL_H_
