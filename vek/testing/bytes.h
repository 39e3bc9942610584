// Byte strings that tests of conversions start from.
#ifndef VEK_TESTING_BYTES_H_
#define VEK_TESTING_BYTES_H_

#include <string>

namespace vek::testing {

// The 256 byte values in order, 0 first.
inline std::string AllBytes() {
  std::string s(256, '\0');
  for (int i = 0; i < 256; ++i) s[i] = static_cast<char>(i);
  return s;
}

}  // namespace vek::testing

#endif  // VEK_TESTING_BYTES_H_
