// Font faces on Windows: GDI fonts, their glyphs from GetGlyphOutline.
#include <algorithm>
#include <string>
#include <vector>

#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"
#include "vek/platform/internal/fontface_host.h"
#include "vek/platform/strutil.h"

#include <windows.h>

namespace vek::platform {
namespace {

using namespace internal;  // the shared size rule and errors

// Holds one GDI font, selected into a memory device context of its own for as long as the face
// lives. The constructor sets the metrics; Render then draws single characters from that context.
class GdiFace : public TFontFace {
 public:
  GdiFace(const TFont& font) {
    const std::string& name = font.GetName();
    SizeRequest r = RequestedSize(font);
    int32_t px = std::min(r.pixels, kMaxPixels);
    bool bold = font.GetStyle() & FontStyleBit(fsBold);
    bool italic = font.GetStyle() & FontStyleBit(fsItalic);
    // GDI takes a positive height as that of the whole cell and a negative one as that of the
    // characters without internal leading, so 16 and -16 give different sizes.
    font_ = CreateFontA(r.cell ? px : -px, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE,
                        FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        ANTIALIASED_QUALITY, DEFAULT_PITCH, name.c_str());
    dc_ = CreateCompatibleDC(nullptr);
    if (font_ == nullptr || dc_ == nullptr) NotFound(name);
    SelectObject(dc_, font_);
    // CreateFontA silently substitutes another face for a name it does not know, so the name of
    // the selected face is compared with the one asked for.
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc_, LF_FACESIZE, face);
    if (!SameTextAscii(face, name)) {
      // An exception that leaves a constructor does not run the destructor, so the handles are
      // released beforehand.
      Release();
      NotFound(name);
    }
    TEXTMETRICA tm;
    GetTextMetricsA(dc_, &tm);
    Ascent = tm.tmAscent;
    Descent = tm.tmDescent;
    // Division can give 0 for small fonts, and the line must stay visible: a height of 12 gives a
    // thickness of 1, a height of 40 gives 2.
    UnderlineOffset = std::max<int32_t>(1, tm.tmDescent / 2);
    UnderlineThickness = std::max<int32_t>(1, tm.tmHeight / 16);
  }
  ~GdiFace() override { Release(); }

 protected:
  void Render(uint8_t c, TGlyph& g) override {
    // Each FIXED holds its fraction first and then its whole part, so {0, 1} is 1.0.
    MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm;
    DWORD size = GetGlyphOutlineA(dc_, c, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) return;
    g.Advance = gm.gmCellIncX;
    // A blank such as the space has no bitmap but still moves the pen, so its advance is set
    // before this return.
    if (size == 0) return;
    std::vector<uint8_t> buf(size);
    if (GetGlyphOutlineA(dc_, c, GGO_GRAY8_BITMAP, &gm, size, buf.data(), &identity) == GDI_ERROR)
      return;
    g.Left = gm.gmptGlyphOrigin.x;
    g.Top = gm.gmptGlyphOrigin.y;
    g.Width = static_cast<int32_t>(gm.gmBlackBoxX);
    g.Rows = static_cast<int32_t>(gm.gmBlackBoxY);
    // GDI pads each row to a multiple of 4 bytes, while Coverage is packed: a width of 5 is read
    // with a pitch of 8.
    size_t pitch = (static_cast<size_t>(g.Width) + 3) & ~size_t{3};
    g.Coverage.resize(static_cast<size_t>(g.Width) * g.Rows);
    // GDI's grey levels run from 0 to 64 and are spread over 0 to 255: 32 becomes 127 and 64
    // becomes 255.
    for (int32_t y = 0; y < g.Rows; ++y)
      for (int32_t x = 0; x < g.Width; ++x)
        g.Coverage[static_cast<size_t>(y) * g.Width + x] =
            static_cast<uint8_t>(std::min(255, buf[y * pitch + x] * 255 / 64));
  }

 private:
  // The context goes first, because a font should not be deleted while it is selected. Clearing
  // both members makes a second call do nothing.
  void Release() {
    if (dc_ != nullptr) DeleteDC(dc_);
    if (font_ != nullptr) DeleteObject(font_);
    dc_ = nullptr;
    font_ = nullptr;
  }
  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
};

}  // namespace

namespace internal {

FaceCache& Cache() {
  static FaceCache cache;
  return cache;
}

std::unique_ptr<TFontFace> NewFace(const TFont& font) { return std::make_unique<GdiFace>(font); }

}  // namespace internal
}  // namespace vek::platform
