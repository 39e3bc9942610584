// The plain way of drawing a mark, kept beside the fast one; not part of the library's
// interface.
#ifndef VEK_VEKBASE_INTERNAL_MARK_ENGINES_H_
#define VEK_VEKBASE_INTERNAL_MARK_ENGINES_H_

#include <cstdint>

#include "vek/vekbase/marks.h"

namespace Vekbase::internal {

// The plain one of the two ways behind DrawMarkOnCanvas, for tests and benchmarks. With a one-pixel
// pen and the whole mark inside a bitmap, a geometric mark is set from spans of pixels recorded
// once per mark, pen style and brush style; otherwise it is drawn with the canvas's primitives.
// Both leave the same pixels, pen position and brush.
void DrawWithPrimitives(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y);

}  // namespace Vekbase::internal

#endif  // VEK_VEKBASE_INTERNAL_MARK_ENGINES_H_
