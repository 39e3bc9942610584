/*
 * Draws lines, figures, text and bitmap copies on small in-memory bitmaps and checks the pixels
 * that result. Where a figure is small enough, Art turns the bitmap into text, which is compared
 * with a picture built by Rows. Elsewhere single pixels are read back, or the canvas's clipped
 * lines are matched against PlainLine, which walks the full line. Each Board owns its bitmap, so
 * pen, brush, font and pixels never carry over from one to another; the system colour table lies
 * outside the boards and is restored by the test that changes it.
 */
#include "vek/platform/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <set>
#include <string>

#include "vek/platform/bitmap.h"
#include "vek/platform/exception.h"
#include "vek/platform/internal/fontface.h"

namespace {

using namespace vek::platform;

// The pixels of a rectangle of the bitmap as text, one character per pixel: '.' white,
// '#' black, 'o' red, 'b' blue, '?' anything else.
std::string Art(const TBitmap& bmp, int l, int t, int r, int b) {
  static const std::map<TColor, char> names = {
      {clWhite, '.'}, {clBlack, '#'}, {clRed, 'o'}, {clBlue, 'b'}};
  std::string out;
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      // A coordinate outside the bitmap reads as 0xFFFFFFFF, which has no entry in the map and so
      // shows as '?'.
      auto it = names.find(bmp.Canvas()->GetPixels(x, y));
      out += it == names.end() ? '?' : it->second;
    }
    // Every row ends in a line break, the last one too, just as in Rows; the two strings could not
    // be equal otherwise.
    out += '\n';
  }
  return out;
}
std::string Art(const TBitmap& bmp) { return Art(bmp, 0, 0, bmp.Width(), bmp.Height()); }

// Rows joined with line breaks, for readable expectations.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) (s += r) += '\n';
  return s;
}

// A small white bitmap with a black pen and a red brush.
struct Board {
  explicit Board(int w = 9, int h = 9) : bmp(w, h), c(*bmp.Canvas()) {
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clRed);
  }
  // Must stay declared before c: members are initialised in declaration order, and c is bound to
  // the canvas of this bitmap.
  TBitmap bmp;
  TCanvas& c;
};

TEST(Canvas, LineToLeavesOutTheEndPointAndMovesThere) {
  struct Case {
    int x0, y0, x1, y1;
    std::string art;
  } cases[] = {
      {1, 1, 5, 1, Rows({"......", ".####.", "......", "......"})},
      {5, 2, 1, 2, Rows({"......", "......", "..####", "......"})},
      {1, 0, 1, 3, Rows({".#....", ".#....", ".#....", "......"})},
      {0, 0, 3, 3, Rows({"#.....", ".#....", "..#...", "......"})},
      {5, 0, 2, 3, Rows({".....#", "....#.", "...#..", "......"})},
      {0, 0, 5, 2, Rows({"##....", "..##..", "....#.", "......"})},  // nearest row
      {2, 2, 2, 2, Rows({"......", "......", "......", "......"})},  // zero length: nothing
  };
  for (const Case& k : cases) {
    Board b(6, 4);
    b.c.MoveTo(k.x0, k.y0);
    b.c.LineTo(k.x1, k.y1);
    EXPECT_EQ(Art(b.bmp), k.art) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
    EXPECT_EQ(b.c.GetPenPos(), Point(k.x1, k.y1));
  }
}

// The plain algorithm: every step of the line, each pixel checked against the bitmap.
void PlainLine(TBitmap& bmp, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  // The arithmetic is in 64 bits, so neither the differences nor the product i * minor below can
  // overflow for the coordinates used here.
  int64_t dx = x1 - x0, dy = y1 - y0, n = std::max(std::llabs(dx), std::llabs(dy));
  bool xmajor = std::llabs(dx) >= std::llabs(dy);
  int64_t major = n, minor = xmajor ? std::llabs(dy) : std::llabs(dx);
  // For a line of zero length n is 0 and the loop does not run, which also keeps the division by
  // major from dividing by zero. Stopping before n leaves out the end point.
  for (int64_t i = 0; i < n; ++i) {
    // Rounds i * minor / major to the nearest whole step, a tie going away from the start. From
    // (0,0) to (5,2) major is 5 and minor 2, so k runs (0+2)/5=0, 4/5=0, 6/5=1, 8/5=1, 10/5=2, the
    // "nearest row" picture above. The sign is applied afterwards, so lines in opposite directions
    // from one start are mirror images.
    int64_t k = (i * minor + major / 2) / major;
    int64_t x = xmajor ? x0 + (dx < 0 ? -i : i) : x0 + (dx < 0 ? -k : k);
    int64_t y = xmajor ? y0 + (dy < 0 ? -k : k) : y0 + (dy < 0 ? -i : i);
    if (x >= 0 && y >= 0 && x < bmp.Width() && y < bmp.Height()) bmp.ScanLine(int32_t(y))[x] = 0;
  }
}

TEST(Canvas, ClippedLinesMatchThePlainAlgorithm) {
  // The fixed seed makes each run draw the same lines, so a failure can be repeated.
  std::mt19937 rng(7);
  // The range reaches well past all four sides of the 50 by 40 bitmap, so lines may start inside
  // or outside, cross it or miss it.
  std::uniform_int_distribution<int> coord(-60, 110);
  for (int n = 0; n < 3000; ++n) {
    int x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
    Board fast(50, 40), plain(50, 40);
    fast.c.MoveTo(x0, y0);
    fast.c.LineTo(x1, y1);
    PlainLine(plain.bmp, x0, y0, x1, y1);
    ASSERT_TRUE(fast.bmp.SamePixels(plain.bmp)) << x0 << "," << y0 << " -> " << x1 << "," << y1;
  }
}

TEST(Canvas, LinesBetweenFarAwayPointsPaintOnlyTheirVisiblePart) {
  Board a(16, 8);
  // The horizontal distance is 2^32 - 1, which does not fit in 32 bits, and is too long to walk
  // pixel by pixel in reasonable time.
  a.c.MoveTo(INT32_MIN, 3);
  a.c.LineTo(INT32_MAX, 3);  // the whole row
  a.c.MoveTo(-(1 << 30), -(1 << 30));
  a.c.LineTo(1 << 30, 1 << 30);  // the main diagonal
  // Along this line X + Y is -1 at every step, so no point has both coordinates at 0 or above and
  // nothing may be painted.
  a.c.MoveTo(INT32_MAX, INT32_MIN);
  a.c.LineTo(INT32_MIN, INT32_MAX);  // misses the bitmap entirely (passes far below-left)
  for (int x = 0; x < 16; ++x) EXPECT_EQ(a.c.GetPixels(x, 3), clBlack) << x;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a.c.GetPixels(i, i), clBlack) << i;
  int black = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) black += a.c.GetPixels(x, y) == clBlack;
  // The row gives 16 pixels and the diagonal 8, but they share (3,3), hence 7 more.
  EXPECT_EQ(black, 16 + 7);
}

TEST(Canvas, RectangleOutlinesWithPenFillsWithBrushRightBottomExclusive) {
  Board a(7, 6);
  a.c.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(Art(a.bmp), Rows({".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}));
  Board swapped(7, 6);
  // Corners given in reverse must be put in order first, so that the excluded edges are still the
  // larger coordinates, 6 and 5.
  swapped.c.Rectangle(6, 5, 1, 1);
  EXPECT_TRUE(swapped.bmp.SamePixels(a.bmp));

  Board clear_pen(7, 6);  // one pixel smaller in width and height
  clear_pen.c.Pen().SetStyle(psClear);
  clear_pen.c.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(Art(clear_pen.bmp),
            Rows({".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."}));

  Board clear_brush(7, 6);
  clear_brush.c.Brush().SetStyle(bsClear);
  clear_brush.c.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(Art(clear_brush.bmp),
            Rows({".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}));

  Board empty(7, 6);
  // A box of zero width draws nothing at all, not even an outline, although its height is 3.
  empty.c.Rectangle(2, 2, 2, 5);
  EXPECT_EQ(Art(empty.bmp), Art(Board(7, 6).bmp));
}

TEST(Canvas, EllipsesOfSmallBoxes) {
  struct Case {
    int l, t, r, b;
    std::string art;
  } cases[] = {
      {0, 0, 4, 4, Rows({".##.", "#oo#", "#oo#", ".##."})},
      {0, 0, 5, 5, Rows({".###.", "#ooo#", "#ooo#", "#ooo#", ".###."})},
      {0, 0, 7, 7,
       Rows({"..###..", ".#ooo#.", "#ooooo#", "#ooooo#", "#ooooo#", ".#ooo#.", "..###.."})},
      {0, 0, 7, 3, Rows({".#####.", "#ooooo#", ".#####."})},
      {0, 0, 1, 1, Rows({"#"})},
  };
  for (const Case& k : cases) {
    // Every box starts at (0,0), so a bitmap of size r by b fits it exactly and the picture has no
    // margin.
    Board a(k.r, k.b);
    a.c.Ellipse(k.l, k.t, k.r, k.b);
    EXPECT_EQ(Art(a.bmp), k.art) << k.r << "x" << k.b;
  }
  Board hollow(5, 5);
  hollow.c.Brush().SetStyle(bsClear);
  hollow.c.Ellipse(0, 0, 5, 5);
  EXPECT_EQ(Art(hollow.bmp), Rows({".###.", "#...#", "#...#", "#...#", ".###."}));
}

TEST(Canvas, PolygonFillsInsideAndOutlinesWithPen) {
  Board a(9, 6);
  a.c.Pen().SetColor(clBlue);
  // The outline runs through the vertices themselves, so column 7 and row 4 are painted, whereas a
  // Rectangle with these corners would stop at column 6 and row 3.
  a.c.Polygon({{1, 0}, {7, 0}, {7, 4}, {1, 4}});
  EXPECT_EQ(Art(a.bmp),
            Rows({".bbbbbbb.", ".booooob.", ".booooob.", ".booooob.", ".bbbbbbb.", "........."}));
  Board tri(9, 6);
  tri.c.Pen().SetStyle(psClear);
  // Pixel centres count as lying on whole coordinates: row y is filled from y up to but not
  // including 8 - y. Row 0 gives columns 0 to 7, row 3 columns 3 and 4, and row 4 is empty.
  tri.c.Polygon({{0, 0}, {8, 0}, {4, 4}});  // centres inside; right and bottom edges left out
  EXPECT_EQ(Art(tri.bmp),
            Rows({"oooooooo.", ".oooooo..", "..oooo...", "...oo....", ".........", "........."}));
  Board outline(9, 6);
  outline.c.Brush().SetStyle(bsClear);
  outline.c.Polygon({{0, 0}, {8, 0}, {4, 4}});
  EXPECT_EQ(Art(outline.bmp),
            Rows({"#########", ".#.....#.", "..#...#..", "...#.#...", "....#....", "........."}));
}

TEST(Canvas, FiguresFarOutsideAreClipped) {
  Board a(8, 8);
  // The outline lies on the extreme coordinates, far from the bitmap, so only the filling can be
  // seen.
  a.c.Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);  // all inside: brush
  EXPECT_EQ(a.c.GetPixels(0, 0), clRed);
  EXPECT_EQ(a.c.GetPixels(7, 7), clRed);
  Board e(8, 8);
  e.c.Ellipse(-(1 << 30), -(1 << 30), 1 << 30, 1 << 30);
  EXPECT_EQ(e.c.GetPixels(3, 3), clRed);
  Board p(8, 8);
  p.c.Polygon({{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}});
  EXPECT_EQ(p.c.GetPixels(1, 1), clRed);
  Board none(8, 8);
  none.c.Ellipse(100, 100, 200, 200);
  none.c.Rectangle(-20, -20, -10, -10);
  none.c.SetPixels(-1, 0, clBlack);
  none.c.SetPixels(8, 0, clBlack);
  EXPECT_EQ(Art(none.bmp), Art(Board(8, 8).bmp));
  // The top byte is set here, while stored colours read back with it clear, so this value cannot
  // be confused with a real pixel.
  EXPECT_EQ(none.c.GetPixels(-1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(none.c.GetPixels(0, 8), 0xFFFFFFFFu);
}

TEST(Canvas, WidePensAndStyledPens) {
  for (int w : {2, 3, 4, 5}) {
    Board a(20, 12);
    a.c.Pen().SetWidth(w);
    a.c.MoveTo(5, 5);
    a.c.LineTo(14, 5);
    int rows = 0;
    // Column 10 is well away from both round ends, so the count is the thickness of the line
    // alone; even widths must come out exact as well.
    for (int y = 0; y < 12; ++y) rows += a.c.GetPixels(10, y) == clBlack;
    EXPECT_EQ(rows, w) << "width " << w;
    EXPECT_EQ(a.c.GetPixels(14, 5), clBlack) << "round end reaches the end point";
  }
  Board d(30, 1);
  d.c.Pen().SetStyle(psDot);
  d.c.MoveTo(0, 0);
  d.c.LineTo(30, 0);
  EXPECT_EQ(Art(d.bmp), Rows({"###...###...###...###...###..."}));
  Board clear(5, 1);
  clear.c.Pen().SetStyle(psClear);
  clear.c.MoveTo(0, 0);
  clear.c.LineTo(5, 0);
  EXPECT_EQ(Art(clear.bmp), Rows({"....."}));
  // A clear pen paints nothing but still moves the current position.
  EXPECT_EQ(clear.c.GetPenPos(), Point(5, 0));
}

TEST(Canvas, SystemColoursResolveThroughTheHostTable) {
  Board a(3, 1);
  a.c.SetPixels(0, 0, clWindowText);
  a.c.SetPixels(1, 0, 0x12345678);  // a top byte that is no system colour is ignored
  a.c.SetPixels(2, 0, 0x800000FF);  // a system colour index beyond the table is black
  // SetPixels stores the resolved colour, so reading back gives the plain RGB value and not the
  // system colour constant.
  EXPECT_EQ(a.c.GetPixels(0, 0), GetSysColor(8));
  EXPECT_EQ(a.c.GetPixels(1, 0), 0x00345678u);
  EXPECT_EQ(a.c.GetPixels(2, 0), clBlack);
#ifdef _WIN32
  // The system's own scheme, which the library leaves alone.
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(15));
#else
  EXPECT_EQ(ColorToRGB(clWindow), 0x00FFFFFFu);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x00C8D0D4u);
  const TColor saved = GetSysColor(15);
  SetSysColor(15, clRed);
  // The table is consulted at each call, so the change shows at once. A failed EXPECT lets the
  // test go on to restore the entry, where an ASSERT would return and leave it red for later
  // tests.
  EXPECT_EQ(ColorToRGB(clBtnFace), clRed);
  SetSysColor(15, saved);
#endif
  std::string name;
  ASSERT_TRUE(ColorToIdent(cl3DDkShadow, name));
  EXPECT_EQ(name, "cl3DDkShadow");
  TColor c = 0;
  ASSERT_TRUE(IdentToColor("CLWINDOW", c));
  EXPECT_EQ(c, clWindow);
  EXPECT_FALSE(IdentToColor("clPlaid", c));
}

TEST(Canvas, TextIsMeasuredAndDrawnInTheFont) {
  Board a(80, 30);
  a.c.Font().SetColor(clBlack);
  a.c.Font().SetHeight(-16);
  const int wa = a.c.TextWidth("A"), h = a.c.TextHeight("A");
  EXPECT_GT(wa, 5);
  // Advances are whole pixels that simply add up; the cell width 2 * wa used below depends on
  // this.
  EXPECT_EQ(a.c.TextWidth("AAA"), 3 * wa);
  EXPECT_EQ(a.c.TextWidth(""), 0);
  // A negative height sets the em height, and the cell of ascent plus descent is somewhat taller,
  // so the test allows a range.
  EXPECT_GE(h, 16);
  EXPECT_LE(h, 22);
  a.c.Brush().SetColor(clBlue);
  a.c.TextOut(10, 5, "AA");
  // The brush fills exactly the text cell; the glyph pixels inside are dark or blended.
  std::set<TColor> inside;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      const bool in = x >= 10 && x < 10 + 2 * wa && y >= 5 && y < 5 + h;
      const TColor p = a.c.GetPixels(x, y);
      if (!in)
        EXPECT_EQ(p, clWhite) << x << "," << y;
      else
        inside.insert(p);
    }
  EXPECT_TRUE(inside.count(clBlue));
  // At least one glyph pixel must be fully covered, and so pure black rather than a blend with the
  // blue.
  EXPECT_TRUE(inside.count(clBlack));
  // A clear brush leaves the background; the same glyphs land on the same pixels.
  Board b(80, 30);
  b.c.Font().SetColor(clBlack);
  b.c.Font().SetHeight(-16);
  b.c.Brush().SetStyle(bsClear);
  b.c.TextOut(10, 5, "AA");
  for (int y = 5; y < 5 + h; ++y)
    for (int x = 10; x < 10 + 2 * wa; ++x)
      if (a.c.GetPixels(x, y) == clBlack) {
        // Only pure black pixels are compared: partly covered ones blend with blue on one board
        // and with white on the other.
        EXPECT_EQ(b.c.GetPixels(x, y), clBlack);
      }
  EXPECT_EQ(b.c.GetPixels(10, 5), clWhite);
}

TEST(Canvas, FontSizesAndCharacters) {
  TFont f;
  EXPECT_EQ(f.GetName(), "DejaVu Sans");
  EXPECT_EQ(f.GetSize(), 8);
  EXPECT_EQ(f.GetHeight(), -11);
  f.SetPixelsPerInch(300);
  // The size stays 8 points: 8 * 300 / 72 = 33.3, rounded to 33. At 96 per inch it was 10.7,
  // rounded to 11.
  EXPECT_EQ(f.GetHeight(), -33);
  f.SetSize(12);
  EXPECT_EQ(f.GetHeight(), -50);
  EXPECT_EQ(internal::Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(internal::Cp1252ToUnicode(0x9F), U'\u0178');
  // 0x81 has no character in Windows-1252 and passes through as the control code of the same
  // number.
  EXPECT_EQ(internal::Cp1252ToUnicode(0x81), U'\u0081');
  EXPECT_EQ(internal::Cp1252ToUnicode(0xE9), U'\u00E9');

  Board a(40, 20);
  a.c.Font().SetName("No Such Font Family");
  try {
    a.c.TextWidth("x");
    // FAIL records the failure and returns from the test, so the handler below does not hide it.
    FAIL() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("\"No Such Font Family\""), std::string::npos);
  }
  a.c.Font().SetName("dejavu sans");  // family names ignore case
  a.c.Font().SetHeight(INT32_MAX);    // absurd sizes are held to the largest glyph size
  EXPECT_GT(a.c.TextHeight("x"), 1000);
  // Adding the text's width or height to such positions can leave the 32-bit range. No pixel is
  // checked afterwards; the calls only have to return normally.
  a.c.TextOut(INT32_MAX, INT32_MIN, "xyz");
  a.c.TextOut(-100000, 5, "xyz");
}

TEST(Canvas, DrawAndStretchDrawCopyPixelsClipped) {
  Board src(2, 2);
  src.c.SetPixels(0, 0, clBlack);
  src.c.SetPixels(1, 1, clBlue);
  Board a(5, 4);
  a.c.Draw(3, -1, src.bmp);
  // Columns are doubled and rows kept, since the 2 by 2 source goes into 4 by 2. Draw before it
  // left only the source's lower row visible, at row 0, columns 3 and 4; this copy covers column
  // 3, and the blue at column 4 remains.
  a.c.StretchDraw(Rect(0, 0, 4, 2), src.bmp);
  EXPECT_EQ(Art(a.bmp), Rows({"##..b", "..bb.", ".....", "....."}));
}

}  // namespace
