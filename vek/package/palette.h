// The palette images of the registered components: one 24 x 24 picture per class, named after
// the class in capitals ("TGREP", "TUNIVSAVEDIALOG", "TRLENCODER", "TBITFLD", "TFIFO",
// "TASSOCARRAY"). The pictures are drawn by the library itself on request.
#ifndef VEK_PACKAGE_PALETTE_H_
#define VEK_PACKAGE_PALETTE_H_

#include <string>
#include <vector>

#include "vek/platform/bitmap.h"

namespace vek::package {

inline constexpr int kPaletteImageSize = 24;

// The resource names, in the order the classes are registered.
const std::vector<std::string>& PaletteImageNames();

// Draws the palette image of resource `name` (compared without regard to case) into `bitmap`,
// which becomes 24 x 24; false, with the bitmap untouched, for a name that is not one of them.
bool LoadPaletteImage(const std::string& name, vek::platform::TBitmap& bitmap);

}  // namespace vek::package

#endif  // VEK_PACKAGE_PALETTE_H_
