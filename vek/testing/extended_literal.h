// 2.5_x: an Extended written in a test, read from its decimal text by the library's own exact
// conversion, so that a test means the same 80-bit value whether Extended is the hardware's
// long double or the software type (a long double literal is 128 bits on some hosts).
#ifndef VEK_TESTING_EXTENDED_LITERAL_H_
#define VEK_TESTING_EXTENDED_LITERAL_H_

#include "vek/platform/numconv.h"
#include "vek/platform/types.h"

namespace vek::testing {

inline platform::Extended operator""_x(const char* text) {
  platform::Extended v = 0;
  bool out_of_range;
  platform::DecimalToExtended(text, v, out_of_range);
  return v;
}

}  // namespace vek::testing

#endif  // VEK_TESTING_EXTENDED_LITERAL_H_
