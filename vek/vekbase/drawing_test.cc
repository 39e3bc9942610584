/*
 * Draws on small bitmaps and checks the result pixel by pixel. Art turns a canvas into rows of
 * letters, so shape and colour are compared in one string, and Frame supplies a fixed colour for
 * each role. The last test draws on the printer's canvas and reads it back while the job is open.
 */
#include "vek/vekbase/drawing.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "vek/platform/exception.h"
#include "vek/platform/printer.h"
#include "vek/testing/pdf_printer.h"

namespace {

using namespace vek::platform;
using Vekbase::DrawFrame;
using Vekbase::DrawRectangle;

// Five different colours, none of them white, so each role can be told from the others and from
// the background.
constexpr TColor kHigh = clRed, kLight = clLime, kShadow = clBlue, kDark = clBlack,
                 kSimple = clYellow;

// Pixels as letters: '.' white, 'h' highlight, 'l' light, 's' shadow, 'd' dark shadow,
// 'y' simple, 'm' magenta (a pen colour of the test), '?' anything else.
std::string Art(TCanvas& c, int w, int h) {
  static const std::map<TColor, char> names = {{clWhite, '.'},  {kHigh, 'h'}, {kLight, 'l'},
                                               {kShadow, 's'},  {kDark, 'd'}, {kSimple, 'y'},
                                               {clFuchsia, 'm'}};
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto it = names.find(c.GetPixels(x, y));
      out += it == names.end() ? '?' : it->second;
    }
    out += '\n';
  }
  return out;
}

// Takes the style as a raw byte, so a test can pass values that have no enumerator, such as 6 or
// 255.
void Frame(TCanvas& c, uint8_t style, int l, int t, int r, int b) {
  DrawFrame(c, static_cast<Vekbase::TFrameStyle>(style), l, t, r, b, kHigh, kLight, kShadow, kDark,
            kSimple);
}

TEST(DrawRectangle, PaintsAllFourCornersWithThePen) {
  TBitmap a(7, 6);
  a.Canvas()->Pen().SetColor(clFuchsia);
  // The rectangle leaves a blank border one pixel wide in the 7 x 6 bitmap, so a line that runs
  // too far shows up.
  DrawRectangle(*a.Canvas(), 1, 1, 5, 4);
  EXPECT_EQ(Art(*a.Canvas(), 7, 6), ".......\n.mmmmm.\n.m...m.\n.m...m.\n.mmmmm.\n.......\n");
  EXPECT_EQ(a.Canvas()->Pen().GetColor(), clFuchsia);
  // The same corners swapped on both axes, then on x alone, then on y alone.
  for (auto [l, t, r, b] : {std::array{5, 4, 1, 1}, {5, 1, 1, 4}, {1, 4, 5, 1}}) {
    TBitmap s(7, 6);
    s.Canvas()->Pen().SetColor(clFuchsia);
    DrawRectangle(*s.Canvas(), l, t, r, b);
    EXPECT_TRUE(s.SamePixels(a)) << l << " " << t << " " << r << " " << b;
  }
}

TEST(DrawFrame, ThreeDimensionalStylesPaintTwoRingsInTheirColours) {
  // The shape of the lines on (1, 1, 6, 5): A outer top-left, B outer bottom-right,
  // C inner top-left, D inner bottom-right.
  const std::string shape =
      "........\n.AAAAAA.\n.ACCCCB.\n.AC..DB.\n.ADDDDB.\n.BBBBBB.\n........\n";
  // One row per 3-D style: the letters that replace A, B, C and D in the shape.
  struct Case {
    uint8_t style;
    char a, b, c, d;
  } cases[] = {{Vekbase::fsLowered, 's', 'h', 'd', 'l'},
               {Vekbase::fsRaised, 'h', 'd', 'l', 's'},
               {Vekbase::fsEmbossed, 'h', 's', 's', 'h'},
               {Vekbase::fsEngraved, 's', 'h', 'h', 's'}};
  const std::map<char, TColor> colour = {{'h', kHigh}, {'l', kLight}, {'s', kShadow}, {'d', kDark}};
  for (const Case& k : cases) {
    std::string want = shape;
    // Each character is tested once in an else-if chain, so a letter just filled in is not
    // replaced again.
    for (char& ch : want) {
      if (ch == 'A')
        ch = k.a;
      else if (ch == 'B')
        ch = k.b;
      else if (ch == 'C')
        ch = k.c;
      else if (ch == 'D')
        ch = k.d;
    }
    TBitmap bmp(8, 7);
    Frame(*bmp.Canvas(), k.style, 1, 1, 6, 5);
    EXPECT_EQ(Art(*bmp.Canvas(), 8, 7), want) << int(k.style);
    // The inner bottom-right lines are drawn last, so the pen ends in colour D.
    EXPECT_EQ(bmp.Canvas()->Pen().GetColor(), colour.at(k.d)) << "pen keeps the last colour";
  }
}

TEST(DrawFrame, RaisedCornersOnALargerBox) {
  TBitmap bmp(24, 24);
  TCanvas& c = *bmp.Canvas();
  Frame(c, Vekbase::fsRaised, 10, 10, 20, 20);
  EXPECT_EQ(c.GetPixels(10, 10), kHigh);
  // The top right corner takes the highlight and the bottom left one the dark shadow, although
  // each lies on edges of both colours.
  EXPECT_EQ(c.GetPixels(20, 10), kHigh);
  EXPECT_EQ(c.GetPixels(20, 20), kDark);
  EXPECT_EQ(c.GetPixels(10, 20), kDark);
  EXPECT_EQ(c.GetPixels(11, 11), kLight);
  EXPECT_EQ(c.GetPixels(19, 19), kShadow);
  // The top line is drawn to x 21, its end point, which must stay unpainted.
  EXPECT_EQ(c.GetPixels(21, 10), clWhite);
  // The inside of the frame is not filled.
  EXPECT_EQ(c.GetPixels(15, 15), clWhite);
}

TEST(DrawFrame, NoneSimpleAndUnknownStyles) {
  TBitmap blank(24, 24);
  // fsNone, the first value after fsEngraved, which is 5, and the largest byte.
  for (uint8_t style : {uint8_t{Vekbase::fsNone}, uint8_t{6}, uint8_t{255}}) {
    TBitmap bmp(24, 24);
    bmp.Canvas()->Pen().SetColor(clFuchsia);
    Frame(*bmp.Canvas(), style, 10, 10, 20, 20);
    EXPECT_TRUE(bmp.SamePixels(blank)) << int(style);
    // These styles return before the pen is touched, so the colour set above survives.
    EXPECT_EQ(bmp.Canvas()->Pen().GetColor(), clFuchsia);
  }
  TBitmap simple(24, 24), rect(24, 24);
  Frame(*simple.Canvas(), Vekbase::fsSimple, 10, 10, 20, 20);
  rect.Canvas()->Pen().SetColor(kSimple);
  DrawRectangle(*rect.Canvas(), 10, 10, 20, 20);
  // fsSimple has to match DrawRectangle with the same pen colour, pixel for pixel.
  EXPECT_TRUE(simple.SamePixels(rect));
  EXPECT_EQ(simple.Canvas()->Pen().GetColor(), kSimple);
}

TEST(DrawFrame, CoordinatesAtTheEndsOfTheRangeAreClipped) {
  TBitmap bmp(8, 8);
  // All four edges lie outside the bitmap, and left - 1 and right + 1 would each leave the 32-bit
  // range.
  Frame(*bmp.Canvas(), Vekbase::fsRaised, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_TRUE(bmp.SamePixels(TBitmap(8, 8)));
  // right + 1 stays at the end of the range: the top line still runs off to the right.
  Frame(*bmp.Canvas(), Vekbase::fsRaised, 2, 2, INT32_MAX, INT32_MAX);
  // Just the top and left edges cross the bitmap: the highlight in row and column 2, the light
  // colour in row and column 3.
  EXPECT_EQ(Art(*bmp.Canvas(), 8, 8),
            "........\n........\n..hhhhhh\n..hlllll\n..hl....\n..hl....\n..hl....\n..hl....\n");
  TBitmap r(8, 8);
  DrawRectangle(*r.Canvas(), INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  EXPECT_TRUE(r.SamePixels(TBitmap(8, 8)));
}

TEST(PrintBitmap, CopiesOneToOneOntoThePrinterPage) {
  TBitmap pic(3, 2);
  pic.Canvas()->SetPixels(0, 0, clBlack);
  pic.Canvas()->SetPixels(2, 1, clRed);
  // No job is open yet, so the printer's error has to come through. This stands before the skip
  // and runs on Windows too.
  EXPECT_THROW(Vekbase::PrintBitmap(pic, 0, 0), EPrinter);

#ifdef _WIN32
  GTEST_SKIP() << "the pages are read back from the PDF file of the POSIX printer; Windows "
                  "prints through GDI to a printer, and Wine has none";
#endif
  TPrinter* p = Printer();
  vek::testing::PdfPrinter pdf(*p, 50, 20, 20);
  p->BeginDoc();
  Vekbase::PrintBitmap(pic, 5, 7);
  // One of the six pixels lands on the page, in the last column of row 0; the others fall to the
  // right of it or above it.
  Vekbase::PrintBitmap(pic, p->PageWidth() - 1, -1);  // partly off the page
  TCanvas& c = *p->Canvas();
  // Picture pixel (0, 0) lands on (5, 7) and (2, 1) on (7, 8), with no scaling.
  EXPECT_EQ(c.GetPixels(5, 7), clBlack);
  EXPECT_EQ(c.GetPixels(6, 7), clWhite);
  EXPECT_EQ(c.GetPixels(7, 8), clRed);
  EXPECT_EQ(c.GetPixels(8, 8), clWhite);
  EXPECT_EQ(c.GetPixels(p->PageWidth() - 1, 0), clWhite);  // row 1 of the picture, x 0
  p->EndDoc();
}

}  // namespace
