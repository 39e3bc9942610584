// Compiles any pattern and searches any subject with it. Nothing may crash, overrun or hang,
// and on short subjects the result must be the plain backtracking search's.
//
// Input: a flags byte (bit 0 ignore case, bits 1-7 the search start minus 2), a length byte
// (the pattern is 4 times as long, so that the limits are reached), the pattern, the subject.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vek/stringl/grep.h"
#include "vek/testing/grep_oracle.h"

namespace {

int Repeats(const Stringl::TGrep& g) {
  int n = 0;
  for (int k = 1; k <= g.NumTokens(); ++k) {
    auto a = g.GetRegExpToken(k).Action;
    n += a == Stringl::taMult0 || a == Stringl::taMult1 || a == Stringl::taOpti;
  }
  return n;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool ignore_case = data[0] & 1;
  const int32_t start = (data[0] >> 1) - 2;
  size_t plen = std::min<size_t>(size_t{data[1]} * 4, size - 2);
  std::string pattern(reinterpret_cast<const char*>(data + 2), plen);
  std::string_view subject(reinterpret_cast<const char*>(data + 2 + plen), size - 2 - plen);

  Stringl::TGrep g(nullptr);
  g.SetStopOnError(false);
  g.SetIgnoreCase(ignore_case);
  g.SetRegExp(pattern);
  Check(g.NumTokens() >= 0 && g.NumTokens() <= Stringl::kGrepMaxTokens);
  (void)g.PrintRegExpText();

  const bool compare = subject.size() <= 20 && Repeats(g) <= 3;
  int32_t from = start;
  for (int search = 0; search < 3; ++search) {
    g.SetSearchStartPos(from);
    vek::testing::OracleResult want;
    if (compare) want = vek::testing::GrepOracle(g).Run(subject);
    int32_t position = 0;
    bool found = g.MatchString(subject, position);
    if (compare) {
      Check(found == want.found);
      Check(g.MatchStart() == want.match_start && g.MatchEnd() == want.match_end);
      if (found)
        for (size_t k = 0; k < want.match_pos.size(); ++k)
          Check(g.GetRegExpToken(static_cast<int32_t>(k + 1)).MatchPos == want.match_pos[k]);
    }
    if (!found) break;
    Check(g.MatchStart() >= 1 && g.MatchEnd() <= static_cast<int32_t>(subject.size()) + 1);
    from = g.MatchEnd() + 1;
  }
  return 0;
}
