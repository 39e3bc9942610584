// For tests and fuzz targets: the wildcard rules of MatchesMask written out plainly, to check the
// fast matcher against. '*' matches any run, '?' one character or nothing at the end of the
// name, letters compare without regard to ASCII case; "*" and "*.*" match every name, and a
// pattern ending in ".*" also matches a name without a dot by its part before the ".*".
//
// The walk keeps one answer per pair of positions (name suffix, pattern suffix), so a pattern of
// many '*' costs name length × pattern length steps instead of an exponential search.
#ifndef VEK_TESTING_MASK_ORACLE_H_
#define VEK_TESTING_MASK_ORACLE_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "vek/platform/strutil.h"

namespace vek::testing {

// Whether the whole of `n` matches the whole of `p` by '*' and '?' alone.
inline bool PlainMaskMatch(std::string_view n, std::string_view p) {
  const size_t nl = n.size(), pl = p.size();
  // m[i * (pl + 1) + j]: does n[i..] match p[j..]? Filled from the ends towards the starts.
  std::vector<char> m((nl + 1) * (pl + 1), 0);
  auto at = [&](size_t i, size_t j) -> char& { return m[i * (pl + 1) + j]; };
  for (size_t i = nl + 1; i-- > 0;) {
    for (size_t j = pl + 1; j-- > 0;) {
      bool r;
      if (j == pl) {
        r = i == nl;
      } else if (p[j] == '*') {
        r = at(i, j + 1) || (i < nl && at(i + 1, j));
      } else if (i == nl) {
        r = p.find_first_not_of("*?", j) == std::string_view::npos;
      } else {
        r = (p[j] == '?' || platform::LowerAscii(p[j]) == platform::LowerAscii(n[i])) &&
            at(i + 1, j + 1);
      }
      at(i, j) = r;
    }
  }
  return at(0, 0);
}

// The whole rule of MatchesMask, with the two whole-name forms and the ".*" ending.
inline bool MaskOracle(std::string_view n, std::string_view p) {
  if (p == "*" || p == "*.*" || PlainMaskMatch(n, p)) return true;
  return p.size() > 2 && p.substr(p.size() - 2) == ".*" && n.find('.') == std::string_view::npos &&
         PlainMaskMatch(n, p.substr(0, p.size() - 2));
}

}  // namespace vek::testing

#endif  // VEK_TESTING_MASK_ORACLE_H_
