/*
 * Gives each font a shared face: its height becomes a pixel size, which joins name and style in a
 * text key, and a face is built only when that key is new.
 */
#include "vek/platform/internal/fontface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"
#include "vek/platform/internal/fontface_host.h"
#include "vek/platform/strutil.h"
#include "vek/platform/utf8.h"

namespace vek::platform::internal {

char32_t Cp1252ToUnicode(uint8_t c) { return Cp1252ToCodePoint(c); }

SizeRequest RequestedSize(const TFont& font) {
  int32_t h = font.GetHeight();
  if (h < 0) return {h == INT32_MIN ? INT32_MAX : -h, false};
  if (h > 0) return {h, true};
  // Height 0 means 8 points: at 96 pixels per inch, 10.67 rounds to 11.
  return {static_cast<int32_t>(std::lround(8.0 * font.GetPixelsPerInch() / 72.0)), false};
}

[[noreturn]] void NotFound(const std::string& name) {
  throw EInvalidGraphic("Font \"" + name + "\" not found");
}

namespace {

std::string CacheKey(const TFont& font) {
  SizeRequest r = RequestedSize(font);
  // The mask keeps bold and italic, so fonts differing only in underline or strikeout share a
  // face.
  return LowerCase(font.GetName()) + '\n' + std::to_string(font.GetStyle() & 3) + '\n' +
         std::to_string(std::min(r.pixels, kMaxPixels)) + (r.cell ? "c" : "e");
}

}  // namespace

TFontFace& AcquireFontFace(const TFont& Font) {
  std::string key = CacheKey(Font);
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  auto face = NewFace(Font);
  // Taken before the move empties `face`; the object itself stays put as the map grows.
  TFontFace& ref = *face;
  cache.emplace(std::move(key), std::move(face));
  return ref;
}

}  // namespace vek::platform::internal
