/*
 * Checks that a bitmap survives resizing, refused sizes and round trips through PNG and BMP.
 * Pictures are filled with repeatable noise, saved to a temporary directory or a memory stream,
 * loaded into a fresh bitmap and compared pixel by pixel. The failure cases reuse one bitmap, so
 * they also show that a refused load leaves the old picture in place.
 */
#include "vek/platform/bitmap.h"

#include <gtest/gtest.h>

#include <random>

#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"
#include "vek/platform/stream.h"
#include "vek/testing/tempdir.h"

namespace {

using namespace vek::platform;
using vek::testing::TempDir;

// A bitmap of pseudo-random pixels (every channel value occurs).
void Noise(TBitmap& bmp, int w, int h, unsigned seed) {
  bmp.SetSize(w, h);
  std::mt19937 rng(seed);
  // The top byte stays zero because both formats are written with 24 bits per pixel and could not
  // bring it back.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.ScanLine(y)[x] = rng() & 0x00FFFFFF;
}

TEST(Bitmap, SizesAndResizing) {
  TBitmap b(3, 2);
  EXPECT_EQ(b.Canvas()->GetPixels(2, 1), clWhite);
  b.Canvas()->SetPixels(1, 1, clRed);
  // Widening moves kept pixels in the buffer: (1, 1) goes from index 1*3+1 = 4 to 1*5+1 = 6.
  b.SetSize(5, 4);  // kept pixels stay, new ones are white
  EXPECT_EQ(b.Canvas()->GetPixels(1, 1), clRed);
  EXPECT_EQ(b.Canvas()->GetPixels(4, 3), clWhite);
  b.SetWidth(1);
  EXPECT_EQ(b.Width(), 1);
  EXPECT_EQ(b.Height(), 4);
  b.SetSize(0, 0);
  b.Canvas()->Rectangle(0, 0, 5, 5);  // drawing on an empty bitmap does nothing
  b.Canvas()->TextOut(0, 0, "x");

  TBitmap c(2, 2);
  EXPECT_THROW(c.SetSize(-1, 5), EInvalidGraphic);
  EXPECT_THROW(c.SetSize(INT32_MAX, INT32_MAX), EOutOfMemory);
  // This count fits in 32 bits but exceeds kMaxBitmapPixels; the product in the line above does
  // not even fit.
  EXPECT_THROW(c.SetSize(INT32_MAX, 1), EOutOfMemory);
  EXPECT_EQ(c.Width(), 2);  // unchanged after a refused size
  EXPECT_THROW(TBitmap(5, -3), EInvalidGraphic);
}

#ifdef _WIN32
constexpr bool kPngReadable = false;
#else
constexpr bool kPngReadable = true;
#endif

TEST(Bitmap, PngAndBmpFilesKeepEveryPixel) {
  TempDir dir;
  // BMP rows are padded to four bytes: widths 1 and 7 need padding (3 to 4, 21 to 24), width 64
  // needs none (192).
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 33}}) {
    TBitmap src;
    Noise(src, w, h, w * 100 + h);
    for (const char* name : {"p.png", "p.PNG", "p.bmp"}) {
      src.SaveToFile(dir.File(name));
#ifdef _WIN32
      // The Windows build links no picture library: it writes PNG but reads only BMP.
      if (std::string(name) != "p.bmp") continue;
#endif
      TBitmap back;
      back.LoadFromFile(dir.File(name));
      EXPECT_TRUE(back.SamePixels(src)) << name << " " << w << "x" << h;
    }
    const std::string png = TempDir::Read(dir.File("p.png")),
                      bmp = TempDir::Read(dir.File("p.bmp"));
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    TMemoryStream m;
    src.SaveToStream(m, kPngReadable ? iffPNG : iffBMP);
    // Writing leaves the position behind the picture, so it must go back before loading.
    m.SetPosition(0);
    TBitmap fromstream;
    fromstream.LoadFromStream(m);
    EXPECT_TRUE(fromstream.SamePixels(src));
  }
}

TEST(Bitmap, FileErrorsNameTheFile) {
  TempDir dir;
  TBitmap empty;
  empty.SaveToFile(dir.File("empty.bmp"));  // BMP holds an empty picture, PNG cannot
  // Starts non-empty, so a width of 0 proves that the load replaced the picture.
  TBitmap back(3, 3);
  back.LoadFromFile(dir.File("empty.bmp"));
  EXPECT_EQ(back.Width(), 0);
  EXPECT_THROW(empty.SaveToFile(dir.File("empty.png")), EInvalidGraphic);
  TBitmap b(2, 2);
  const std::string missing = dir.File("no/such/dir/x.png");
  try {
    b.SaveToFile(missing);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
  }
  EXPECT_THROW(b.LoadFromFile(missing), EFOpenError);
  for (const std::string& junk :
       {std::string("hello"), std::string("\x89PNG\r\n\x1a\n garbage", 17),
        std::string("BM") + std::string(60, '\xff'), std::string()}) {
    const std::string path = dir.Write("junk", junk);
    try {
      b.LoadFromFile(path);
      FAIL() << junk;
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_EQ(b.Width(), 2);  // unchanged
  }
  // A BMP header promising more pixels than the file holds is refused, not overrun.
  TBitmap big(30, 30);
  big.SaveToFile(dir.File("t.bmp"));
  std::string cut = TempDir::Read(dir.File("t.bmp"));
  // The 30 rows take 92 bytes each, 2760 in all, so half the file keeps the header but lacks many
  // rows.
  cut.resize(cut.size() / 2);
  EXPECT_THROW(b.LoadFromFile(dir.Write("cut.bmp", cut)), EInvalidGraphic);
  std::string png;
  big.SaveToFile(dir.File("t.png"));
  png = TempDir::Read(dir.File("t.png"));
  // Removes the 12-byte closing IEND chunk and eight bytes before it.
  png.resize(png.size() - 20);
  EXPECT_THROW(b.LoadFromFile(dir.Write("cut.png", png)), EInvalidGraphic);
}

}  // namespace
