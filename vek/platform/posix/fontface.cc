// Font faces on POSIX hosts: found through fontconfig, rendered by FreeType.
#include <algorithm>
#include <cmath>
#include <string>

#include "vek/platform/canvas.h"
#include "vek/platform/dynlib.h"
#include "vek/platform/exception.h"
#include "vek/platform/internal/fontface_host.h"
#include "vek/platform/strutil.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace vek::platform {
namespace {

using namespace internal;  // the shared size rule and errors

// The FreeType and fontconfig functions canvas text uses. Both libraries are opened by the
// first text drawn, not linked.
// clang-format off
#define VEK_FT_FUNCTIONS(X, P)                                                               \
  X(P, Init_FreeType) X(P, Done_FreeType) X(P, New_Face) X(P, Done_Face)                     \
  X(P, Set_Pixel_Sizes) X(P, Get_Sfnt_Table) X(P, Get_Char_Index) X(P, Load_Glyph)
#define VEK_FC_FUNCTIONS(X, P)                                                               \
  X(P, Init) X(P, Fini) X(P, PatternCreate) X(P, PatternDestroy) X(P, PatternAddString)      \
  X(P, PatternAddInteger) X(P, PatternGetString) X(P, PatternGetInteger)                     \
  X(P, ObjectSetBuild) X(P, ObjectSetDestroy) X(P, FontList) X(P, FontSetDestroy)            \
  X(P, ConfigSubstitute) X(P, DefaultSubstitute) X(P, FontMatch)
// clang-format on
VEK_RUNTIME_API(FtApi, FT_, VEK_FT_FUNCTIONS);
VEK_RUNTIME_API(FcApi, Fc, VEK_FC_FUNCTIONS);

// The renderer and the faces opened with it, closed together (and fontconfig's tables
// released) when the program ends.
struct FontHost {
  // Both pointers come from Host(), and LoadedHost() raises while either is null, so code that
  // goes through LoadedHost() can use them without a check.
  const FtApi* ft = nullptr;  // set once the libraries are loaded
  const FcApi* fc = nullptr;
  FT_Library lib = nullptr;
  FaceCache faces;
  bool fc_started = false;
  // The faces go first because closing a face needs the FreeType library it was opened with. Each
  // library is shut down only if its start succeeded; a non-null lib also means ft is set, since
  // lib is created through it.
  ~FontHost() {
    faces.clear();
    if (lib != nullptr) ft->Done_FreeType(lib);
    if (fc_started) fc->Fini();
  }
};

// Raises nothing itself when a library is missing: the pointers then stay null and the next call
// asks for the functions again.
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

// Creates the FreeType library object on first use. After a failure lib is put back to null, so
// that a later call tries again and ~FontHost does not release a library that never started.
FT_Library Library() {
  FontHost& h = LoadedHost();
  if (h.lib == nullptr && h.ft->Init_FreeType(&h.lib) != 0) {
    h.lib = nullptr;
    throw EInvalidGraphic("Cannot start the font renderer");
  }
  return h.lib;
}

// The flag is set only by a successful Init, so a failed start is tried again on the next call and
// Fini is not run for it.
bool StartFontconfig() {
  FontHost& h = LoadedHost();
  if (!h.fc_started) h.fc_started = h.fc->Init() == FcTrue;
  return h.fc_started;
}

const FtApi& Ft() { return *LoadedHost().ft; }
const FcApi& Fc() { return *LoadedHost().fc; }

// Generic names are aliases that fontconfig's rules turn into real families at match time, so
// FamilyExists accepts them without looking for a font of that name.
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
  // The null pointer ends the variable argument list, and the cast gives it the pointer type the
  // callee reads.
  FcObjectSet* os = Fc().ObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
  // FontList returns only fonts that fit the pattern, whereas FontMatch settles for the closest
  // one, so only a listing can tell that a family is absent.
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
    // Fontconfig must be started before FamilyExists queries it, which the order of this test
    // ensures. The family is checked here because the match below would put some other font in
    // place of an unknown one.
    if (!StartFontconfig() || !FamilyExists(name)) NotFound(name);
    FcPattern* pat = Fc().PatternCreate();
    Fc().PatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    Fc().PatternAddInteger(
        pat, FC_WEIGHT,
        (font.GetStyle() & FontStyleBit(fsBold)) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    Fc().PatternAddInteger(
        pat, FC_SLANT,
        (font.GetStyle() & FontStyleBit(fsItalic)) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before FontMatch: the first applies the configured rules, such
    // as aliases, and the second fills in values the pattern still lacks.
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
    // Selects the face inside a collection file; index stays 0 when the pattern has no such entry.
    Fc().PatternGetInteger(match, FC_INDEX, 0, &index);
    // The file name belongs to the match pattern, so it is copied before the pattern is destroyed.
    std::string path(reinterpret_cast<const char*>(file));
    Fc().PatternDestroy(match);
    if (ft_.New_Face(Library(), path.c_str(), index, &face_) != 0) NotFound(name);

    // The vertical extent the home platform uses: the OS/2 table's Windows ascent and descent.
    double upem = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    // FreeType gives the descender as a negative number below the baseline; desc is kept positive.
    // These values stand when the OS/2 table is missing or its two Windows values are zero.
    double asc = face_->ascender, desc = -face_->descender;
    if (auto* os2 = static_cast<TT_OS2*>(ft_.Get_Sfnt_Table(face_, FT_SFNT_OS2));
        os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
    SizeRequest r = RequestedSize(font);
    double em = std::min(r.pixels, kMaxPixels);
    // A cell request gives the height of ascent plus descent, so it is scaled down to an em size.
    // With upem 2048, asc 1854 and desc 434, a cell of 16 pixels gives 16 * 2048 / 2288 = 14.3, so
    // em_px is 14; Ascent then rounds to 13 and Descent to 3, 16 together again.
    if (r.cell) em = em * upem / (asc + desc);
    int32_t em_px = std::max<int32_t>(1, static_cast<int32_t>(std::lround(em)));
    ft_.Set_Pixel_Sizes(face_, 0, em_px);
    // The metrics are scaled by the rounded em_px, the size the glyphs are rendered at, not by the
    // fractional em.
    Ascent = static_cast<int32_t>(std::lround(asc * em_px / upem));
    Descent = static_cast<int32_t>(std::lround(desc * em_px / upem));
    UnderlineOffset = std::max<int32_t>(
        1, static_cast<int32_t>(std::lround(-face_->underline_position * em_px / upem)));
    UnderlineThickness = std::max<int32_t>(
        1, static_cast<int32_t>(std::lround(face_->underline_thickness * em_px / upem)));
  }
  ~FreeTypeFace() override { ft_.Done_Face(face_); }

 protected:
  // When the glyph cannot be loaded, g is left as the caller passed it. A character the font lacks
  // has index 0 and is drawn as the font's missing-glyph shape.
  void Render(uint8_t c, TGlyph& g) override {
    FT_UInt index = ft_.Get_Char_Index(face_, Cp1252ToUnicode(c));
    if (ft_.Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return;
    FT_GlyphSlot slot = face_->glyph;
    // The advance is in 64ths of a pixel, and adding 32 rounds to the nearest: 608 (9.5 pixels)
    // becomes 640 >> 6 = 10. It is set before the pixel mode check, so a glyph without a gray
    // bitmap still moves the pen.
    g.Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = static_cast<int32_t>(bm.width);
    g.Rows = static_cast<int32_t>(bm.rows);
    g.Coverage.resize(static_cast<size_t>(g.Width) * g.Rows);
    for (int32_t y = 0; y < g.Rows; ++y) {
      // Coverage is stored top row first without padding. With a negative pitch the bottom row
      // comes first in memory: for 3 rows and pitch -8, y = 0 reads from offset 16.
      const uint8_t* row = bm.pitch >= 0
                               ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                               : bm.buffer + static_cast<ptrdiff_t>(g.Rows - 1 - y) * -bm.pitch;
      std::copy(row, row + g.Width, g.Coverage.begin() + static_cast<ptrdiff_t>(y) * g.Width);
    }
  }

 private:
  // Initialised before the constructor body runs, so a missing library raises before any
  // fontconfig call.
  const FtApi& ft_ = Ft();
  FT_Face face_ = nullptr;
};

}  // namespace

namespace internal {

// Uses Host() rather than LoadedHost(), so reaching the cache does not raise when a library is
// missing.
FaceCache& Cache() { return Host().faces; }

std::unique_ptr<TFontFace> NewFace(const TFont& font) {
  return std::make_unique<FreeTypeFace>(font);
}

}  // namespace internal
}  // namespace vek::platform
