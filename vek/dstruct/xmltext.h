// The small text routines behind the XML files of the string table and the associative array:
// trimming blanks, finding the n-th occurrence of a pattern, and reading a decimal integer at a
// position. They work on byte strings; case folding touches only A–Z.
#ifndef VEK_DSTRUCT_XMLTEXT_H_
#define VEK_DSTRUCT_XMLTEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace Dstruct {

// `s` without its leading and trailing spaces (code 32 only; tabs and other bytes stay).
std::string TrimBlanks(std::string_view s);
// The same as a view of `s`.
std::string_view TrimBlanksView(std::string_view s);

// The 1-based position in `text` of the `n`-th occurrence of `pattern` at or after position
// `start` (below 1 counts as 1). Occurrences do not overlap: each search goes on behind the end
// of the one before. 0 when there are fewer than `n` occurrences, when `n` <= 0 or when the
// pattern is empty. With `ignore_case`, A–Z compare equal to a–z.
int32_t NthOccurrence(std::string_view pattern, std::string_view text, int32_t start,
                      bool ignore_case, int32_t n);

// Reads a decimal integer from `text` at the 1-based position `pos`: skips spaces while `pos` is
// before the last byte, takes one optional '-' or '+', then decimal digits up to the first other
// byte or the end. Leaves `pos` on the byte behind the digits and returns the value (negated
// after '-'; it wraps around in 32 bits). Returns 0 when no digit follows; for an empty text or a
// `pos` beyond the text it returns 0 and leaves `pos` as it was. A `pos` below 1 counts as 1.
// (Inline: the XML readers call it twice for every cell.)
inline int32_t ReadInteger(std::string_view text, int32_t& pos) {
  if (pos < 1) pos = 1;
  const int64_t len = static_cast<int64_t>(text.size());
  if (len == 0 || pos > len) return 0;
  int64_t p = pos;  // 1-based
  while (p < len && text[p - 1] == ' ') ++p;
  bool negative = false;
  if (text[p - 1] == '-' || text[p - 1] == '+') {
    negative = text[p - 1] == '-';
    ++p;
  }
  uint32_t value = 0;
  while (p <= len && text[p - 1] >= '0' && text[p - 1] <= '9') {
    value = value * 10u + static_cast<uint32_t>(text[p - 1] - '0');
    ++p;
  }
  pos = static_cast<int32_t>(p);
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_XMLTEXT_H_
