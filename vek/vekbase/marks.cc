#include "vek/vekbase/marks.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "vek/platform/bitmap.h"
#include "vek/platform/printer.h"
#include "vek/vekbase/internal/mark_engines.h"

namespace Vekbase {
namespace {

using vek::platform::bsClear;
using vek::platform::bsSolid;
using vek::platform::psInsideFrame;
using vek::platform::TBrushStyle;
using vek::platform::TColor;
using vek::platform::TPenStyle;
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
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},                                          // 7 … 17
    {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55},  // 18 checkerboard
    {},
    {},
    {},
    {},
    {},
    {},                                          // 19 … 24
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
      if (k == 0)
        canvas.MoveTo(Offset(x, c[i]), Offset(y, c[i + 1]));
      else
        canvas.LineTo(Offset(x, c[i]), Offset(y, c[i + 1]));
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

// A geometric mark as rows of pixels, recorded from one drawing with the primitives, and
// the pen's state afterwards.
struct MarkSpans {
  struct Run {
    int8_t dy, dx;  // offsets of the row and of its first pixel from the centre
    uint8_t len;
  };
  Run runs[32];
  int count = 0;
  int8_t left = 0, top = 0, right = -1, bottom = -1;  // box of the pixels (inclusive)
  bool recorded = false;  // false: the mark is always drawn with the primitives
  bool moves_pen = false;
  TPoint pen_end{};  // from the centre, when the mark moves the pen
  bool sets_style = false;
  int64_t style_end = 0;  // the dash position afterwards, when the mark sets it
};

constexpr int kPenStyles = psInsideFrame + 1;

void DrawMark(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y, bool printer) {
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
      if (printer)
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

// Draws the mark once with a one-pixel pen of the style on a blank scratch bitmap and keeps
// the pixels it set as row runs. Every pixel a geometric mark sets has the pen's colour
// (filled marks fill with it), and a one-pixel pen's figures are whole-pixel arithmetic
// relative to their points, so the runs hold wherever the mark stands.
MarkSpans Record(uint8_t mark, TPenStyle style, TBrushStyle brush) {
  constexpr int kSide = 32, kCentre = 16;
  constexpr int64_t kUntouched = int64_t{1} << 40;
  vek::platform::TBitmap scratch(kSide, kSide);
  TCanvas& c = *scratch.Canvas();
  c.Pen().SetColor(vek::platform::clBlack);
  c.Pen().SetStyle(style);
  c.Brush().SetStyle(brush);
  c.SetPenState({-1000, -1000}, kUntouched);
  DrawMark(c, mark, kCentre, kCentre, false);
  MarkSpans s;
  s.recorded = true;
  const uint32_t white = vek::platform::PixelOf(vek::platform::clWhite);
  for (int y = 0; y < kSide; ++y) {
    const uint32_t* row = scratch.ScanLine(y);
    for (int x = 0; x < kSide;) {
      if (row[x] == white) {
        ++x;
        continue;
      }
      if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1 || s.count == 32) {
        return MarkSpans{};  // larger than the scratch: keep to the primitives
      }
      int end = x;
      while (end < kSide && row[end] != white) ++end;
      s.runs[s.count++] = {static_cast<int8_t>(y - kCentre), static_cast<int8_t>(x - kCentre),
                           static_cast<uint8_t>(end - x)};
      if (s.right < s.left) {
        s.left = s.right = static_cast<int8_t>(x - kCentre);
        s.top = s.bottom = static_cast<int8_t>(y - kCentre);
      }
      s.left = std::min<int8_t>(s.left, static_cast<int8_t>(x - kCentre));
      s.right = std::max<int8_t>(s.right, static_cast<int8_t>(end - 1 - kCentre));
      s.top = std::min<int8_t>(s.top, static_cast<int8_t>(y - kCentre));
      s.bottom = std::max<int8_t>(s.bottom, static_cast<int8_t>(y - kCentre));
      x = end;
    }
  }
  const TPoint pen = c.GetPenPos();
  if (pen.X != -1000 || pen.Y != -1000) {
    s.moves_pen = true;
    s.pen_end = {pen.X - kCentre, pen.Y - kCentre};
  }
  if (c.GetStylePos() != kUntouched) {
    s.sets_style = true;
    s.style_end = c.GetStylePos();
  }
  return s;
}

// The runs of every geometric mark for every pen style and brush style, made on first use.
const MarkSpans& SpansOf(uint8_t mark, TPenStyle style, TBrushStyle brush) {
  using Table = std::array<std::array<std::array<MarkSpans, kMarkCount>, 2>, kPenStyles>;
  static const std::unique_ptr<Table> table = [] {
    auto t = std::make_unique<Table>();
    for (int p = 0; p < kPenStyles; ++p)
      for (int b = 0; b < 2; ++b)
        for (int k = 0; k < kMarkCount; ++k)
          (*t)[p][b][k] = Record(static_cast<uint8_t>(k), static_cast<TPenStyle>(p),
                                 static_cast<TBrushStyle>(b));
    return t;
  }();
  return (*table)[style][brush][mark];
}

// Sets the mark from its runs when it lies wholly inside the bitmap; false when it must be
// drawn with the primitives.
bool SetFromSpans(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y) {
  if (canvas.Pen().GetWidth() != 1) return false;
  const TPenStyle style = canvas.Pen().GetStyle();
  const TBrushStyle brush = canvas.Brush().GetStyle();
  if (style >= kPenStyles || brush > bsClear) return false;
  vek::platform::TBitmap* target = canvas.Target();
  if (target == nullptr) return false;
  const MarkSpans& s = SpansOf(mark, style, brush);
  if (!s.recorded) return false;
  if (int64_t{x} + s.left < 0 || int64_t{x} + s.right >= target->Width() ||
      int64_t{y} + s.top < 0 || int64_t{y} + s.bottom >= target->Height())
    return false;
  if (kMarks[mark].shape == kPattern && &canvas == vek::platform::Printer()->Canvas()) return false;
  const uint32_t px = vek::platform::PixelOf(vek::platform::ColorToRGB(canvas.Pen().GetColor()));
  for (int i = 0; i < s.count; ++i) {
    const MarkSpans::Run r = s.runs[i];
    uint32_t* at = target->ScanLine(y + r.dy) + x + r.dx;
    std::fill(at, at + r.len, px);
  }
  if (s.moves_pen || s.sets_style) {
    const TPoint pen = s.moves_pen ? TPoint{x + s.pen_end.X, y + s.pen_end.Y} : canvas.GetPenPos();
    canvas.SetPenState(pen, s.sets_style ? s.style_end : canvas.GetStylePos());
  }
  if (kMarks[mark].fill == kHollow) canvas.Brush().SetStyle(bsSolid);
  return true;
}

}  // namespace

namespace internal {
void DrawWithPrimitives(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y) {
  if (mark >= kMarkCount) {
    DrawCharacterMark(canvas, mark, x, y);
    return;
  }
  const bool printer =
      kMarks[mark].shape == kPattern && &canvas == vek::platform::Printer()->Canvas();
  DrawMark(canvas, mark, x, y, printer);
}
}  // namespace internal

void DrawMarkOnCanvas(TCanvas& canvas, uint8_t mark, int32_t x, int32_t y) {
  if (mark < kMarkCount && SetFromSpans(canvas, mark, x, y)) return;
  internal::DrawWithPrimitives(canvas, mark, x, y);
}

}  // namespace Vekbase
