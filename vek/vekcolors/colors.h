// Colour conversions between the packed colour value and the HSI, CMY and CMYK models,
// blending, component exchange and inversion, random colours and the predefined colours.
//
// Every routine is total: out-of-range and not-a-number inputs are clamped where a routine
// says so, and no routine raises. Rounding is to the nearest integer with ties to even.
#ifndef VEK_VEKCOLORS_COLORS_H_
#define VEK_VEKCOLORS_COLORS_H_

#include <cstdint>

#include "vek/platform/export.h"
#include "vek/platform/graphics.h"

namespace Vekcolors {

using vek::platform::TColor;

// The 47 predefined colours: the 16 basic colours, four light tints, then the platform's system
// colours and its two special values (clDefault, clNone) in the alphabetical order of their
// platform names. Indexed from 0.
inline constexpr int kPredefinedColorCount = 47;
extern VEK_API const TColor PredefinedColors[kPredefinedColorCount];

// The colour (second - first) * fraction + first, component by component, truncated toward
// zero. The fraction is clamped to 0 … 1 (not-a-number gives 0); top bytes are ignored and the
// result's top byte is 0.
TColor InterpolateColor(TColor first, TColor second, double fraction);
// Red and blue exchanged; top byte 0.
TColor ReverseRGBColor(TColor color);
// The complement of each component with red and blue exchanged: red = 255 - blue,
// green = 255 - green, blue = 255 - red; top byte 0.
TColor InvertColor(TColor color);

// HSI (H in degrees 0 <= H < 360, S and I in 0 … 1) to components 0 … 255. S and I are clamped
// to 0 … 1; an H below 0, at least 360 or not a number is taken as 0.
void HSItoRGB(double H, double S, double I, int32_t& R, int32_t& G, int32_t& B);
// Components (used as given) to HSI. Black gives H 0, S 0, I 0; any other grey gives H -1, S 0.
void RGBtoHSI(int32_t R, int32_t G, int32_t B, double& H, double& S, double& I);

// A colour drawn from the shared random generator, components in the order blue, green, red.
TColor RandomColor();
// Each component drawn from minimum … maximum (blue, green, red in that order); a range whose
// maximum is below its minimum is taken with its ends swapped.
TColor RandomColor(uint8_t RMin, uint8_t RMax, uint8_t GMin, uint8_t GMax, uint8_t BMin,
                   uint8_t BMax);

// CMY (each clamped to 0 … 1, not-a-number as 0) to components: R = round(255 * (1 - C)) …
void CMYtoRGB(double C, double M, double Y, uint8_t& R, uint8_t& G, uint8_t& B);
// C = 1 - R / 255, M = 1 - G / 255, Y = 1 - B / 255.
void RGBtoCMY(uint8_t R, uint8_t G, uint8_t B, double& C, double& M, double& Y);
// Adds K to each of C, M, Y and clamps the sums to 0 … 1 (not-a-number as 0); K is unchanged.
void CMYKtoCMY(double& C, double& M, double& Y, double K);
// Clamps C, M, Y to 0 … 1, takes K as their smallest and subtracts it from each (no rescaling).
void CMYtoCMYK(double& C, double& M, double& Y, double& K);

}  // namespace Vekcolors

#endif  // VEK_VEKCOLORS_COLORS_H_
