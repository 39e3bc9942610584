/*
 * Checks the colour routines against tables of inputs and expected results, covering rounding,
 * clamping, component order, and not-a-number and infinite values. TColor holds red in the low
 * byte, green in the next and blue above it, so the hex literals read blue, green, red and
 * 0x0000FF is red. The two HSI conversions are also chained, the output of one feeding the other,
 * to prove that components survive the round trip. The random colour test writes the shared seed,
 * so seeding, drawing and comparing must stay in that order.
 */
#include "vek/vekcolors/colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "vek/platform/random.h"

namespace {

using namespace Vekcolors;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Colors, PredefinedTableOrderAndValues) {
  // Spot checks across the table: both ends, the tints, the special values and the odd
  // places of the alphabetical system colours.
  const std::pair<int, TColor> cases[] = {
      {0, 0x00000000},  {1, 0x00000080},  {9, 0x000000FF},  {15, 0x00FFFFFF},
      {16, 0x00C0DCC0}, {17, 0x00F0CAA6}, {18, 0x00F0FBFF}, {19, 0x00A4A0A0},
      {20, 0x8000000A}, {23, 0x80000001}, {29, 0x20000000}, {40, 0x1FFFFFFF},
      {41, 0x80000000}, {42, 0x80000015}, {43, 0x80000016}, {46, 0x80000008}};
  for (auto [i, c] : cases) EXPECT_EQ(PredefinedColors[i], c) << "entry " << i;
  // A set drops duplicates, so a size of 47 proves that no two predefined entries hold the same
  // value.
  std::set<TColor> distinct(PredefinedColors, PredefinedColors + kPredefinedColorCount);
  EXPECT_EQ(distinct.size(), 47u);
}

// Truncation applies to the final sum, not to the scaled difference. From 255 to 0 at 0.25 the sum
// is -63.75 + 255 = 191.25, giving 191; truncating -63.75 to -63 first would give 192.
TEST(Colors, InterpolateClampsAndTruncates) {
  struct Case {
    TColor a, b;
    double f;
    TColor want;
  } cases[] = {
      {0x000000, 0xFFFFFF, 0.5, 0x7F7F7F},   // 127.5 truncates to 127
      {0x000000, 0xFFFFFF, 2, 0xFFFFFF},     // above 1: the second colour
      {0x123456, 0xFFFFFF, -1, 0x123456},    // below 0: the first colour
      {0x123456, 0xFFFFFF, kNaN, 0x123456},  // not a number: the first colour
      {0x123456, 0xABCDEF, kInf, 0xABCDEF},  {0x123456, 0xABCDEF, -kInf, 0x123456},
      {0xFF0000FF, 0x000000, 0, 0x0000FF},   // top bytes ignored, result's top byte 0
      {0x0000FF, 0x000000, 0.25, 0x0000BF},  // falling: 191.25 truncates to 191
      {0x80000005, 0x80000005, 1, 0x000005},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InterpolateColor(c.a, c.b, c.f), c.want)
        << std::hex << c.a << " " << c.b << " " << c.f;
}

TEST(Colors, ReverseAndInvert) {
  EXPECT_EQ(ReverseRGBColor(0x00123456), 0x00563412u);
  EXPECT_EQ(ReverseRGBColor(0x80123456), 0x00563412u);
  EXPECT_EQ(InvertColor(0x000000FF), 0x0000FFFFu);  // red inverts to yellow, not cyan
  // The value is taken as plain components even with its top byte set: red 5 becomes blue 250
  // (0xFA), while green and blue 0 become green and red 255.
  EXPECT_EQ(InvertColor(0x80000005), 0x00FAFFFFu);
  EXPECT_EQ(InvertColor(0x00000000), 0x00FFFFFFu);
  // Blue 0x12 gives red 0xED, green 0x34 gives 0xCB and red 0x56 gives blue 0xA9.
  EXPECT_EQ(InvertColor(0x00123456), 0x00A9CBEDu);
}

// For H 90, S 0.5, I 0.8 the largest component is 0.8 * 255 = 204 and the smallest 204 * (1 - 0.5)
// = 102. H 90 lies midway between yellow (60) and green (120), so red is midway between them at
// 153.
TEST(Colors, HSItoRGB) {
  struct Case {
    double h, s, i;
    int32_t r, g, b;
  } cases[] = {
      {0, 1, 1, 255, 0, 0},
      {120, 1, 1, 0, 255, 0},
      {240, 1, 1, 0, 0, 255},
      {360, 1, 1, 255, 0, 0},
      {-1, 1, 1, 255, 0, 0},
      {0, 0, 0.5, 128, 128, 128},
      {60, 1, 1, 255, 255, 0},
      {300, 1, 1, 255, 0, 255},
      {30, 1, 1, 255, 128, 0},
      {0, 0, 0.5 / 255 * 253, 126, 126, 126},  // 126.5 rounds to the even 126
      {90, 0.5, 0.8, 153, 204, 102},
      {0, 2, 2, 255, 0, 0},
      {0, -1, -1, 0, 0, 0},  // clamped
      {359.99999999999994, 1, 1, 255, 0, 0},
      // Not-a-number and infinite inputs: H becomes 0, S and I clamp (NaN to 0).
      {kNaN, kNaN, kNaN, 0, 0, 0},
      {kNaN, 1, 1, 255, 0, 0},
      {kInf, 1, 1, 255, 0, 0},
      {-kInf, 1, 1, 255, 0, 0},
      {0, kInf, kInf, 255, 0, 0},
      {0, kNaN, kInf, 255, 255, 255},
      {0, 1, -kInf, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // No case expects -9, so a component that the routine leaves unwritten fails the comparison.
    int32_t r = -9, g = -9, b = -9;
    HSItoRGB(c.h, c.s, c.i, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{c.r, c.g, c.b}))
        << c.h << " " << c.s << " " << c.i;
  }
}

// With red largest and blue above green the hue would be negative, so 360 is added: (255, 0, 128)
// gives -128 / 255 * 60 + 360, about 329.9. In the extreme case the spread between largest and
// smallest is 2^32 - 1, which does not fit in int32_t, so the subtraction has to be done in a
// wider type.
TEST(Colors, RGBtoHSI) {
  struct Case {
    int32_t r, g, b;
    double h, s, i;
  } cases[] = {
      {255, 0, 0, 0, 1, 1},
      {0, 0, 255, 240, 1, 1},
      {255, 0, 255, 300, 1, 1},
      {0, 255, 0, 120, 1, 1},
      {100, 100, 100, -1, 0, 100 / 255.0},
      {0, 0, 0, 0, 0, 0},
      {255, 0, 128, 360 - 128.0 / 255 * 60, 1, 1},
      {300, 0, 0, 0, 1, 300 / 255.0},  // out of range components are used unchanged
      // The extremes of the argument type neither overflow nor divide by zero.
      {INT32_MAX, INT32_MIN, 0, 360 - 60 * (0.0 - INT32_MIN) / (INT32_MAX - double{INT32_MIN}),
       (INT32_MAX - double{INT32_MIN}) / INT32_MAX, INT32_MAX / 255.0},
  };
  for (const Case& c : cases) {
    double h = 7, s = 7, i = 7;
    RGBtoHSI(c.r, c.g, c.b, h, s, i);
    EXPECT_NEAR(h, c.h, 1e-9) << c.r << " " << c.g << " " << c.b;
    EXPECT_NEAR(s, c.s, 1e-12);
    EXPECT_NEAR(i, c.i, 1e-9);
  }
  // Ties for the maximum go to the earlier component: yellow is measured from red.
  double h, s, i;
  RGBtoHSI(255, 255, 0, h, s, i);
  EXPECT_DOUBLE_EQ(h, 60);
}

TEST(Colors, HsiRoundTripsEveryGreyAndManyColours) {
  for (int v = 0; v < 256; ++v) {
    double h, s, i;
    int32_t r, g, b;
    // Greys other than black come back with H -1, which HSItoRGB takes as 0; with S 0 the hue has
    // no effect on the result.
    RGBtoHSI(v, v, v, h, s, i);
    HSItoRGB(h, s, i, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{v, v, v}));
  }
  // The step 4099 is 0x1003, so it moves the low byte by 3 and the middle byte by 16. A multiple
  // of 256 would leave red at 0 throughout.
  for (int c = 0; c < (1 << 24); c += 4099) {
    int32_t r0 = c & 0xFF, g0 = (c >> 8) & 0xFF, b0 = c >> 16, r, g, b;
    double h, s, i;
    RGBtoHSI(r0, g0, b0, h, s, i);
    HSItoRGB(h, s, i, r, g, b);
    EXPECT_EQ((std::array{r, g, b}), (std::array{r0, g0, b0})) << std::hex << c;
  }
}

TEST(Colors, CmyConversions) {
  uint8_t r, g, b;
  // 0.5 gives 127.5, a tie that goes to the even 128; -3 clamps to 0 and gives 255; 2 clamps to 1
  // and gives 0.
  CMYtoRGB(0.5, -3, 2, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array<uint8_t, 3>{128, 255, 0}));
  CMYtoRGB(kNaN, kInf, -kInf, r, g, b);  // NaN and -inf count as 0, +inf as 1
  EXPECT_EQ((std::array{r, g, b}), (std::array<uint8_t, 3>{255, 0, 255}));

  double c, m, y;
  RGBtoCMY(0, 51, 255, c, m, y);
  EXPECT_DOUBLE_EQ(c, 1);
  EXPECT_DOUBLE_EQ(m, 0.8);
  EXPECT_DOUBLE_EQ(y, 0);

  // Clamping follows the addition: not-a-number plus 0.1 is still not a number and ends as 0,
  // where cleaning the input first would give 0.1. Infinity plus minus infinity is likewise not a
  // number and gives 0.
  struct Plus {
    double c, m, y, k, wc, wm, wy;
  } plus[] = {
      {0.7, 0.1, 0.2, 0.5, 1, 0.6, 0.7},  {0.2, 0.2, 0.2, -0.5, 0, 0, 0},
      {kNaN, 0.2, 0.2, 0.1, 0, 0.3, 0.3}, {0.2, 0.2, 0.2, kNaN, 0, 0, 0},
      {0.2, 0.2, 0.2, kInf, 1, 1, 1},     {kInf, 0.2, 0.2, -kInf, 0, 0, 0},
  };
  for (const Plus& p : plus) {
    c = p.c, m = p.m, y = p.y;
    CMYKtoCMY(c, m, y, p.k);
    EXPECT_NEAR(c, p.wc, 1e-12);
    EXPECT_NEAR(m, p.wm, 1e-12);
    EXPECT_NEAR(y, p.wy, 1e-12);
  }

  // Here clamping comes before the minimum is taken: 1.5 becomes 1, K is 0.4 and C ends as 0.6,
  // not 1.1.
  struct Split {
    double c, m, y, wc, wm, wy, wk;
  } split[] = {
      {0.2, 0.5, 0.8, 0, 0.3, 0.6, 0.2}, {1.5, 0.4, 0.4, 0.6, 0, 0, 0.4},
      {0.9, 0.3, 0.1, 0.8, 0.2, 0, 0.1}, {kNaN, 0.5, 0.5, 0, 0.5, 0.5, 0},
      {kInf, kInf, kInf, 0, 0, 0, 1},    {-kInf, 0.5, 1, 0, 0.5, 1, 0},
  };
  for (const Split& p : split) {
    // K is purely an output here, so its starting value must not influence the result.
    double k = -7;
    c = p.c, m = p.m, y = p.y;
    CMYtoCMYK(c, m, y, k);
    EXPECT_NEAR(c, p.wc, 1e-12) << p.c << " " << p.m << " " << p.y;
    EXPECT_NEAR(m, p.wm, 1e-12);
    EXPECT_NEAR(y, p.wy, 1e-12);
    EXPECT_NEAR(k, p.wk, 1e-12);
  }
}

TEST(Colors, RandomColorsDrawBlueGreenRedFromTheSharedGenerator) {
  using vek::platform::Random;
  using vek::platform::RandSeed;
  RandSeed = 12345;
  // Declarators are evaluated left to right, which fixes the draw order as blue, green, red.
  // Reseeding with the same number then lets RandomColor replay these draws.
  int32_t b = Random(256), g = Random(256), r = Random(256);
  RandSeed = 12345;
  EXPECT_EQ(RandomColor(), static_cast<TColor>(r | (g << 8) | (b << 16)));

  RandSeed = 777;
  // Ranges include both ends, so 10 to 20 spans 11 values. Green has a single possible value but
  // still makes its draw, keeping red third in the sequence.
  int32_t b2 = 10 + Random(11), g2 = 0 + Random(1), r2 = 200 + Random(56);
  RandSeed = 777;
  EXPECT_EQ(RandomColor(200, 255, 0, 0, 10, 20), static_cast<TColor>(r2 | (g2 << 8) | (b2 << 16)));

  for (int n = 0; n < 500; ++n) {
    TColor c = RandomColor(7, 7, 100, 110, 30, 20);  // blue range given backwards
    EXPECT_EQ(c & 0xFF, 7u);
    EXPECT_GE((c >> 8) & 0xFF, 100u);
    EXPECT_LE((c >> 8) & 0xFF, 110u);
    // The shift is not masked, so these two bounds also fail if the top byte is not 0.
    EXPECT_GE(c >> 16, 20u);
    EXPECT_LE(c >> 16, 30u);
  }
  // The full range spans 256 values, one more than a uint8_t can hold, so its width must be
  // computed in a wider type.
  TColor any = RandomColor(0, 255, 0, 255, 0, 255);
  EXPECT_EQ(any >> 24, 0u);
}

}  // namespace
