// The parsers of module Filesys: the wildcard matcher (beside the plain matcher of the tests), the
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
#include "vek/testing/mask_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      size_t cut = in.find('\0');
      if (cut == std::string::npos || in.size() > 1024) return 0;  // the oracle is quadratic
      std::string_view name(in.data(), cut), pattern(in.data() + cut + 1, in.size() - cut - 1);
      if (vek::platform::MatchesMask(name, pattern) != vek::testing::MaskOracle(name, pattern))
        std::abort();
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
