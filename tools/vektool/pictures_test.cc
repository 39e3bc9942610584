#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/graphics.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"
#include "vek/vekcolors/colors.h"

namespace {

using namespace vek::platform;
using vek::testing::RunVektool;
using vek::testing::TempDir;

// Where swatch puts entry `i` (the layout of cmd_swatch.cc: 16 rows a column, cells of
// 250 x 24 pixels after a margin of 8, the colour box 40 x 18 at the cell's top left).
TPoint SwatchBox(int i) { return {8 + (i / 16) * 250, 8 + (i % 16) * 24}; }

#ifndef _WIN32
// The pictures in the README are the tool's own drawings, kept in docs/images: drawn again,
// each must give the same pixels (text included, so on this host's font machinery only).
// After a change to the drawing, `cmake --build build/release --target images` renews them.
TEST(VektoolPictures, ReadmePicturesAreWhatTheToolDraws) {
  TempDir dir;
  const struct {
    const char* file;
    std::vector<std::string> job;
  } pictures[] = {
      {"marks.png", {"marks"}},
      {"frames.png", {"frames"}},
      {"colours.png", {"swatch"}},
  };
  for (const auto& p : pictures) {
    std::vector<std::string> args = p.job;
    args.insert(args.end(), {"-o", dir.File(p.file)});
    auto r = RunVektool(args);
    ASSERT_EQ(r.exit_code, 0) << p.file << ": " << r.err;
    TBitmap drawn, kept;
    drawn.LoadFromFile(dir.File(p.file));
    kept.LoadFromFile(std::string(VEK_SOURCE_DIR) + "/docs/images/" + p.file);
    EXPECT_TRUE(drawn.SamePixels(kept))
        << "docs/images/" << p.file << " is not what `vektool " << p.job[0]
        << "` draws now; renew it with the target images";
  }
}
#endif

// Every entry of the table in its place: plain colours as themselves, system colours as the
// host resolves them, the two values that are no colour as a white box crossed out in black.
TEST(VektoolPictures, SwatchShowsEveryPredefinedColour) {
  TempDir dir;
  const std::string pic = dir.File("s.bmp");
  auto r = RunVektool({"swatch", "-o", pic});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  TBitmap got;
  got.LoadFromFile(pic);
  EXPECT_EQ(got.Width(), 2 * 8 + 3 * 250);
  EXPECT_EQ(got.Height(), 2 * 8 + 16 * 24);
  for (int i = 0; i < Vekcolors::kPredefinedColorCount; ++i) {
    const TColor c = Vekcolors::PredefinedColors[i];
    const TPoint at = SwatchBox(i);
    TCanvas& canvas = *got.Canvas();
    EXPECT_EQ(canvas.GetPixels(at.X, at.Y), clBlack) << i;  // the outline
    if (c == clNone || c == clDefault) {
      EXPECT_EQ(canvas.GetPixels(at.X + 20, at.Y + 9), clBlack) << i;  // the cross
      EXPECT_EQ(canvas.GetPixels(at.X + 20, at.Y + 3), clWhite) << i;
    } else {
      EXPECT_EQ(canvas.GetPixels(at.X + 20, at.Y + 3), ColorToRGB(c)) << i;
    }
  }
  EXPECT_EQ(RunVektool({"swatch"}).exit_code, 2);  // the output file is required
}

}  // namespace
