#include "vek/platform/internal/fontface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"
#include "vek/platform/internal/fontface_host.h"
#include "vek/platform/strutil.h"

namespace vek::platform::internal {

char32_t Cp1252ToUnicode(uint8_t c) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

SizeRequest RequestedSize(const TFont& font) {
  int32_t h = font.GetHeight();
  if (h < 0) return {h == INT32_MIN ? INT32_MAX : -h, false};
  if (h > 0) return {h, true};
  return {static_cast<int32_t>(std::lround(8.0 * font.GetPixelsPerInch() / 72.0)), false};
}

[[noreturn]] void NotFound(const std::string& name) {
  throw EInvalidGraphic("Font \"" + name + "\" not found");
}

namespace {

std::string CacheKey(const TFont& font) {
  SizeRequest r = RequestedSize(font);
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
  TFontFace& ref = *face;
  cache.emplace(std::move(key), std::move(face));
  return ref;
}

}  // namespace vek::platform::internal
