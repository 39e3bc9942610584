// Data-point marks: small symbols, selected by a one-byte code, centred on a point of a canvas.
//
// Codes 0 to 47 are geometric marks about seven pixels across (pixel, plus signs, crosses,
// squares, diamonds, circles, triangles, chevrons and a few special symbols), drawn with the
// canvas's current pen and brush; codes 48 to 255 draw the character of that code in the
// canvas's current font. Eight of the geometric marks (1 to 6, 18 and 25) are set pixel by
// pixel from 7 x 7 patterns on bitmap canvases, whatever the pen, and stroked with the pen on
// the printer's canvas.
#ifndef VEK_VEKBASE_MARKS_H_
#define VEK_VEKBASE_MARKS_H_

#include <cstdint>

#include "vek/platform/canvas.h"

namespace Vekbase {

using vek::platform::TCanvas;

// Draws mark `mark` centred on (x, y) in device pixels (y grows downward).
//
// The pen is never changed. A geometric mark restores the brush colour it found; a "filled"
// mark fills with the pen colour, a "hollow" one draws with a clear brush and leaves the brush
// style solid afterwards, whatever it was before. A character mark measures the character
// (width w, height h) and draws it with its top-left corner at (x - w div 2, y - h div 2),
// touching neither pen nor brush. Parts of a mark outside the canvas are clipped.
void DrawMarkOnCanvas(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y);

// The number of geometric marks (codes 0 … kMarkCount-1).
inline constexpr int kMarkCount = 48;

}  // namespace Vekbase

#endif  // VEK_VEKBASE_MARKS_H_
