/*
 * Converts colours between packed TColor, RGB, hue-saturation-intensity, CMY and CMYK, and mixes
 * or randomly draws them. A packed colour has red in the lowest byte, then green, then blue; the
 * helpers take it apart and Pack rebuilds it with a zero top byte, whatever the input had there.
 */
#include "vek/vekcolors/colors.h"

#include <cmath>
#include <utility>

#include "vek/platform/random.h"

namespace Vekcolors {

using namespace vek::platform;

const TColor PredefinedColors[kPredefinedColorCount] = {
    clBlack,
    clMaroon,
    clGreen,
    clOlive,
    clNavy,
    clPurple,
    clTeal,
    clGray,
    clSilver,
    clRed,
    clLime,
    clYellow,
    clBlue,
    clFuchsia,
    clAqua,
    clWhite,
    clMoneyGreen,
    clSkyBlue,
    clCream,
    clMedGray,
    clActiveBorder,
    clActiveCaption,
    clAppWorkSpace,
    clBackground,
    clBtnFace,
    clBtnHighlight,
    clBtnShadow,
    clBtnText,
    clCaptionText,
    clDefault,
    clGrayText,
    clHighlight,
    clHighlightText,
    clInactiveBorder,
    clInactiveCaption,
    clInactiveCaptionText,
    clInfoBk,
    clInfoText,
    clMenu,
    clMenuText,
    clNone,
    clScrollBar,
    cl3DDkShadow,
    cl3DLight,
    clWindow,
    clWindowFrame,
    clWindowText,
};

namespace {

constexpr uint32_t Red(TColor c) { return c & 0xFF; }
constexpr uint32_t Green(TColor c) { return (c >> 8) & 0xFF; }
constexpr uint32_t Blue(TColor c) { return (c >> 16) & 0xFF; }
// Packs components, each taken modulo 256.
constexpr TColor Pack(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// Below 0 or not a number gives 0, above 1 gives 1.
double Clamp01(double v) {
  // Negated so that a NaN, which fails every comparison, also ends here.
  if (!(v >= 0)) return 0;
  return v > 1 ? 1 : v;
}

// round(255 * v) for v in 0 … 1, ties to even.
int32_t Scale255(double v) { return static_cast<int32_t>(std::nearbyint(255.0 * v)); }

}  // namespace

TColor InterpolateColor(TColor first, TColor second, double fraction) {
  const double f = Clamp01(fraction);
  // Works in doubles because b - a may be negative. Truncation makes the middle of 0 and 255 come
  // out as 127 in either direction.
  auto mix = [f](uint32_t a, uint32_t b) {
    return static_cast<uint32_t>(static_cast<int32_t>(
        std::trunc((static_cast<double>(b) - static_cast<double>(a)) * f + a)));
  };
  return Pack(mix(Red(first), Red(second)), mix(Green(first), Green(second)),
              mix(Blue(first), Blue(second)));
}

TColor ReverseRGBColor(TColor color) { return Pack(Blue(color), Green(color), Red(color)); }

TColor InvertColor(TColor color) {
  return Pack(255 - Blue(color), 255 - Green(color), 255 - Red(color));
}

void HSItoRGB(double H, double S, double I, int32_t& R, int32_t& G, int32_t& B) {
  S = Clamp01(S);
  I = Clamp01(I);
  // Any hue out of range becomes 0 and is not wrapped: 400 gives 0, not 40.
  if (!(H >= 0 && H < 360)) H = 0;
  if (S == 0) {
    R = G = B = Scale255(I);
    return;
  }
  const double h = H / 60;
  int k = static_cast<int>(std::trunc(h));
  if (k > 5) k = 5;  // an H just below 360 whose quotient rounds up to 6
  const double f = h - k;
  // With H = 90 and S = I = 1, k is 1, f is 0.5, p is 0 and q is 0.5, so row 1 gives (128, 255,
  // 0); 127.5 rounds to the even 128.
  const double p = I * (1 - S), q = I * (1 - S * f), t = I * (1 - S * (1 - f));
  const double table[6][3] = {{I, t, p}, {q, I, p}, {p, I, t}, {p, q, I}, {t, p, I}, {I, p, q}};
  R = Scale255(table[k][0]);
  G = Scale255(table[k][1]);
  B = Scale255(table[k][2]);
}

void RGBtoHSI(int32_t R, int32_t G, int32_t B, double& H, double& S, double& I) {
  // Doubles throughout: the components may be anything, and max - min must not overflow.
  const double r = R, g = G, b = B;
  double max = r;
  // The strict comparisons keep the earlier component on a tie.
  int which = 0;
  if (g > max) {
    max = g;
    which = 1;
  }
  if (b > max) {
    max = b;
    which = 2;
  }
  const double min = std::fmin(r, std::fmin(g, b));
  const double delta = max - min;
  I = max / 255;
  // Black is handled before the division by max.
  if (max == 0) {
    S = 0;
    H = 0;
    return;
  }
  S = delta / max;
  if (S == 0) {
    // A grey has no hue and reports -1, unlike black, which reports 0.
    H = -1;
    return;
  }
  if (which == 0)
    H = (g - b) / delta;
  else if (which == 1)
    H = (b - r) / delta + 2;
  else
    H = (r - g) / delta + 4;
  H *= 60;
  // Red with some blue comes out negative: (255, 0, 128) gives about -30, hence 330.
  if (H < 0) H += 360;
}

TColor RandomColor() {
  // Separate statements fix the order of draws as blue, green, red; as arguments of Pack their
  // order would be unspecified.
  const uint32_t b = static_cast<uint32_t>(Random(256));
  const uint32_t g = static_cast<uint32_t>(Random(256));
  const uint32_t r = static_cast<uint32_t>(Random(256));
  return Pack(r, g, b);
}

TColor RandomColor(uint8_t RMin, uint8_t RMax, uint8_t GMin, uint8_t GMax, uint8_t BMin,
                   uint8_t BMax) {
  auto draw = [](uint8_t lo, uint8_t hi) {
    // Reversed bounds are accepted. Both ends are included: 10 and 12 ask for Random(3).
    if (hi < lo) std::swap(lo, hi);
    return lo + static_cast<uint32_t>(Random(hi - lo + 1));
  };
  const uint32_t b = draw(BMin, BMax);
  const uint32_t g = draw(GMin, GMax);
  const uint32_t r = draw(RMin, RMax);
  return Pack(r, g, b);
}

void CMYtoRGB(double C, double M, double Y, uint8_t& R, uint8_t& G, uint8_t& B) {
  R = static_cast<uint8_t>(Scale255(1 - Clamp01(C)));
  G = static_cast<uint8_t>(Scale255(1 - Clamp01(M)));
  B = static_cast<uint8_t>(Scale255(1 - Clamp01(Y)));
}

void RGBtoCMY(uint8_t R, uint8_t G, uint8_t B, double& C, double& M, double& Y) {
  C = 1 - R / 255.0;
  M = 1 - G / 255.0;
  Y = 1 - B / 255.0;
}

void CMYKtoCMY(double& C, double& M, double& Y, double K) {
  // Black is added to each ink and the sum capped: 0.7 with K = 0.5 gives 1.
  C = Clamp01(C + K);
  M = Clamp01(M + K);
  Y = Clamp01(Y + K);
}

void CMYtoCMYK(double& C, double& M, double& Y, double& K) {
  C = Clamp01(C);
  M = Clamp01(M);
  Y = Clamp01(Y);
  // K is the smallest ink and is taken out of all three: (0.5, 0.7, 0.2) becomes (0.3, 0.5, 0)
  // with K = 0.2.
  K = C;
  if (M < K) K = M;
  if (Y < K) K = Y;
  C -= K;
  M -= K;
  Y -= K;
}

}  // namespace Vekcolors
