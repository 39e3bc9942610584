// Canvas drawing helpers: a one-pixel rectangle outline, the framed rectangles of the
// TFrameStyle styles, and a bitmap copied to the printer's page.
#ifndef VEK_VEKBASE_DRAWING_H_
#define VEK_VEKBASE_DRAWING_H_

#include <cstdint>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/graphics.h"
#include "vek/vekbase/types.h"

namespace Vekbase {

using vek::platform::TBitmap;
using vek::platform::TCanvas;
using vek::platform::TColor;

// The outline through the four corners with the canvas's current pen: from (left, top) down
// to (left, bottom), across to (right, bottom), up to (right, top) and back; all four corners
// are painted. The pen is not changed. Left above right (or top above bottom) draws the same
// outline as the two swapped.
void DrawRectangle(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);

// A frame of `style` on the rectangle: fsNone draws nothing; fsSimple sets the pen colour to
// `simple` and draws DrawRectangle; the 3-D styles draw two nested rings (the outer on the
// rectangle, the inner one pixel inside), each ring with a top-left and a bottom-right colour:
//
//   style       outer top-left  outer bottom-right  inner top-left  inner bottom-right
//   fsLowered   shadow          highlight           dark shadow     light
//   fsRaised    highlight       dark shadow         light           shadow
//   fsEmbossed  highlight       shadow              shadow          highlight
//   fsEngraved  shadow          highlight           highlight       shadow
//
// The pen keeps the last colour used. A style beyond fsEngraved draws nothing. Coordinates one
// beyond the 32-bit range stop at its end.
void DrawFrame(TCanvas& canvas, TFrameStyle style, int32_t left, int32_t top, int32_t right,
               int32_t bottom, TColor highlight, TColor light, TColor shadow, TColor dark_shadow,
               TColor simple);

// Copies `bitmap` 1:1 onto the printer's current page with its top-left corner at (x, y) in
// printer pixels: a bitmap 300 pixels wide covers 300 printer dots. Starting and ending the
// print job is the caller's; outside a job the printer's EPrinter passes on.
void PrintBitmap(const TBitmap& bitmap, int32_t x, int32_t y);

}  // namespace Vekbase

#endif  // VEK_VEKBASE_DRAWING_H_
