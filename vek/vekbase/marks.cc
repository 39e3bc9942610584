#include "vek/vekbase/marks.h"

#include <algorithm>
#include <string>

#include "vek/platform/printer.h"

namespace Vekbase {
namespace {

using vek::platform::bsClear;
using vek::platform::bsSolid;
using vek::platform::TColor;
using vek::platform::TPoint;

// 7 x 7 patterns, one byte per row from the top; bit 6 is the leftmost pixel (x - 3), bit 0
// the rightmost (x + 3). Only the codes of the pattern marks have entries.
constexpr uint8_t kPatterns[kMarkCount][7] = {
    {},
    {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00},  // 1 small plus
    {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00},  // 2 medium plus
    {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08},  // 3 large plus
    {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00},  // 4 small diagonal cross
    {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00},  // 5 medium diagonal cross
    {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41},  // 6 large diagonal cross
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 7 … 17
    {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55},  // 18 checkerboard
    {}, {}, {}, {}, {}, {},  // 19 … 24
    {0x63, 0x77, 0x3E, 0x1C, 0x3E, 0x77, 0x63},  // 25 thick diagonal cross
};

enum Shape : uint8_t { kPixel, kPattern, kRect, kEllipse, kPolygon, kLines };
enum Fill : uint8_t { kPlain, kFilled, kHollow };

// Line chains as offsets from the centre: a point count, that many (dx, dy) pairs, and so on;
// a count of 0 ends the list. A chain is a move to its first point and lines to the others.
using Chains = int8_t[28];

struct Mark {
  Shape shape;
  Fill fill;
  // kRect, kEllipse: the box (left, top, right, bottom; right and bottom exclusive).
  // kPolygon: up to four points, `count` of them.
  int8_t count;
  int8_t pts[8];
  Chains lines;  // drawn after the shape (or alone for kLines)
};

// clang-format off
constexpr Mark kMarks[kMarkCount] = {
    /* 0 */ {kPixel, kPlain, 0, {}, {}},
    /* 1 */ {kPattern, kPlain, 0, {}, {}},
    /* 2 */ {kPattern, kPlain, 0, {}, {}},
    /* 3 */ {kPattern, kPlain, 0, {}, {}},
    /* 4 */ {kPattern, kPlain, 0, {}, {}},
    /* 5 */ {kPattern, kPlain, 0, {}, {}},
    /* 6 */ {kPattern, kPlain, 0, {}, {}},
    /* 7 */ {kRect, kFilled, 2, {-1, -1, 2, 2}, {}},
    /* 8 */ {kRect, kFilled, 2, {-2, -2, 3, 3}, {}},
    /* 9 */ {kRect, kFilled, 2, {-3, -3, 4, 4}, {}},
    /* 10 */ {kLines, kPlain, 0, {}, {5, -1, -1, -1, 1, 1, 1, 1, -1, -1, -1, 0}},
    /* 11 */ {kLines, kPlain, 0, {}, {5, -2, -2, -2, 2, 2, 2, 2, -2, -2, -2, 0}},
    /* 12 */ {kLines, kPlain, 0, {}, {5, -3, -3, -3, 3, 3, 3, 3, -3, -3, -3, 0}},
    /* 13 */ {kPolygon, kFilled, 4, {-1, 0, 0, 1, 1, 0, 0, -1}, {}},
    /* 14 */ {kPolygon, kFilled, 4, {-2, 0, 0, 2, 2, 0, 0, -2}, {}},
    /* 15 */ {kPolygon, kFilled, 4, {-3, 0, 0, 3, 3, 0, 0, -3}, {}},
    /* 16 */ {kEllipse, kHollow, 2, {-2, -2, 3, 3}, {}},
    /* 17 */ {kEllipse, kHollow, 2, {-3, -3, 4, 4}, {}},
    /* 18 */ {kPattern, kPlain, 0, {}, {}},
    /* 19 */ {kLines, kPlain, 0, {}, {5, -3, 0, 0, 3, 3, 0, 0, -3, -3, 0, 0}},
    /* 20 */ {kLines, kPlain, 0, {}, {2, 0, 0, -3, 3, 2, 0, 0, 3, 3, 0}},
    /* 21 */ {kLines, kPlain, 0, {}, {2, 0, 0, -4, 4, 2, 0, 0, 4, 4, 0}},
    /* 22 */ {kLines, kPlain, 0, {}, {2, 0, 0, -3, -3, 2, 0, 0, 3, -3, 0}},
    /* 23 */ {kLines, kPlain, 0, {}, {2, 0, 0, -4, -4, 2, 0, 0, 4, -4, 0}},
    /* 24 */ {kEllipse, kFilled, 2, {-3, -3, 4, 4}, {}},
    /* 25 */ {kPattern, kPlain, 0, {}, {}},
    /* 26 */ {kEllipse, kFilled, 2, {-2, -2, 3, 3}, {}},
    /* 27 */ {kEllipse, kHollow, 2, {-2, -2, 2, 2}, {}},
    /* 28 */ {kEllipse, kFilled, 2, {-2, -2, 2, 2}, {}},
    /* 29 */ {kPolygon, kFilled, 3, {-2, 0, 0, 2, 2, 0}, {}},
    /* 30 */ {kPolygon, kFilled, 3, {-3, 0, 0, 3, 3, 0}, {}},
    /* 31 */ {kPolygon, kHollow, 3, {-2, 0, 0, 2, 2, 0}, {}},
    /* 32 */ {kPolygon, kHollow, 3, {-3, 0, 0, 3, 3, 0}, {}},
    /* 33 */ {kPolygon, kHollow, 3, {-4, -3, 0, 4, 4, -3}, {}},
    /* 34 */ {kPolygon, kFilled, 3, {-4, -3, 0, 4, 4, -3}, {}},
    /* 35 */ {kPolygon, kHollow, 3, {-4, 3, 0, -4, 4, 3}, {}},
    /* 36 */ {kPolygon, kFilled, 3, {-4, 3, 0, -4, 4, 3}, {}},
    /* 37 */ {kLines, kPlain, 0, {}, {2, -3, 0, 4, 0, 2, 0, 0, 0, -8, 0}},
    /* 38 */ {kLines, kPlain, 0, {}, {2, -3, -2, 4, -2, 2, -3, 2, 4, 2, 2, 0, -2, 0, 2, 0}},
    /* 39 */ {kEllipse, kHollow, 2, {-3, -3, 4, 4}, {2, -3, 0, 4, 0, 2, 0, -3, 0, 4, 0}},
    /* 40 */ {kPolygon, kHollow, 3, {3, -2, -2, 0, 3, 2}, {}},
    /* 41 */ {kPolygon, kFilled, 3, {3, -2, -2, 0, 3, 2}, {}},
    /* 42 */ {kPolygon, kHollow, 3, {4, -3, -3, 0, 4, 3}, {}},
    /* 43 */ {kPolygon, kFilled, 3, {4, -3, -3, 0, 4, 3}, {}},
    /* 44 */ {kPolygon, kHollow, 3, {-3, -2, 2, 0, -3, 2}, {}},
    /* 45 */ {kPolygon, kFilled, 3, {-3, -2, 2, 0, -3, 2}, {}},
    /* 46 */ {kPolygon, kHollow, 3, {-4, -3, 3, 0, -4, 3}, {}},
    /* 47 */ {kPolygon, kFilled, 3, {-4, -3, 3, 0, -4, 3}, {}},
};

// The strokes of the pattern marks on the printer's canvas (the checkerboard, 18, is a loop;
// the thick cross, 25, has six chains).
constexpr Chains kPrinterLines[7] = {
    {},
    /* 1 */ {2, -2, 0, 2, 0, 2, 0, -2, 0, 2, 0},
    /* 2 */ {2, -3, 0, 3, 0, 2, 0, -3, 0, 3, 0},
    /* 3 */ {2, -4, 0, 4, 0, 2, 0, -4, 0, 4, 0},
    /* 4 */ {2, -2, -2, 2, 2, 2, -2, 2, 2, -2, 0},
    /* 5 */ {2, -3, -3, 3, 3, 2, -3, 3, 3, -3, 0},
    /* 6 */ {2, -4, -4, 4, 4, 2, -4, 4, 4, -4, 0},
};
constexpr int8_t kPrinterThickCross[] = {
    2, -3, -3, 3, 3, 2, -3, -2, 2, 3, 2, -2, -3, 3, 2,
    2, -3, 3, 3, -3, 2, -3, 2, 2, -3, 2, -2, 3, 3, -2, 0};
// clang-format on

// v + d, held at the ends of the 32-bit range instead of wrapping round to the other end.
int32_t Offset(int32_t v, int32_t d) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
}

void DrawChains(TCanvas& canvas, const int8_t* c, size_t size, int32_t x, int32_t y) {
  size_t i = 0;
  while (i < size && c[i] != 0) {
    const int n = c[i++];
    for (int k = 0; k < n && i + 1 < size; ++k, i += 2) {
      if (k == 0) canvas.MoveTo(Offset(x, c[i]), Offset(y, c[i + 1]));
      else canvas.LineTo(Offset(x, c[i]), Offset(y, c[i + 1]));
    }
  }
}

void DrawCharacterMark(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y) {
  const char text[1] = {static_cast<char>(mark)};
  const std::string_view s(text, 1);
  const int32_t w = canvas.TextWidth(s), h = canvas.TextHeight(s);
  canvas.TextOut(Offset(x, -(w / 2)), Offset(y, -(h / 2)), s);
}

void DrawPrinterStrokes(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y) {
  if (mark == 18) {
    for (int i = 1; i <= 7; ++i)
      for (int j = 1; j <= 7; ++j)
        if ((i % 2) == (j % 2)) {
          canvas.MoveTo(Offset(x, i - 4), Offset(y, j - 4));
          canvas.LineTo(Offset(x, i - 4), Offset(y, j - 4));
        }
  } else if (mark == 25) {
    DrawChains(canvas, kPrinterThickCross, sizeof kPrinterThickCross, x, y);
  } else {
    DrawChains(canvas, kPrinterLines[mark], sizeof kPrinterLines[mark], x, y);
  }
}

}  // namespace

void DrawMarkOnCanvas(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y) {
  if (mark >= kMarkCount) {
    DrawCharacterMark(canvas, mark, x, y);
    return;
  }
  const Mark& m = kMarks[mark];
  const TColor brush_color = canvas.Brush().GetColor();
  if (m.fill == kFilled) canvas.Brush().SetColor(canvas.Pen().GetColor());
  if (m.fill == kHollow) canvas.Brush().SetStyle(bsClear);
  auto at = [&](int k) { return TPoint{Offset(x, m.pts[2 * k]), Offset(y, m.pts[2 * k + 1])}; };
  switch (m.shape) {
    case kPixel:
      canvas.SetPixels(x, y, canvas.Pen().GetColor());
      break;
    case kPattern:
      if (&canvas == vek::platform::Printer()->Canvas())
        DrawPrinterStrokes(canvas, mark, x, y);
      else
        canvas.SetPixelRows(Offset(x, -3), Offset(y, -3), kPatterns[mark], 7, 7,
                            canvas.Pen().GetColor());
      break;
    case kRect:
      canvas.Rectangle(at(0).X, at(0).Y, at(1).X, at(1).Y);
      break;
    case kEllipse:
      canvas.Ellipse(at(0).X, at(0).Y, at(1).X, at(1).Y);
      break;
    case kPolygon: {
      const TPoint p[4] = {at(0), at(1), at(2), m.count > 3 ? at(3) : TPoint{}};
      canvas.Polygon(p, m.count);
      break;
    }
    case kLines:
      break;
  }
  DrawChains(canvas, m.lines, sizeof m.lines, x, y);
  if (m.fill == kHollow) canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(brush_color);
}

}  // namespace Vekbase
