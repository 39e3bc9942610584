/*
 * Trims spaces and finds the n-th match of a pattern by repeating a single search that can fold
 * case, working with zero-based offsets inside and answering in one-based positions, so that 0 can
 * mean none.
 */
#include "vek/dstruct/xmltext.h"

#include <algorithm>

#include "vek/platform/strutil.h"

namespace Dstruct {

using vek::platform::LowerAscii;

std::string_view TrimBlanksView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

std::string TrimBlanks(std::string_view s) { return std::string(TrimBlanksView(s)); }

namespace {

bool EqualFolded(char a, char b) { return LowerAscii(a) == LowerAscii(b); }

// Index of `pattern` in `text` at or after `from`, or npos.
size_t Find(std::string_view pattern, std::string_view text, size_t from, bool ignore_case) {
  if (!ignore_case) return text.find(pattern, from);
  // string_view::find copes with a start beyond the text, but begin() + from would leave its
  // range.
  if (from > text.size()) return std::string_view::npos;
  auto it =
      std::search(text.begin() + from, text.end(), pattern.begin(), pattern.end(), EqualFolded);
  return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}

}  // namespace

int32_t NthOccurrence(std::string_view pattern, std::string_view text, int32_t start,
                      bool ignore_case, int32_t n) {
  if (n <= 0 || pattern.empty()) return 0;
  size_t from = start < 1 ? 0 : static_cast<size_t>(start) - 1;
  size_t at = std::string_view::npos;
  for (int32_t k = 0; k < n; ++k) {
    at = Find(pattern, text, from, ignore_case);
    if (at == std::string_view::npos) return 0;
    // For "aa" in "aaaa" the second search starts at offset 2 and matches there, giving position
    // 3.
    from = at + pattern.size();
  }
  return static_cast<int32_t>(at + 1);
}

}  // namespace Dstruct
