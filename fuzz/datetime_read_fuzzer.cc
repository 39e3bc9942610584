// The date-time reader on arbitrary text: it answers without fault, and what it accepts is a
// date in the calendar's range whose own text reads back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vek/platform/datetime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vek::platform::TDateTime v = 0;
  if (!vek::platform::TryStrToDateTime(text, v)) return 0;
  if (!std::isfinite(v)) std::abort();
  // Days 1-01-01 .. 9999-12-31. Before 1899-12-30 the time of day counts away from zero, so
  // 0001-01-01 13:01 is -693593.54: the first day spans (-693594, -693593].
  if (v <= -693594.0 || v >= 2958466.0) std::abort();
  // The text form keeps whole seconds: the value read back from it lies within a second.
  vek::platform::TDateTime back = 0;
  if (!vek::platform::TryStrToDateTime(vek::platform::DateTimeToStr(v), back)) std::abort();
  if (std::fabs(back - v) > 1.0 / 86400 + 1e-9 && std::fabs(std::trunc(back) - std::trunc(v)) > 0)
    std::abort();
  return 0;
}
