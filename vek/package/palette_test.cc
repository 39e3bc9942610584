/*
 * Loads each palette picture by name and checks its size, that it shows at least three colours,
 * that it differs from the others, and that a second load by the lower-case name gives the same
 * pixels. Names that match nothing must fail and leave the bitmap's size alone.
 */
#include "vek/package/palette.h"

#include <gtest/gtest.h>

#include <set>

#include "vek/platform/canvas.h"
#include "vek/platform/strutil.h"

namespace {

using vek::package::LoadPaletteImage;
using vek::platform::TBitmap;

TEST(Palette, SixImagesByResourceName) {
  const std::vector<std::string> names = {"TGREP",   "TUNIVSAVEDIALOG", "TRLENCODER",
                                          "TBITFLD", "TFIFO",           "TASSOCARRAY"};
  EXPECT_EQ(vek::package::PaletteImageNames(), names);
  std::vector<std::unique_ptr<TBitmap>> images;
  for (const std::string& name : names) {
    auto bmp = std::make_unique<TBitmap>();
    ASSERT_TRUE(LoadPaletteImage(name, *bmp)) << name;
    EXPECT_EQ(bmp->Width(), 24);
    EXPECT_EQ(bmp->Height(), 24);
    std::set<uint32_t> colours;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) colours.insert(bmp->ScanLine(y)[x]);
    EXPECT_GE(colours.size(), 3u) << name << " is a picture, not a plain square";
    // Only the pictures loaded so far are in images, so each pair is compared once and no picture
    // is set against itself.
    for (const auto& other : images) EXPECT_FALSE(bmp->SamePixels(*other)) << name;
    TBitmap again;
    ASSERT_TRUE(LoadPaletteImage(vek::platform::LowerCase(name), again));
    EXPECT_TRUE(again.SamePixels(*bmp)) << "the same picture every time, by any case";
    images.push_back(std::move(bmp));
  }
  TBitmap untouched(3, 3);
  // One letter longer than a real name, so a match on the beginning alone would be caught.
  EXPECT_FALSE(LoadPaletteImage("TGREPX", untouched));
  EXPECT_FALSE(LoadPaletteImage("", untouched));
  EXPECT_EQ(untouched.Width(), 3);
}

}  // namespace
