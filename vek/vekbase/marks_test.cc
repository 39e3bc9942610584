/*
 * Checks mark drawing by painting on small white bitmaps, collecting the non-white pixels as
 * coordinate sets and comparing them with sets built separately from row patterns or chains of
 * offsets, or with bounding boxes. Later tests compare two canvases instead: a small one with a
 * larger one, or the public entry point with internal::DrawWithPrimitives. The printer test draws
 * between BeginDoc and EndDoc on one shared page, reading first the live page bitmap and then the
 * rendered PDF.
 */
#include "vek/vekbase/marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vek/platform/bitmap.h"
#include "vek/platform/printer.h"
#include "vek/testing/pdf_printer.h"
#include "vek/vekbase/internal/mark_engines.h"

namespace {

using namespace vek::platform;
using Vekbase::DrawMarkOnCanvas;
using Pixels = std::set<std::pair<int, int>>;

// The two colours differ from each other and from white, so a pixel's colour tells whether the pen
// or the untouched brush painted it.
constexpr TColor kPen = clNavy, kBrush = clYellow;

// A white bitmap with the test's pen and brush.
struct Board {
  // A mark centred at (10, 10) has ten pixels free on every side of the default board, while the
  // farthest offset expected in these tests is 7, the stem of code 37.
  explicit Board(int w = 21, int h = 21) : bmp(w, h), c(*bmp.Canvas()) {
    c.Pen().SetColor(kPen);
    c.Brush().SetColor(kBrush);
  }
  // The pixels that are not white; all must be in the pen colour.
  Pixels Painted() {
    Pixels p;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) {
        TColor px = c.GetPixels(x, y);
        if (px == clWhite) continue;
        // A wrong colour is reported but the pixel still counts as painted, so the comparison of
        // shapes goes on.
        EXPECT_EQ(px, kPen) << "at " << x << "," << y;
        p.insert({x, y});
      }
    return p;
  }
  // Must stay declared before c, which is bound to this bitmap's canvas during construction.
  TBitmap bmp;
  TCanvas& c;
};

// The seven row bytes of the pattern marks, top row first; bit 6 is x - 3.
const std::pair<int, std::array<uint8_t, 7>> kPatterns[] = {
    {1, {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00}},
    {2, {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00}},
    {3, {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08}},
    {4, {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00}},
    {5, {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00}},
    {6, {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}},
    {18, {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55}},
    {25, {0x63, 0x77, 0x3E, 0x1C, 0x3E, 0x77, 0x63}},
};

// Row 4 and bit 3 fall on (x, y). For code 1 the fourth row is 0x1C, bits 2, 3 and 4, which gives
// x + 1, x and x - 1 on row y.
Pixels FromPattern(const std::array<uint8_t, 7>& rows, int x, int y) {
  Pixels p;
  for (int r = 1; r <= 7; ++r)
    for (int b = 0; b <= 6; ++b)
      if ((rows[r - 1] >> b) & 1) p.insert({x + 3 - b, y - 4 + r});
  return p;
}

// Lines of the marks that are horizontal, vertical or diagonal: chains of offsets, each line
// leaving out its end point.
using Chain = std::vector<std::pair<int, int>>;
// Each segment must be horizontal, vertical or at 45 degrees, because both coordinates advance by
// their sign until they meet the end together. From (0, 0) to (2, 1) the walk would go (1, 1), (2,
// 2) and never stop. A zero-length segment adds nothing.
Pixels FromChains(const std::vector<Chain>& chains, int x, int y) {
  Pixels p;
  for (const Chain& ch : chains)
    for (size_t i = 0; i + 1 < ch.size(); ++i) {
      auto [x0, y0] = ch[i];
      auto [x1, y1] = ch[i + 1];
      const int sx = (x1 > x0) - (x1 < x0), sy = (y1 > y0) - (y1 < y0);
      for (int px = x0, py = y0; px != x1 || py != y1; px += sx, py += sy)
        p.insert({x + px, y + py});
    }
  return p;
}

TEST(Marks, PatternMarksSetTheirPatternPixelByPixelWhateverThePen) {
  for (const auto& [code, rows] : kPatterns) {
    for (int width : {1, 5}) {
      Board b;
      // Strokes would change with a wide or dotted pen, so equality for both widths shows that the
      // pattern is set independently of it.
      b.c.Pen().SetWidth(width);
      b.c.Pen().SetStyle(psDot);
      DrawMarkOnCanvas(b.c, static_cast<uint8_t>(code), 10, 9);
      EXPECT_EQ(b.Painted(), FromPattern(rows, 10, 9)) << "code " << code << " width " << width;
    }
  }
  Board three, checker;
  DrawMarkOnCanvas(three.c, 3, 10, 10);
  // Seven pixels across and seven down share the centre: 7 + 7 - 1 = 13.
  EXPECT_EQ(three.Painted().size(), 13u);
  DrawMarkOnCanvas(checker.c, 18, 10, 10);
  // The checker keeps the cells whose offsets have an even sum: 4 x 4 with both odd and 3 x 3 with
  // both even, 25 in all. A negative odd sum gives remainder -1, which the test against 0 still
  // rejects.
  Pixels even;
  for (int dx = -3; dx <= 3; ++dx)
    for (int dy = -3; dy <= 3; ++dy)
      if ((dx + dy) % 2 == 0) even.insert({10 + dx, 10 + dy});
  EXPECT_EQ(checker.Painted(), even);
  EXPECT_EQ(even.size(), 25u);
}

TEST(Marks, LineMarks) {
  // End points stand one step past the last painted pixel: in code 20 the arm towards (-3, 3)
  // paints (0, 0), (-1, 1) and (-2, 2). The squares and the diamond return to their first point,
  // so no corner is lost.
  const std::pair<int, std::vector<Chain>> cases[] = {
      {10, {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}}}},
      {11, {{{-2, -2}, {-2, 2}, {2, 2}, {2, -2}, {-2, -2}}}},
      {12, {{{-3, -3}, {-3, 3}, {3, 3}, {3, -3}, {-3, -3}}}},
      {19, {{{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}}}},
      {20, {{{0, 0}, {-3, 3}}, {{0, 0}, {3, 3}}}},
      {21, {{{0, 0}, {-4, 4}}, {{0, 0}, {4, 4}}}},
      {22, {{{0, 0}, {-3, -3}}, {{0, 0}, {3, -3}}}},
      {23, {{{0, 0}, {-4, -4}}, {{0, 0}, {4, -4}}}},
      {37, {{{-3, 0}, {4, 0}}, {{0, 0}, {0, -8}}}},
      {38, {{{-3, -2}, {4, -2}}, {{-3, 2}, {4, 2}}, {{0, -2}, {0, 2}}}},
  };
  for (const auto& [code, chains] : cases) {
    Board b;
    DrawMarkOnCanvas(b.c, static_cast<uint8_t>(code), 10, 10);
    EXPECT_EQ(b.Painted(), FromChains(chains, 10, 10)) << "code " << code;
  }
  Board b;  // 37 is not symmetric: the base ends at x + 3, the stem rises to y - 7
  DrawMarkOnCanvas(b.c, 37, 10, 10);
  EXPECT_TRUE(b.Painted().count({13, 10}));
  EXPECT_FALSE(b.Painted().count({14, 10}));
  EXPECT_TRUE(b.Painted().count({10, 3}));
}

TEST(Marks, PixelAndSquares) {
  Board dot;
  // Unequal coordinates, so that swapping x and y would be noticed.
  DrawMarkOnCanvas(dot.c, 0, 4, 5);
  EXPECT_EQ(dot.Painted(), Pixels({{4, 5}}));
  // A half width of 1, 2 or 3 gives a solid block of side 3, 5 or 7.
  for (auto [code, half] : {std::pair{7, 1}, {8, 2}, {9, 3}}) {
    Board b;
    DrawMarkOnCanvas(b.c, static_cast<uint8_t>(code), 10, 10);
    Pixels block;
    for (int dx = -half; dx <= half; ++dx)
      for (int dy = -half; dy <= half; ++dy) block.insert({10 + dx, 10 + dy});
    EXPECT_EQ(b.Painted(), block) << "code " << code;
    EXPECT_EQ(b.c.Brush().GetColor(), kBrush);
  }
}

struct Box {
  int l, t, r, b;  // inclusive pixel bounds, as offsets
};

// Offsets are taken from (10, 10), so the mark must have been drawn there. An empty set returns
// the inverted starting box, which matches no expected box, and a mark that paints nothing
// therefore fails.
Box Bounds(const Pixels& p) {
  Box k{99, 99, -99, -99};
  for (auto [x, y] : p) {
    k.l = std::min(k.l, x - 10);
    k.t = std::min(k.t, y - 10);
    k.r = std::max(k.r, x - 10);
    k.b = std::max(k.b, y - 10);
  }
  return k;
}

TEST(Marks, CirclesAndPolygonsFillTheirBoxesAndHollowOnesLeaveTheMiddle) {
  // Only the bounding box and one probe pixel are compared, not the exact outline. The probe moves
  // where the box is not centred: code 29 covers rows 0 to 2, so (0, 1) is inside while (0, 0) is
  // on its top row.
  struct Case {
    int code;
    Box box;      // from the mark's box or vertices
    bool filled;  // whether the centre pixel (at `inside`) is painted
    int ix, iy;   // a pixel well inside the figure
  } cases[] = {
      {16, {-2, -2, 2, 2}, false, 0, 0},   {17, {-3, -3, 3, 3}, false, 0, 0},
      {24, {-3, -3, 3, 3}, true, 0, 0},    {26, {-2, -2, 2, 2}, true, 0, 0},
      {27, {-2, -2, 1, 1}, false, -1, -1}, {28, {-2, -2, 1, 1}, true, -1, -1},
      {13, {-1, -1, 1, 1}, true, 0, 0},    {14, {-2, -2, 2, 2}, true, 0, 0},
      {15, {-3, -3, 3, 3}, true, 1, 0},    {29, {-2, 0, 2, 2}, true, 0, 1},
      {30, {-3, 0, 3, 3}, true, 0, 1},     {31, {-2, 0, 2, 2}, false, 0, 1},
      {32, {-3, 0, 3, 3}, false, 0, 1},    {33, {-4, -3, 4, 4}, false, 0, 0},
      {34, {-4, -3, 4, 4}, true, 0, 0},    {35, {-4, -4, 4, 3}, false, 0, 0},
      {36, {-4, -4, 4, 3}, true, 0, 0},    {40, {-2, -2, 3, 2}, false, 1, 0},
      {41, {-2, -2, 3, 2}, true, 1, 0},    {42, {-3, -3, 4, 3}, false, 1, 0},
      {43, {-3, -3, 4, 3}, true, 1, 0},    {44, {-3, -2, 2, 2}, false, -1, 0},
      {45, {-3, -2, 2, 2}, true, -1, 0},   {46, {-4, -3, 3, 3}, false, -1, 0},
      {47, {-4, -3, 3, 3}, true, -1, 0},   {39, {-3, -3, 3, 3}, true, 0, 0},
  };
  for (const Case& k : cases) {
    Board b;
    DrawMarkOnCanvas(b.c, static_cast<uint8_t>(k.code), 10, 10);
    const Pixels p = b.Painted();
    Box got = Bounds(p);
    EXPECT_EQ(std::tie(got.l, got.t, got.r, got.b), std::tie(k.box.l, k.box.t, k.box.r, k.box.b))
        << "code " << k.code;
    EXPECT_EQ(p.count({10 + k.ix, 10 + k.iy}) == 1, k.filled) << "code " << k.code;
  }
}

TEST(Marks, BrushIsRestoredAndHollowMarksLeaveItSolid) {
  // Codes that leave the brush solid whatever it was. Code 39 belongs here although the previous
  // test finds its centre painted.
  std::set<int> hollow = {16, 17, 27, 31, 32, 33, 35, 39, 40, 42, 44, 46};
  for (int code = 0; code < Vekbase::kMarkCount; ++code) {
    // Only the run starting from bsClear can tell the two groups apart; from bsSolid both end up
    // solid.
    for (TBrushStyle before : {bsSolid, bsClear}) {
      Board b;
      b.c.Brush().SetStyle(before);
      b.c.Pen().SetWidth(2);
      b.c.Pen().SetStyle(psDash);
      DrawMarkOnCanvas(b.c, static_cast<uint8_t>(code), 10, 10);
      EXPECT_EQ(b.c.Brush().GetColor(), kBrush) << code;
      EXPECT_EQ(b.c.Brush().GetStyle(), hollow.count(code) ? bsSolid : before) << code;
      EXPECT_EQ(b.c.Pen().GetColor(), kPen);
      EXPECT_EQ(b.c.Pen().GetWidth(), 2);
      EXPECT_EQ(b.c.Pen().GetStyle(), psDash);
    }
  }
  // A filled mark fills with the pen colour even though the brush is yellow, and keeps the
  // caller's brush style: with a clear brush only the outline is drawn.
  Board b;
  DrawMarkOnCanvas(b.c, 9, 10, 10);
  EXPECT_EQ(b.c.GetPixels(10, 10), kPen);
  Board clear;
  clear.c.Brush().SetStyle(bsClear);
  DrawMarkOnCanvas(clear.c, 9, 10, 10);
  EXPECT_EQ(clear.c.GetPixels(10, 10), clWhite);
  EXPECT_EQ(clear.c.GetPixels(7, 7), kPen);
}

TEST(Marks, CharacterMarksAreTheCharacterCentred) {
  // 48 is the first character code, and 0x80 and 255 lie in the upper half, where a signed char is
  // negative.
  for (int code : {48, 65, 0x80, 255}) {
    Board mark(40, 40), text(40, 40);
    for (Board* b : {&mark, &text}) {
      b->c.Font().SetHeight(-20);
      b->c.Font().SetColor(clBlack);
      b->c.Brush().SetStyle(bsClear);
    }
    DrawMarkOnCanvas(mark.c, static_cast<uint8_t>(code), 20, 21);
    const std::string s(1, static_cast<char>(code));
    const int w = text.c.TextWidth(s), h = text.c.TextHeight(s);
    text.c.TextOut(20 - w / 2, 21 - h / 2, s);
    EXPECT_TRUE(mark.bmp.SamePixels(text.bmp)) << code;
    // Guards against an empty success: two boards on which nothing was drawn would also be equal.
    EXPECT_FALSE(mark.bmp.SamePixels(TBitmap(40, 40))) << code;
    EXPECT_EQ(mark.c.Brush().GetStyle(), bsClear);
    EXPECT_EQ(mark.c.Brush().GetColor(), kBrush);
  }
}

TEST(Marks, MarksAtTheEdgesAreClippedAsIfDrawnOnALargerCanvas) {
  for (int code = 0; code < Vekbase::kMarkCount; ++code)
    for (auto [x, y] : {std::pair{0, 0}, {-3, 5}, {11, 11}, {13, -4}, {6, 14}}) {
      Board small(12, 12), large(40, 40);
      DrawMarkOnCanvas(small.c, static_cast<uint8_t>(code), x, y);
      // The small canvas corresponds to columns and rows 14 to 25 of the large one. Centres there
      // run from 11 to 28, so even offsets of -7 or +4 stay within 0 to 39 and the reference is
      // never clipped.
      DrawMarkOnCanvas(large.c, static_cast<uint8_t>(code), x + 14, y + 14);
      for (int py = 0; py < 12; ++py)
        for (int px = 0; px < 12; ++px)
          ASSERT_EQ(small.c.GetPixels(px, py), large.c.GetPixels(px + 14, py + 14))
              << "code " << code << " at " << x << "," << y << " pixel " << px << "," << py;
    }
  // At these limits an offset such as x + 3 or y - 7 may not fit in int32_t. The mark has to stay
  // outside the bitmap instead of wrapping round into it, also when just one coordinate is
  // extreme.
  for (int code : {0, 3, 9, 17, 25, 37, 47, 65})
    for (auto [x, y] : {std::pair{INT32_MIN, INT32_MIN},
                        {INT32_MAX, INT32_MAX},
                        {INT32_MAX, 5},
                        {5, INT32_MIN}}) {
      Board b(8, 8);
      DrawMarkOnCanvas(b.c, static_cast<uint8_t>(code), x, y);
      EXPECT_TRUE(b.Painted().empty()) << code;
    }
}

// The printer's page as it stands, as a set of painted pixels.
Pixels PagePainted(const TBitmap& page, int l, int t, int r, int b) {
  // Covers columns l to r - 1 and rows t to b - 1 and keeps page coordinates, so several marks can
  // share a page as long as each has its own window.
  Pixels p;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x)
      if (page.ScanLine(y)[x] != PixelOf(clWhite)) p.insert({x, y});
  return p;
}

TEST(Marks, SpansLeaveWhatThePrimitivesLeave) {
  // Every geometric mark with every pen style, both brush styles and two pen widths, inside
  // the bitmap (set from spans), against its edges and a corner (drawn), on a background of
  // dots: the same pixels, and afterwards the same pen position, dash position and brush.
  const std::pair<int, int> points[] = {{20, 20}, {3, 20}, {20, 36}, {0, 0}, {-2, 39}};
  for (int code = 0; code < Vekbase::kMarkCount; ++code)
    for (int style = psSolid; style <= psInsideFrame; ++style)
      for (TBrushStyle brush : {bsSolid, bsClear})
        for (int width : {1, 2})
          for (auto [x, y] : points) {
            Board fast(40, 40), plain(40, 40);
            for (Board* b : {&fast, &plain}) {
              for (int r = 0; r < 40; r += 3) b->c.SetPixels(r, r / 2, clRed);
              b->c.Pen().SetStyle(static_cast<TPenStyle>(style));
              b->c.Pen().SetWidth(width);
              b->c.Brush().SetStyle(brush);
              // A known pen position and a dash already begun make it visible below if one path
              // moves the pen or advances the dash differently from the other.
              b->c.MoveTo(5, 7);
              b->c.LineTo(9, 7);  // the dash position stands at 4
            }
            const uint8_t mark = static_cast<uint8_t>(code);
            DrawMarkOnCanvas(fast.c, mark, x, y);
            Vekbase::internal::DrawWithPrimitives(plain.c, mark, x, y);
            const std::string where = std::to_string(code) + " style " + std::to_string(style) +
                                      " brush " + std::to_string(brush) + " width " +
                                      std::to_string(width) + " at " + std::to_string(x) + "," +
                                      std::to_string(y);
            // ASSERT stops at the first difference, and `where` names the combination, which
            // matters with this many nested cases.
            ASSERT_TRUE(fast.bmp.SamePixels(plain.bmp)) << where;
            ASSERT_EQ(fast.c.GetPenPos().X, plain.c.GetPenPos().X) << where;
            ASSERT_EQ(fast.c.GetPenPos().Y, plain.c.GetPenPos().Y) << where;
            ASSERT_EQ(fast.c.GetStylePos(), plain.c.GetStylePos()) << where;
            ASSERT_EQ(fast.c.Brush().GetColor(), plain.c.Brush().GetColor()) << where;
            ASSERT_EQ(fast.c.Brush().GetStyle(), plain.c.Brush().GetStyle()) << where;
          }
}

TEST(Marks, OnThePrinterPatternMarksAreStrokedWithThePen) {
#ifdef _WIN32
  GTEST_SKIP() << "the pages are read back from the PDF file of the POSIX printer; Windows "
                  "prints through GDI to a printer, and Wine has none";
#endif
  TPrinter* p = Printer();
  vek::testing::PdfPrinter pdf(*p, 100, 30, 20);
  p->BeginDoc();
  TCanvas& c = *p->Canvas();
  // A reference to the bitmap being drawn on, so every mark can be inspected as soon as it is
  // drawn.
  const TBitmap& page = *c.Target();
  c.Pen().SetColor(clBlack);

  // The strokes cover offsets -2 to 1 both ways, 4 + 4 - 1 = 7 pixels, where the bitmap pattern of
  // code 1 has 5.
  DrawMarkOnCanvas(c, 1, 10, 10);  // two strokes, each without its end point
  EXPECT_EQ(PagePainted(page, 0, 0, 20, 20),
            FromChains({{{-2, 0}, {2, 0}}, {{0, -2}, {0, 2}}}, 10, 10));
  DrawMarkOnCanvas(c, 6, 30, 10);
  EXPECT_EQ(PagePainted(page, 20, 0, 40, 20),
            FromChains({{{-4, -4}, {4, 4}}, {{-4, 4}, {4, -4}}}, 30, 10));
  DrawMarkOnCanvas(c, 25, 50, 10);
  EXPECT_EQ(PagePainted(page, 40, 0, 60, 20), FromChains({{{-3, -3}, {3, 3}},
                                                          {{-3, -2}, {2, 3}},
                                                          {{-2, -3}, {3, 2}},
                                                          {{-3, 3}, {3, -3}},
                                                          {{-3, 2}, {2, -3}},
                                                          {{-2, 3}, {3, -2}}},
                                                         50, 10));
  DrawMarkOnCanvas(c, 18, 70, 10);  // 25 zero-length lines: nothing with a one-pixel pen
  EXPECT_TRUE(PagePainted(page, 60, 0, 80, 20).empty());
  c.Pen().SetWidth(3);  // ... and 25 dots with a wide one
  DrawMarkOnCanvas(c, 18, 10, 50);
  const Pixels dots = PagePainted(page, 0, 40, 20, 60);
  // All 49 positions are tested, not just the 25 dots: each cell between them adjoins a dot, and a
  // three-pixel dot reaches over it.
  for (int i = 1; i <= 7; ++i)
    for (int j = 1; j <= 7; ++j)
      EXPECT_EQ(dots.count({10 + i - 4, 50 + j - 4}), 1u) << i << "," << j;
  DrawMarkOnCanvas(c, 3, 30, 50);  // the wide pen strokes the large plus
  // Offset (4, 1) lies outside the 7 x 7 pattern, so only a wide stroke can have painted it.
  EXPECT_EQ(PagePainted(page, 20, 40, 40, 60).count({34, 51}), 1u);

  // The page goes to the PDF; read back four times finer it has the same strokes.
  TBitmap expected;
  // Copied before EndDoc, because `page` refers to the printer's own bitmap.
  expected.Assign(&page);
  p->EndDoc();
  TBitmap fine;
  pdf.Render(1, 4, fine);
  ASSERT_GE(fine.Width(), 4 * expected.Width());
  int differ = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x) {
      // Samples the middle of each 4 x 4 block, away from its edges. One colour component is
      // enough, since the page is black on white.
      const bool dark = (fine.ScanLine(4 * y + 2)[4 * x + 2] & 0xFF) < 0x80;
      differ += dark != (expected.ScanLine(y)[x] == 0);
    }
  EXPECT_EQ(differ, 0);
}

}  // namespace
