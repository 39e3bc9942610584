// Basic value types shared by every module.
#ifndef VEK_PLATFORM_TYPES_H_
#define VEK_PLATFORM_TYPES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/extended.h"

namespace vek::platform {

// A dynamic array of bytes.
using TBytes = std::vector<uint8_t>;

// Date and time: days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

// The longest short string.
inline constexpr size_t kShortStringMax = 255;

// Cuts `s` to at most `capacity` bytes, as assigning to a short string of that capacity does.
inline std::string ShortStr(std::string_view s, size_t capacity = kShortStringMax) {
  return std::string(s.substr(0, capacity));
}

// Cuts `s` in place to at most `capacity` bytes.
inline void CutToShort(std::string& s, size_t capacity = kShortStringMax) {
  if (s.size() > capacity) s.resize(capacity);
}

}  // namespace vek::platform

#endif  // VEK_PLATFORM_TYPES_H_
