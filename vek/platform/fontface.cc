#include "vek/platform/fontface.h"

#include <cmath>
#include <map>
#include <string>

#include "vek/platform/canvas.h"
#include "vek/platform/dynlib.h"
#include "vek/platform/exception.h"
#include "vek/platform/strutil.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#endif

namespace vek::platform {

char32_t Cp1252ToUnicode(uint8_t c) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

namespace {

// The character height in pixels asked for by a font, and whether it is a cell height.
struct SizeRequest {
  int32_t pixels;
  bool cell;
};

SizeRequest RequestedSize(const TFont& font) {
  int32_t h = font.GetHeight();
  if (h < 0) return {h == INT32_MIN ? INT32_MAX : -h, false};
  if (h > 0) return {h, true};
  return {static_cast<int32_t>(std::lround(8.0 * font.GetPixelsPerInch() / 72.0)), false};
}

// Sizes beyond this are drawn at this size: glyphs larger than any bitmap gain nothing.
constexpr int32_t kMaxPixels = 4096;

std::string CacheKey(const TFont& font) {
  SizeRequest r = RequestedSize(font);
  return LowerCase(font.GetName()) + '\n' + std::to_string(font.GetStyle() & 3) + '\n' +
         std::to_string(std::min(r.pixels, kMaxPixels)) + (r.cell ? "c" : "e");
}

using FaceCache = std::map<std::string, std::unique_ptr<TFontFace>>;

[[noreturn]] void NotFound(const std::string& name) {
  throw EInvalidGraphic("Font \"" + name + "\" not found");
}

#ifndef _WIN32

// The FreeType and fontconfig functions canvas text uses. Both libraries are opened by the
// first text drawn, not linked.
#define VEK_FT_FUNCTIONS(X, P)                                                               \
  X(P, Init_FreeType) X(P, Done_FreeType) X(P, New_Face) X(P, Done_Face)                     \
  X(P, Set_Pixel_Sizes) X(P, Get_Sfnt_Table) X(P, Get_Char_Index) X(P, Load_Glyph)
#define VEK_FC_FUNCTIONS(X, P)                                                               \
  X(P, Init) X(P, Fini) X(P, PatternCreate) X(P, PatternDestroy) X(P, PatternAddString)      \
  X(P, PatternAddInteger) X(P, PatternGetString) X(P, PatternGetInteger)                     \
  X(P, ObjectSetBuild) X(P, ObjectSetDestroy) X(P, FontList) X(P, FontSetDestroy)            \
  X(P, ConfigSubstitute) X(P, DefaultSubstitute) X(P, FontMatch)
VEK_RUNTIME_API(FtApi, FT_, VEK_FT_FUNCTIONS);
VEK_RUNTIME_API(FcApi, Fc, VEK_FC_FUNCTIONS);

// The renderer and the faces opened with it, closed together (and fontconfig's tables
// released) when the program ends.
struct FontHost {
  const FtApi* ft = nullptr;  // set once the libraries are loaded
  const FcApi* fc = nullptr;
  FT_Library lib = nullptr;
  FaceCache faces;
  bool fc_started = false;
  ~FontHost() {
    faces.clear();
    if (lib != nullptr) ft->Done_FreeType(lib);
    if (fc_started) fc->Fini();
  }
};

FontHost& Host() {
  // The libraries are made first, so that they outlive the faces closed by the host.
  static TRuntimeLibrary<FtApi> freetype("libfreetype.so.6", FtApi::Bind);
  static TRuntimeLibrary<FcApi> fontconfig("libfontconfig.so.1", FcApi::Bind);
  static FontHost host;
  if (host.ft == nullptr || host.fc == nullptr) {
    host.ft = freetype.Functions();
    host.fc = fontconfig.Functions();
  }
  return host;
}

// Both libraries' functions (raises when either cannot be loaded).
FontHost& LoadedHost() {
  FontHost& h = Host();
  if (h.ft == nullptr || h.fc == nullptr)
    throw EInvalidGraphic("Cannot start the font renderer: FreeType or fontconfig is missing");
  return h;
}

FT_Library Library() {
  FontHost& h = LoadedHost();
  if (h.lib == nullptr && h.ft->Init_FreeType(&h.lib) != 0) {
    h.lib = nullptr;
    throw EInvalidGraphic("Cannot start the font renderer");
  }
  return h.lib;
}

FaceCache& Cache() { return Host().faces; }

bool StartFontconfig() {
  FontHost& h = LoadedHost();
  if (!h.fc_started) h.fc_started = h.fc->Init() == FcTrue;
  return h.fc_started;
}

const FtApi& Ft() { return *LoadedHost().ft; }
const FcApi& Fc() { return *LoadedHost().fc; }

bool IsGenericFamily(const std::string& name) {
  for (const char* g : {"sans-serif", "sans", "serif", "monospace", "mono"})
    if (SameTextAscii(name, g)) return true;
  return false;
}

// Whether fontconfig knows a font of that family (or the name is a generic family).
bool FamilyExists(const std::string& name) {
  if (name.empty()) return false;
  if (IsGenericFamily(name)) return true;
  FcPattern* pat = Fc().PatternCreate();
  Fc().PatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcObjectSet* os = Fc().ObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
  FcFontSet* fs = Fc().FontList(nullptr, pat, os);
  bool found = fs != nullptr && fs->nfont > 0;
  if (fs != nullptr) Fc().FontSetDestroy(fs);
  Fc().ObjectSetDestroy(os);
  Fc().PatternDestroy(pat);
  return found;
}

class FreeTypeFace : public TFontFace {
 public:
  FreeTypeFace(const TFont& font) {
    const std::string& name = font.GetName();
    if (!StartFontconfig() || !FamilyExists(name)) NotFound(name);
    FcPattern* pat = Fc().PatternCreate();
    Fc().PatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    Fc().PatternAddInteger(pat, FC_WEIGHT,
                        (font.GetStyle() & FontStyleBit(fsBold)) ? FC_WEIGHT_BOLD
                                                                 : FC_WEIGHT_REGULAR);
    Fc().PatternAddInteger(pat, FC_SLANT,
                        (font.GetStyle() & FontStyleBit(fsItalic)) ? FC_SLANT_ITALIC
                                                                   : FC_SLANT_ROMAN);
    Fc().ConfigSubstitute(nullptr, pat, FcMatchPattern);
    Fc().DefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = Fc().FontMatch(nullptr, pat, &result);
    Fc().PatternDestroy(pat);
    FcChar8* file = nullptr;
    int index = 0;
    if (match == nullptr || Fc().PatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
      if (match != nullptr) Fc().PatternDestroy(match);
      NotFound(name);
    }
    Fc().PatternGetInteger(match, FC_INDEX, 0, &index);
    std::string path(reinterpret_cast<const char*>(file));
    Fc().PatternDestroy(match);
    if (ft_.New_Face(Library(), path.c_str(), index, &face_) != 0) NotFound(name);

    // The vertical extent the home platform uses: the OS/2 table's Windows ascent and descent.
    double upem = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    double asc = face_->ascender, desc = -face_->descender;
    if (auto* os2 = static_cast<TT_OS2*>(ft_.Get_Sfnt_Table(face_, FT_SFNT_OS2));
        os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
    SizeRequest r = RequestedSize(font);
    double em = std::min(r.pixels, kMaxPixels);
    if (r.cell) em = em * upem / (asc + desc);
    int32_t em_px = std::max<int32_t>(1, static_cast<int32_t>(std::lround(em)));
    ft_.Set_Pixel_Sizes(face_, 0, em_px);
    Ascent = static_cast<int32_t>(std::lround(asc * em_px / upem));
    Descent = static_cast<int32_t>(std::lround(desc * em_px / upem));
    UnderlineOffset =
        std::max<int32_t>(1, static_cast<int32_t>(std::lround(-face_->underline_position *
                                                              em_px / upem)));
    UnderlineThickness = std::max<int32_t>(
        1, static_cast<int32_t>(std::lround(face_->underline_thickness * em_px / upem)));
  }
  ~FreeTypeFace() override { ft_.Done_Face(face_); }

 protected:
  void Render(uint8_t c, TGlyph& g) override {
    FT_UInt index = ft_.Get_Char_Index(face_, Cp1252ToUnicode(c));
    if (ft_.Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return;
    FT_GlyphSlot slot = face_->glyph;
    g.Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = static_cast<int32_t>(bm.width);
    g.Rows = static_cast<int32_t>(bm.rows);
    g.Coverage.resize(static_cast<size_t>(g.Width) * g.Rows);
    for (int32_t y = 0; y < g.Rows; ++y) {
      const uint8_t* row = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                                         : bm.buffer + static_cast<ptrdiff_t>(g.Rows - 1 - y) *
                                                           -bm.pitch;
      std::copy(row, row + g.Width, g.Coverage.begin() + static_cast<ptrdiff_t>(y) * g.Width);
    }
  }

 private:
  const FtApi& ft_ = Ft();
  FT_Face face_ = nullptr;
};

using HostFace = FreeTypeFace;

#else  // _WIN32

class GdiFace : public TFontFace {
 public:
  GdiFace(const TFont& font) {
    const std::string& name = font.GetName();
    SizeRequest r = RequestedSize(font);
    int32_t px = std::min(r.pixels, kMaxPixels);
    bool bold = font.GetStyle() & FontStyleBit(fsBold);
    bool italic = font.GetStyle() & FontStyleBit(fsItalic);
    font_ = CreateFontA(r.cell ? px : -px, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE,
                        FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        ANTIALIASED_QUALITY, DEFAULT_PITCH, name.c_str());
    dc_ = CreateCompatibleDC(nullptr);
    if (font_ == nullptr || dc_ == nullptr) NotFound(name);
    SelectObject(dc_, font_);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc_, LF_FACESIZE, face);
    if (!SameTextAscii(face, name)) {
      Release();
      NotFound(name);
    }
    TEXTMETRICA tm;
    GetTextMetricsA(dc_, &tm);
    Ascent = tm.tmAscent;
    Descent = tm.tmDescent;
    UnderlineOffset = std::max<int32_t>(1, tm.tmDescent / 2);
    UnderlineThickness = std::max<int32_t>(1, tm.tmHeight / 16);
  }
  ~GdiFace() override { Release(); }

 protected:
  void Render(uint8_t c, TGlyph& g) override {
    MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm;
    DWORD size = GetGlyphOutlineA(dc_, c, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) return;
    g.Advance = gm.gmCellIncX;
    if (size == 0) return;
    std::vector<uint8_t> buf(size);
    if (GetGlyphOutlineA(dc_, c, GGO_GRAY8_BITMAP, &gm, size, buf.data(), &identity) ==
        GDI_ERROR)
      return;
    g.Left = gm.gmptGlyphOrigin.x;
    g.Top = gm.gmptGlyphOrigin.y;
    g.Width = static_cast<int32_t>(gm.gmBlackBoxX);
    g.Rows = static_cast<int32_t>(gm.gmBlackBoxY);
    size_t pitch = (static_cast<size_t>(g.Width) + 3) & ~size_t{3};
    g.Coverage.resize(static_cast<size_t>(g.Width) * g.Rows);
    for (int32_t y = 0; y < g.Rows; ++y)
      for (int32_t x = 0; x < g.Width; ++x)
        g.Coverage[static_cast<size_t>(y) * g.Width + x] =
            static_cast<uint8_t>(std::min(255, buf[y * pitch + x] * 255 / 64));
  }

 private:
  void Release() {
    if (dc_ != nullptr) DeleteDC(dc_);
    if (font_ != nullptr) DeleteObject(font_);
    dc_ = nullptr;
    font_ = nullptr;
  }
  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
};

using HostFace = GdiFace;

FaceCache& Cache() {
  static FaceCache cache;
  return cache;
}

#endif

}  // namespace

TFontFace& AcquireFontFace(const TFont& Font) {
  std::string key = CacheKey(Font);
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  auto face = std::make_unique<HostFace>(Font);
  TFontFace& ref = *face;
  cache.emplace(std::move(key), std::move(face));
  return ref;
}

}  // namespace vek::platform
