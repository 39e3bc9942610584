// The parsers of module Filesys: the wildcard matcher (beside a plain recursive matcher), the
// path-string routines, the parameter accessors of TUnivSaveDialog and the ASC header of a
// stream. The first byte picks the job; the rest is the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vek/filesys/errors.h"
#include "vek/filesys/pathinfo.h"
#include "vek/filesys/savedialog.h"
#include "vek/filesys/textfiles.h"
#include "vek/platform/filesearch.h"
#include "vek/platform/paths.h"
#include "vek/platform/stream.h"
#include "vek/platform/strutil.h"

namespace {

// '*' any run, '?' one character or nothing at the end, the two whole-name forms, a ".*" end
// that also matches names without a dot; written out by recursion.
bool Plain(std::string_view n, std::string_view p) {
  if (p.empty()) return n.empty();
  if (p[0] == '*') return Plain(n, p.substr(1)) || (!n.empty() && Plain(n.substr(1), p));
  if (n.empty()) return p.find_first_not_of("*?") == std::string_view::npos;
  if (p[0] == '?' || vek::platform::LowerAscii(p[0]) == vek::platform::LowerAscii(n[0]))
    return Plain(n.substr(1), p.substr(1));
  return false;
}
bool Oracle(std::string_view n, std::string_view p) {
  if (p == "*" || p == "*.*" || Plain(n, p)) return true;
  return p.size() > 2 && p.substr(p.size() - 2) == ".*" && n.find('.') == std::string_view::npos &&
         Plain(n, p.substr(0, p.size() - 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      size_t cut = in.find('\0');
      if (cut == std::string::npos || in.size() > 64) return 0;  // the oracle is exponential
      std::string_view name(in.data(), cut), pattern(in.data() + cut + 1, in.size() - cut - 1);
      if (vek::platform::MatchesMask(name, pattern) != Oracle(name, pattern)) std::abort();
      break;
    }
    case 1: {
      Filesys::StripExtension(in);
      Filesys::ExtractDrive(in);
      Filesys::IsRootDir(in);
      Filesys::IsDOS83Path(in);
      std::string full = vek::platform::ExpandFileName(in);
      if (!in.empty() && vek::platform::ExpandFileName(full) != full) std::abort();
      vek::platform::NativePath(in);
      break;
    }
    case 2: {
      Filesys::TUnivSaveDialog d(nullptr);
      d.SetParameters(in);
      for (const char* name : {"a", "filter", "x"}) {
        d.ExtractParamAsString(name);
        try {
          double v = d.ExtractParamAsDouble(name);
          if (!(v <= 1.7e308 && v >= -1.7e308)) std::abort();
          d.ExtractParamAsInt(name);
        } catch (const Filesys::EVEKFileSysError&) {
        }
      }
      break;
    }
    default: {
      vek::platform::TStringStream s(in);
      std::string comment;
      int32_t a, b;
      bool f1, f2, f3;
      int32_t code = Filesys::ReadHeaderOfASC(s, comment, a, b, f1, f2, f3);
      if (code != 0 && code != -3) std::abort();
      break;
    }
  }
  return 0;
}
