// The directory search's matching and times; the search itself is in posix/filesearch.cc and
// win32/filesearch.cc.
#include "vek/platform/filesearch.h"

#include <ctime>

#include "vek/platform/internal/filesearch_host.h"
#include "vek/platform/strutil.h"

namespace vek::platform {

namespace {

// The plain matcher: '*' any run, '?' one character; trailing '*' and '?' may match nothing.
bool MatchPlain(std::string_view name, std::string_view pat) {
  // star is the place of the last '*' in the pattern and star_n the end of the run it takes so
  // far; only that one is ever retried.
  size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, so that a '*' in the name itself cannot use up the
    // pattern's wildcard.
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pat.size() && (pat[p] == '?' || LowerAscii(pat[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // A mismatch lengthens the star's run by one and tries again behind it: "*b" on "abcb" first
      // takes the b at 1, fails at c, then ends on the b at 3.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pat.size() && (pat[p] == '*' || pat[p] == '?')) ++p;
  return p == pat.size();
}

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as a date-time

}  // namespace

bool internal::PassesMask(int32_t attr, int32_t mask) {
  // Only these four attributes can exclude an entry, each when the mask lacks it; other bits never
  // do.
  int32_t excluded = ~mask & (faHidden | faSysFile | faVolumeID | faDirectory);
  return (attr & excluded) == 0;
}

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool MatchesMask(std::string_view Name, std::string_view Pattern) {
  if (Pattern == "*" || Pattern == "*.*") return true;
  if (MatchPlain(Name, Pattern)) return true;
  // A final ".*" also fits a name without a dot: "read*.*" finds "readme" through "read*".
  if (Pattern.size() > 2 && Pattern.substr(Pattern.size() - 2) == ".*" &&
      Name.find('.') == std::string_view::npos)
    return MatchPlain(Name, Pattern.substr(0, Pattern.size() - 2));
  return false;
}

TDateTime FileTimeToDateTime(const TFileTime& t) {
  time_t secs = static_cast<time_t>(t.Seconds);
  struct tm lt {};
#ifdef _WIN32
  if (localtime_s(&lt, &secs) != 0) return kUnixEpochDays + t.Seconds / 86400.0;
  int64_t local = static_cast<int64_t>(_mkgmtime(&lt));
#else
  if (localtime_r(&secs, &lt) == nullptr) return kUnixEpochDays + t.Seconds / 86400.0;
  // The zone's offset is added so that the day count shows local clock time: second 0 at an offset
  // of 3600 gives 25569 + 1/24.
  int64_t local = t.Seconds + lt.tm_gmtoff;
#endif
  return kUnixEpochDays + (static_cast<double>(local) + t.Nanoseconds / 1e9) / 86400.0;
}

void FindClose(TSearchRec& F) { F.FindHandle.reset(); }

}  // namespace vek::platform
