// Reading colours from the command line.
#ifndef VEKTOOL_COLORARG_H_
#define VEKTOOL_COLORARG_H_

#include <string>

#include "vek/platform/graphics.h"

namespace vektool {

// A colour as decimal or 0x hexadecimal (a negative decimal is its 32-bit two's complement), or
// a colour identifier such as clRed. Raises Failure naming the text, and `what` the colour is
// for when given ("pen"), when it is none of these.
vek::platform::TColor ParseColorArg(const std::string& text, const std::string& what = "");

}  // namespace vektool

#endif  // VEKTOOL_COLORARG_H_
