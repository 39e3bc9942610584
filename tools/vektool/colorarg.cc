/*
 * Turns one command-line word into a colour, trying identifiers first and then a hexadecimal or
 * decimal number that must use up the whole word.
 */
#include "tools/vektool/colorarg.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "tools/vektool/command.h"

namespace vektool {

vek::platform::TColor ParseColorArg(const std::string& text, const std::string& what) {
  vek::platform::TColor c;
  if (vek::platform::IdentToColor(text, c)) return c;
  // strtoll sets errno on overflow but does not clear it on success, so an older value would look
  // like an error.
  errno = 0;
  char* end = nullptr;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  long long v =
      hex ? std::strtoll(text.c_str() + 2, &end, 16) : std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || end == nullptr || *end != '\0' || errno != 0 || (hex && text[2] == '-') ||
      v > 0xFFFFFFFFLL || v < INT32_MIN)
    throw Failure("invalid " + (what.empty() ? std::string() : what + " ") + "colour \"" + text +
                  "\" (decimal, 0x hexadecimal or a name)");
  return static_cast<vek::platform::TColor>(v);
}

}  // namespace vektool
