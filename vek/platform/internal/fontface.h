// The glyph source behind TCanvas text: a font face at one pixel size with its rendered
// glyphs. On Linux the face is found through fontconfig and rendered by FreeType; on Windows it
// is a GDI font whose glyphs come from GetGlyphOutline. Glyphs are rendered once per face and
// character and kept.
#ifndef VEK_PLATFORM_INTERNAL_FONTFACE_H_
#define VEK_PLATFORM_INTERNAL_FONTFACE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vek/platform/graphics.h"

namespace vek::platform {
class TFont;
}  // namespace vek::platform

namespace vek::platform::internal {

// The Unicode character that a Windows-1252 byte stands for (the five unassigned bytes 0x81,
// 0x8D, 0x8F, 0x90 and 0x9D stand for the control characters of the same number).
char32_t Cp1252ToUnicode(uint8_t c);

// One rendered character: coverage 0 … 255 per pixel, `Width` by `Rows`, placed with its
// top-left pixel at (pen x + Left, baseline - Top); the pen then moves by Advance.
struct TGlyph {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Rows = 0;
  int32_t Advance = 0;
  std::vector<uint8_t> Coverage;
};

class TFontFace {
 public:
  virtual ~TFontFace() = default;
  // Pixels above and below the baseline; their sum is the text height.
  int32_t Ascent = 0;
  int32_t Descent = 0;
  // Underline: its top row below the baseline and its thickness, in pixels.
  int32_t UnderlineOffset = 1;
  int32_t UnderlineThickness = 1;

  // The glyph of a Windows-1252 character (rendered on first use).
  const TGlyph& Glyph(uint8_t c) {
    if (!FLoaded[c]) {
      Render(c, FGlyphs[c]);
      FLoaded[c] = true;
    }
    return FGlyphs[c];
  }

 protected:
  virtual void Render(uint8_t c, TGlyph& glyph) = 0;

 private:
  std::array<TGlyph, 256> FGlyphs;
  std::array<bool, 256> FLoaded{};
};

// The face for a font's name, style and height (kept for later calls). Raises EInvalidGraphic
// naming the family when the host has no such font.
TFontFace& AcquireFontFace(const TFont& Font);

}  // namespace vek::platform::internal

#endif  // VEK_PLATFORM_INTERNAL_FONTFACE_H_
