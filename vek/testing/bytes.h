// Byte strings that tests of conversions start from.
#ifndef VEK_TESTING_BYTES_H_
#define VEK_TESTING_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace vek::testing {

// The 256 byte values in order, 0 first.
inline std::string AllBytes() {
  std::string s(256, '\0');
  for (int i = 0; i < 256; ++i) s[i] = static_cast<char>(i);
  return s;
}

// `n` bytes of a fixed pseudo-random sequence (the same for the same seed on every host).
inline std::string PatternBytes(size_t n, uint32_t seed = 7) {
  std::string s(n, '\0');
  for (char& c : s) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  return s;
}

}  // namespace vek::testing

#endif  // VEK_TESTING_BYTES_H_
