// TUUStreamDecoder on any text, fed in pieces of a size the first byte picks: the same bytes
// and verdict as feeding it whole, and as the plain reading of the whole text line by line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "vek/stringl/uucode.h"
#include "vek/stringl/uustream.h"

namespace {

struct Verdict {
  std::string bytes;
  bool ok = true;
  int64_t error_line = 0;
  bool unended = false;
  bool operator==(const Verdict&) const = default;
};

Verdict Stream(std::string_view text, size_t piece) {
  Stringl::TUUStreamDecoder dec;
  Verdict v;
  for (size_t at = 0; v.ok && at < text.size(); at += piece)
    v.ok = dec.Feed(text.substr(at, piece), v.bytes);
  v.ok = dec.Finish(v.bytes) && v.ok;
  v.error_line = dec.ErrorLine();
  v.unended = dec.Unended();
  return v;
}

// The plain reading: the lines, a frame from a "begin" line (anything before it skipped, unless
// more than kUUHoldBytes were decoded before it) to "end", every other non-empty line decoded
// as far as its length character asks, the first line shorter than that an error.
Verdict Plain(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    size_t lf = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, lf - at));
    at = lf + 1;
  }
  auto clean = [](std::string_view l) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l;
  };
  auto is_uu = [](std::string_view l) {
    const int32_t need = Stringl::UULineLength(l[0]);
    return need >= 0 && l.size() >= static_cast<size_t>(need);
  };
  auto decode = [](std::string_view l) {
    const size_t need = static_cast<size_t>(Stringl::UULineLength(l[0]));
    return Stringl::UUDecodeStr(std::string(l.substr(0, need)));
  };
  // Before a begin line: decode until a bad line; a begin line counts while few bytes came.
  Verdict v;
  std::string held;
  int64_t bad = 0;
  size_t i = 0;
  bool framed = false;
  for (; i < lines.size(); ++i) {
    std::string_view l = clean(lines[i]);
    if (l.empty()) continue;
    if (l.substr(0, 6) == "begin ") {
      framed = true;
      ++i;
      break;
    }
    if (bad != 0) continue;
    if (!is_uu(l)) {
      bad = static_cast<int64_t>(i) + 1;
      continue;
    }
    held += decode(l);
    if (held.size() > Stringl::kUUHoldBytes) break;  // plain lines from here on
  }
  if (!framed) {
    if (held.size() <= Stringl::kUUHoldBytes) {
      v.bytes = held;
      v.error_line = bad;
      v.ok = bad == 0;
      return v;
    }
    v.bytes = held;
    for (++i; i < lines.size(); ++i) {
      std::string_view l = clean(lines[i]);
      if (l.empty()) continue;
      if (!is_uu(l)) {
        v.error_line = static_cast<int64_t>(i) + 1;
        v.ok = false;
        return v;
      }
      v.bytes += decode(l);
    }
    return v;
  }
  for (; i < lines.size(); ++i) {
    std::string_view l = clean(lines[i]);
    if (l.empty()) continue;
    if (l == "end") return v;
    if (!is_uu(l)) {
      v.error_line = static_cast<int64_t>(i) + 1;
      v.ok = false;
      return v;
    }
    v.bytes += decode(l);
  }
  v.ok = false;
  v.unended = true;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = data[0] % 64 + 1;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Verdict whole = Stream(text, text.size() + 1);
  if (!(Stream(text, piece) == whole)) std::abort();
  if (!(Plain(text) == whole)) std::abort();
  return 0;
}
