// What the host files of the font faces share; not part of the library's interface.
#ifndef VEK_PLATFORM_INTERNAL_FONTFACE_HOST_H_
#define VEK_PLATFORM_INTERNAL_FONTFACE_HOST_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "vek/platform/internal/fontface.h"

namespace vek::platform::internal {

// The character height in pixels asked for by a font, and whether it is a cell height.
struct SizeRequest {
  int32_t pixels;
  bool cell;
};
SizeRequest RequestedSize(const TFont& font);

// Sizes beyond this are drawn at this size: glyphs larger than any bitmap gain nothing.
inline constexpr int32_t kMaxPixels = 4096;

// Raises EInvalidGraphic for a font the host does not have.
[[noreturn]] void NotFound(const std::string& name);

// The faces made so far, by font (kept by the host: posix/fontface.cc, win32/fontface.cc).
using FaceCache = std::map<std::string, std::unique_ptr<TFontFace>>;
FaceCache& Cache();
// A new face of the host for a font; raises as AcquireFontFace says.
std::unique_ptr<TFontFace> NewFace(const TFont& font);

}  // namespace vek::platform::internal

#endif  // VEK_PLATFORM_INTERNAL_FONTFACE_HOST_H_
