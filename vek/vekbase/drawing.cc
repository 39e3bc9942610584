/*
 * Draws plain and 3-D frames with pen moves and lines, and copies bitmaps to the printer.
 * DrawFrame first maps the style to four ring colours, then draws the outer ring and the inner
 * one. Where strokes meet or overlap, the end points and the drawing order decide which colour a
 * corner gets.
 */
#include "vek/vekbase/drawing.h"

#include <algorithm>

#include "vek/platform/printer.h"

namespace Vekbase {
namespace {

// v + d, held at the ends of the 32-bit range instead of wrapping round to the other end.
int32_t Offset(int32_t v, int32_t d) {
  // The sum is formed in 64 bits, so INT32_MAX + 1 is 2147483648 before it is clamped back to
  // INT32_MAX.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
}

struct RingColors {
  TColor outer_top_left, outer_bottom_right, inner_top_left, inner_bottom_right;
};

}  // namespace

void DrawRectangle(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  canvas.MoveTo(left, top);
  canvas.LineTo(left, bottom);
  canvas.LineTo(right, bottom);
  canvas.LineTo(right, top);
  // LineTo leaves out its end point, so this closing line is the one that paints (right, top).
  canvas.LineTo(left, top);
}

void DrawFrame(TCanvas& canvas, TFrameStyle style, int32_t left, int32_t top, int32_t right,
               int32_t bottom, TColor highlight, TColor light, TColor shadow, TColor dark_shadow,
               TColor simple) {
  RingColors c;
  switch (style) {
    case fsSimple:
      canvas.Pen().SetColor(simple);
      DrawRectangle(canvas, left, top, right, bottom);
      return;
    case fsLowered:
      c = {shadow, highlight, dark_shadow, light};
      break;
    case fsRaised:
      c = {highlight, dark_shadow, light, shadow};
      break;
    case fsEmbossed:
      c = {highlight, shadow, shadow, highlight};
      break;
    case fsEngraved:
      c = {shadow, highlight, highlight, shadow};
      break;
    default:
      return;  // fsNone and anything beyond fsEngraved
  }
  auto pen = [&canvas](TColor color) { canvas.Pen().SetColor(color); };
  // Outer ring: left and top edges, then right and bottom edges.
  pen(c.outer_top_left);
  canvas.MoveTo(left, bottom);
  canvas.LineTo(left, top);
  // One past the edge because the end point is not painted: with right at 6, the line to 7 paints
  // column 6.
  canvas.LineTo(Offset(right, 1), top);
  // Starts one row down, so the top right corner keeps the top-left colour.
  canvas.MoveTo(right, Offset(top, 1));
  pen(c.outer_bottom_right);
  canvas.LineTo(right, bottom);
  // Runs through column left, repainting the bottom left corner in the bottom-right colour.
  canvas.LineTo(Offset(left, -1), bottom);
  // Inner ring, one pixel inside.
  pen(c.inner_top_left);
  canvas.MoveTo(Offset(left, 1), Offset(bottom, -1));
  canvas.LineTo(Offset(left, 1), Offset(top, 1));
  canvas.LineTo(right, Offset(top, 1));
  // Two rows down, so the inner top right corner keeps the colour of the line just drawn.
  canvas.MoveTo(Offset(right, -1), Offset(top, 2));
  pen(c.inner_bottom_right);
  canvas.LineTo(Offset(right, -1), Offset(bottom, -1));
  // Stops before column left, which belongs to the outer ring.
  canvas.LineTo(left, Offset(bottom, -1));
}

void PrintBitmap(const TBitmap& bitmap, int32_t x, int32_t y) {
  vek::platform::Printer()->Canvas()->Draw(x, y, bitmap);
}

}  // namespace Vekbase
