/*
 * Encodes a path in one pass over its bytes, so a multibyte character yields one escape per byte.
 */
#include "vek/platform/trash.h"

#include <cstring>

namespace vek::platform {

std::string TrashPercentEncode(const std::string& Path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(Path.size());
  for (unsigned char c : Path) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                std::strchr("-_.~!*'()/", c) != nullptr;
    // strchr also matches the terminating NUL, so a zero byte needs its own test to become %00.
    if (keep && c != 0) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace vek::platform
