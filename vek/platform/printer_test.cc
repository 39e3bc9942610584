#include "vek/platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"
#include "vek/testing/pdf_printer.h"
#include "vek/testing/tempdir.h"

namespace {

using namespace vek::platform;
using vek::testing::TempDir;

// The renderer smooths the page picture and may stretch it by a pixel, so pages are rendered
// four times finer than printed and each printer pixel is read at the centre of its 4 x 4
// block, as the nearest of the colours drawn. A small page keeps the tests fast: 40 x 30 mm at
// 100 pixels per inch is 157 x 118 pixels.
TColor Nearest(TColor c) {
  TColor best = clWhite;
  int best_d = INT32_MAX;
  for (TColor k : {clWhite, clBlack, clRed, clBlue}) {
    int d = 0;
    for (int shift : {0, 8, 16}) {
      int a = (c >> shift) & 0xFF, b = (k >> shift) & 0xFF;
      d += (a - b) * (a - b);
    }
    if (d < best_d) best_d = d, best = k;
  }
  return best;
}

// Page `page` of the PDF, back in printer pixels, each the nearest of the colours drawn.
void Rendered(const vek::testing::PdfPrinter& pdf, int page, TBitmap& out) {
  TBitmap fine;
  pdf.Render(page, 4, fine);
  if (fine.Width() < 4 * out.Width() || fine.Height() < 4 * out.Height()) {
    ADD_FAILURE() << "page " << page << " rendered too small";
    return;
  }
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x)
      out.Canvas()->SetPixels(x, y, Nearest(fine.Canvas()->GetPixels(4 * x + 2, 4 * y + 2)));
}

TEST(Printer, OutsideAJobTheCanvasRefusesToDraw) {
  TPrinter p;
  EXPECT_FALSE(p.Printing());
  EXPECT_THROW(p.Canvas()->LineTo(5, 5), EPrinter);
  EXPECT_THROW(p.Canvas()->SetPixels(1, 1, clBlack), EPrinter);
  EXPECT_THROW(p.NewPage(), EPrinter);
  EXPECT_THROW(p.EndDoc(), EPrinter);
#ifdef _WIN32
  GTEST_SKIP() << "a print file is written through a printer's driver on Windows, and Wine has "
                  "no printer";
#endif
  EXPECT_THROW(p.BeginDoc(), EPrinter);  // no output file
  p.SetFileName("/no/such/dir/out.pdf");
  try {
    p.BeginDoc();
    FAIL();
  } catch (const EPrinter& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/dir/out.pdf"), std::string::npos);
  }
  EXPECT_FALSE(p.Printing());
  EXPECT_EQ(Printer(), Printer());
}

TEST(Printer, PagesReachThePdfWhereTheyWereDrawn) {
#ifdef _WIN32
  GTEST_SKIP() << "the pages are read back from the PDF file of the POSIX printer; Windows "
                  "prints through GDI to a printer, and Wine has none";
#endif
  TPrinter p;
  vek::testing::PdfPrinter pdf(p, 100, 40, 30);
  EXPECT_EQ(p.PageWidth(), 157);
  EXPECT_EQ(p.PageHeight(), 118);
  p.BeginDoc();
  EXPECT_THROW(p.BeginDoc(), EPrinter);
  EXPECT_EQ(p.PageNumber(), 1);
  EXPECT_EQ(p.Canvas()->Font().GetPixelsPerInch(), 100);
  TCanvas& c = *p.Canvas();
  c.Pen().SetColor(clBlack);
  c.MoveTo(10, 10);
  c.LineTo(60, 10);
  c.Pen().SetColor(clRed);
  c.MoveTo(20, 20);
  c.LineTo(20, 50);
  c.SetPixels(156, 117, clBlue);
  p.NewPage();
  EXPECT_EQ(p.PageNumber(), 2);
  EXPECT_EQ(c.GetPixels(10, 10), clWhite);  // a fresh page
  c.SetPixels(3, 4, clBlack);
  p.EndDoc();
  EXPECT_FALSE(p.Printing());

  TBitmap one(157, 118), two(157, 118);
  Rendered(pdf, 1, one);
  Rendered(pdf, 2, two);
  int black = 0, red = 0, other = 0;
  for (int y = 0; y < one.Height(); ++y)
    for (int x = 0; x < one.Width(); ++x) {
      TColor px = one.Canvas()->GetPixels(x, y);
      if (px == clBlack) {
        ++black;
        EXPECT_TRUE(y == 10 && x >= 10 && x < 60) << x << "," << y;
      } else if (px == clRed) {
        ++red;
        EXPECT_TRUE(x == 20 && y >= 20 && y < 50) << x << "," << y;
      } else if (px != clWhite) {
        ++other;
      }
    }
  EXPECT_EQ(black, 50);
  EXPECT_EQ(red, 30);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(one.Canvas()->GetPixels(156, 117), clBlue);
  EXPECT_EQ(two.Canvas()->GetPixels(3, 4), clBlack);
}

TEST(Printer, AbortRemovesTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "the pages are read back from the PDF file of the POSIX printer; Windows "
                  "prints through GDI to a printer, and Wine has none";
#endif
  TPrinter p;
  vek::testing::PdfPrinter pdf(p, 100, 40, 30);
  p.BeginDoc();
  p.Canvas()->SetPixels(1, 1, clBlack);
  p.Abort();
  EXPECT_TRUE(p.Aborted());
  EXPECT_FALSE(p.Printing());
  EXPECT_EQ(TempDir::Read(pdf.File()), "");
  EXPECT_THROW(p.Canvas()->SetPixels(1, 1, clBlack), EPrinter);
}

}  // namespace
