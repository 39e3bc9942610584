// The decimal-to-Extended reader on arbitrary text: the software reader never fails on what it
// accepts, a value it gives reads back from its own shortest text, and where long double is the
// x87 type it gives the C library's bits and out-of-range verdict for every decimal text.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vek/platform/softextended.h"

using vek::platform::SoftExtended;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  SoftExtended v;
  bool out_of_range = false;
  const bool ok = SoftExtended::FromDecimal(text, v, out_of_range);
  if (!ok) {
    // Only a text that is not a plain decimal number as a whole is refused.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return 0;
  } else if (v.IsFinite() && v.Significand() != 0) {
    SoftExtended back;
    bool r;
    std::string shortest = vek::platform::ShortestDecimal(v.Abs());
    if (!SoftExtended::FromDecimal(shortest, back, r) || back != v.Abs()) std::abort();
  }
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return 0;
  errno = 0;
  char* end = nullptr;
  const long double h = std::strtold(text.c_str(), &end);
  const bool hard_ok = end == text.c_str() + text.size();
  if (hard_ok != ok) std::abort();
  if (!ok) return 0;
  const bool hard_range = errno == ERANGE && (std::isinf(h) || h == 0);
  if (hard_range != out_of_range) std::abort();
  uint64_t m;
  uint16_t se;
  std::memcpy(&m, &h, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&h) + 8, 2);
  if (hard_range && !std::isinf(h)) m = 0, se &= 0x8000;
  if (m != v.Significand() || se != v.SignExponent()) std::abort();
#endif
  return 0;
}
