// The code-page conversions on strings; the byte conversions are in posix/codepage.cc and
// win32/codepage.cc.
#include "vek/platform/codepage.h"

namespace vek::platform {

std::string AnsiToOem(std::string_view s) {
  std::string out(s.size(), '\0');
  if (!s.empty()) CharToOemBuff(s.data(), out.data(), s.size());
  return out;
}

std::string OemToAnsi(std::string_view s) {
  std::string out(s.size(), '\0');
  if (!s.empty()) OemToCharBuff(s.data(), out.data(), s.size());
  return out;
}

}  // namespace vek::platform
