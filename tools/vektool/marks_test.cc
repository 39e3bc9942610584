/*
 * Runs the drawing jobs and examines the files they write. Where the library can draw the same
 * thing, the test draws it on a bitmap in memory and compares all pixels; elsewhere it checks
 * single pixels at known coordinates, the size of a picture or the first bytes of a file. Bad
 * arguments and paths that cannot be written must end with exit status 2 and a message. Each test
 * works in its own temporary directory.
 */
#include <gtest/gtest.h>

#include "vek/package/palette.h"
#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"
#include "vek/vekbase/drawing.h"
#include "vek/vekbase/marks.h"

namespace {

using namespace vek::platform;
using vek::testing::RunVektool;
using vek::testing::TempDir;

// The Windows build links no picture library and reads back only BMP; the pictures the tool
// writes are checked in that form there.
#ifdef _WIN32
const std::string kPic = ".bmp";
#else
const std::string kPic = ".png";
#endif

TEST(VektoolMarks, MarkDrawsOneMarkOnAWhiteBitmap) {
  TempDir dir;
  // Colour numbers hold red in the lowest byte, so 0x0000FF and 255 both mean clRed, and 0x00FF00
  // means clLime. The code is an int here because it is narrowed to a byte just for the library
  // call. The case at x 2147483647 checks that the largest coordinate is accepted and draws as the
  // library does.
  struct Case {
    std::vector<std::string> args;
    int w, h, code, x, y;
    TColor pen, brush;
  } cases[] = {
      {{"3", "10", "12"}, 64, 64, 3, 10, 12, clBlack, clWhite},
      {{"24", "-2", "5", "--size", "9", "7", "--pen", "0x0000FF"}, 9, 7, 24, -2, 5, clRed, clWhite},
      {{"36", "30", "30", "--pen", "255", "--brush", "0x00FF00"},
       64,
       64,
       36,
       30,
       30,
       clRed,
       clLime},
      {{"18", "2147483647", "5"}, 64, 64, 18, INT32_MAX, 5, clBlack, clWhite},
      {{"65", "32", "32", "--pen", "clNavy"}, 64, 64, 65, 32, 32, clNavy, clWhite},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"mark"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", dir.File("m" + kPic)});
    auto r = RunVektool(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    TBitmap got, want(c.w, c.h);
    got.LoadFromFile(dir.File("m" + kPic));
    want.Canvas()->Pen().SetColor(c.pen);
    want.Canvas()->Brush().SetColor(c.brush);
    // The font takes the pen colour too, so a mark drawn as text matches only if the tool colours
    // its font by --pen.
    want.Canvas()->Font().SetColor(c.pen);
    Vekbase::DrawMarkOnCanvas(*want.Canvas(), static_cast<uint8_t>(c.code), c.x, c.y);
    EXPECT_TRUE(got.SamePixels(want)) << c.args[0];
  }
  TBitmap got;
  // These pixels are fixed by hand, which the loop above cannot replace: it compares the tool with
  // the library and would miss an error common to both. Mark 0 at (1, 2) blackens that pixel and
  // leaves its right neighbour white.
  ASSERT_EQ(RunVektool({"mark", "0", "1", "2", "-o", dir.File("p" + kPic)}).exit_code, 0);
  got.LoadFromFile(dir.File("p" + kPic));
  EXPECT_EQ(got.Canvas()->GetPixels(1, 2), clBlack);
  EXPECT_EQ(got.Canvas()->GetPixels(2, 2), clWhite);
}

TEST(VektoolMarks, FrameAndRect) {
  TempDir dir;
  ASSERT_EQ(RunVektool({"frame", "fsRaised", "10", "10", "20", "20", "-o", dir.File("f" + kPic)})
                .exit_code,
            0);
  TBitmap f;
  f.LoadFromFile(dir.File("f" + kPic));
  // Both corners given belong to the frame: (20, 10) and (10, 20) lie on its outer line, (11, 11)
  // and (19, 19) on the inner one.
  EXPECT_EQ(f.Canvas()->GetPixels(20, 10), 0x000000FFu);  // highlight
  EXPECT_EQ(f.Canvas()->GetPixels(10, 20), 0x00000000u);  // dark shadow
  EXPECT_EQ(f.Canvas()->GetPixels(11, 11), 0x0000FF00u);  // light
  EXPECT_EQ(f.Canvas()->GetPixels(19, 19), 0x00FF0000u);  // shadow
  ASSERT_EQ(
      RunVektool({"frame", "1", "2", "2", "5", "5", "-o", dir.File("s" + kPic), "--size", "8", "8"})
          .exit_code,
      0);
  f.LoadFromFile(dir.File("s" + kPic));
  EXPECT_EQ(f.Width(), 8);
  EXPECT_EQ(f.Canvas()->GetPixels(5, 5), 0x0000FFFFu);  // simple colour, corners painted
  EXPECT_EQ(f.Canvas()->GetPixels(3, 3), clWhite);

  // The corners are given in reverse, (6, 5) before (1, 1), and must give the same outline as the
  // library call with them in order.
  ASSERT_EQ(RunVektool({"rect", "6", "5", "1", "1", "-o", dir.File("r.bmp"), "--size", "8", "7"})
                .exit_code,
            0);
  TBitmap r, want(8, 7);
  r.LoadFromFile(dir.File("r.bmp"));
  Vekbase::DrawRectangle(*want.Canvas(), 1, 1, 6, 5);
  EXPECT_TRUE(r.SamePixels(want));
}

TEST(VektoolMarks, BadInputExitsTwo) {
  TempDir dir;
  const std::string out = dir.File("x.png");
  // Several cases sit just past a limit: mark code 256 does not fit a byte, and 2147483648 is one
  // more than the largest 32-bit coordinate. Others leave out -o or a coordinate, or name an
  // unknown colour or style.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"mark", "256", "1", "1", "-o", out},
        {"mark", "1", "1", "1"},
        {"mark", "1", "1", "1", "-o", out, "--size", "-4", "4"},
        {"mark", "1", "1", "1", "-o", out, "--size", "2147483647", "2147483647"},
        {"mark", "1", "1", "1", "-o", out, "--size", "0", "5"},  // PNG needs a pixel
        {"mark", "1", "2147483648", "1", "-o", out},
        {"mark", "1", "1", "1", "-o", out, "--pen", "blue-ish"},
        {"mark", "1", "1", "1", "-o", dir.File("no/dir/x.png")},
        {"frame", "fsWavy", "1", "1", "5", "5", "-o", out},
        {"frame", "6", "1", "1", "5", "5", "-o", out},
        {"rect", "1", "1", "5", "-o", out},
        {"marks", "-o", out, "--scale", "0"}}) {
    auto r = RunVektool(args);
    EXPECT_EQ(r.exit_code, 2) << args[0] << " " << args.back() << ": " << r.out;
    EXPECT_FALSE(r.err.empty());
  }
  auto r = RunVektool({"mark", "1", "1", "1", "-o", dir.File("no/dir/x.png")});
  EXPECT_NE(r.err.find("no/dir/x.png"), std::string::npos) << r.err;
}

TEST(VektoolMarks, PicturesAndThePrintedMarks) {
  TempDir dir;
  // The three jobs write to the same file in turn, so icons must stay last: the check after the
  // loop reads its picture from there.
  for (const char* job : {"marks", "frames", "icons"}) {
    auto r = RunVektool({job, "-o", dir.File("p" + kPic)});
    ASSERT_EQ(r.exit_code, 0) << job << ": " << r.err;
    TBitmap b;
    b.LoadFromFile(dir.File("p" + kPic));
    EXPECT_GT(b.Width(), 100) << job;
  }
  // The icons picture shows each palette image at its actual size.
  TBitmap icons, grep;
  icons.LoadFromFile(dir.File("p" + kPic));
  vek::package::LoadPaletteImage("TGREP", grep);
  TBitmap part(24, 24);
  // Drawing at (-20, -8) brings the picture's pixel (20, 8) to the corner of the small bitmap,
  // which thus holds columns 20 to 43 and rows 8 to 31.
  part.Canvas()->Draw(-20, -8, icons);
  EXPECT_TRUE(part.SamePixels(grep));

#ifdef _WIN32
  // GTEST_SKIP returns from the test, so on Windows the picture checks above still run and just
  // the printing below is left out.
  GTEST_SKIP() << "print-marks prints through a printer on Windows, and Wine has none";
#endif
  auto r = RunVektool({"print-marks", "-o", dir.File("m.pdf")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(TempDir::Read(dir.File("m.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(RunVektool({"print-marks", "-o", dir.File("no/dir/m.pdf")}).exit_code, 2);
}

}  // namespace
