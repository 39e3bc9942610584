/*
 * Resolves colour values to plain RGB and translates between colour constants and their
 * identifiers. A system colour carries an index, which ColorToRGB passes to GetSysColor; that asks
 * Windows or, elsewhere, reads a table in this process that SetSysColor can change. The identifier
 * functions scan one fixed list in opposite directions and never resolve a system colour on the
 * way.
 */
#include "vek/platform/graphics.h"

#include <array>

#include "vek/platform/strutil.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vek::platform {
namespace {

// Red goes in the lowest byte: (58, 110, 165) gives 0x00A56E3A. Nothing is masked, so each
// argument must stay within 0 to 255 or it spills into the next channel.
constexpr TColor RGBOf(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

#ifndef _WIN32
// The classic Windows scheme, by system colour index.
constinit std::array<TColor, kSysColorCount> g_sys_colors{{
    RGBOf(212, 208, 200),  // 0 scroll bar
    RGBOf(58, 110, 165),   // 1 desktop
    RGBOf(10, 36, 106),    // 2 active caption
    RGBOf(128, 128, 128),  // 3 inactive caption
    RGBOf(212, 208, 200),  // 4 menu
    RGBOf(255, 255, 255),  // 5 window
    RGBOf(0, 0, 0),        // 6 window frame
    RGBOf(0, 0, 0),        // 7 menu text
    RGBOf(0, 0, 0),        // 8 window text
    RGBOf(255, 255, 255),  // 9 caption text
    RGBOf(212, 208, 200),  // 10 active border
    RGBOf(212, 208, 200),  // 11 inactive border
    RGBOf(128, 128, 128),  // 12 application workspace
    RGBOf(10, 36, 106),    // 13 highlight
    RGBOf(255, 255, 255),  // 14 highlighted text
    RGBOf(212, 208, 200),  // 15 button face
    RGBOf(128, 128, 128),  // 16 button shadow
    RGBOf(128, 128, 128),  // 17 grayed text
    RGBOf(0, 0, 0),        // 18 button text
    RGBOf(212, 208, 200),  // 19 inactive caption text
    RGBOf(255, 255, 255),  // 20 button highlight
    RGBOf(64, 64, 64),     // 21 3-D dark shadow
    RGBOf(212, 208, 200),  // 22 3-D light
    RGBOf(0, 0, 0),        // 23 tooltip text
    RGBOf(255, 255, 225),  // 24 tooltip background
    RGBOf(181, 181, 181),  // 25 (unused)
    RGBOf(0, 0, 128),      // 26 hot-tracked item
    RGBOf(166, 202, 240),  // 27 active caption gradient
    RGBOf(192, 192, 192),  // 28 inactive caption gradient
    RGBOf(49, 106, 197),   // 29 menu highlight
    RGBOf(236, 233, 216),  // 30 menu bar
}};
#endif

struct ColorIdent {
  TColor color;
  const char* name;
};

constexpr ColorIdent kIdents[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

}  // namespace

TColor GetSysColor(int Index) {
  if (Index < 0 || Index >= kSysColorCount) return clBlack;
#ifdef _WIN32
  // The leading :: selects the Windows function; without it this function would call itself.
  return static_cast<TColor>(::GetSysColor(Index)) & 0x00FFFFFF;
#else
  return g_sys_colors[Index];
#endif
}

void SetSysColor(int Index, TColor RGB) {
#ifdef _WIN32
  (void)Index;
  (void)RGB;
#else
  // An entry is stored with its top byte cleared, so a looked-up colour is always plain RGB and
  // never needs resolving again.
  if (Index >= 0 && Index < kSysColorCount) g_sys_colors[Index] = RGB & 0x00FFFFFF;
#endif
}

TColor ColorToRGB(TColor Color) {
  // The whole top byte must be 0x80. clBtnFace, 0x8000000F, gives index 15, which in the initial
  // non-Windows table is (212, 208, 200).
  if ((Color & 0xFF000000u) == 0x80000000u) {
    uint32_t index = Color & 0x00FFFFFFu;
    // The index can be as large as 0xFFFFFF, so it is checked unsigned before the cast to int.
    return index < static_cast<uint32_t>(kSysColorCount) ? GetSysColor(static_cast<int>(index))
                                                         : clBlack;
  }
  // The special values also lose their top byte here: clNone becomes white (0x00FFFFFF) and
  // clDefault becomes black. Callers that treat them specially must test for them before
  // converting.
  return Color & 0x00FFFFFF;
}

// Matches the exact value, not the colour it looks like: 0x80000005 gives "clWindow", while the
// RGB value that clWindow resolves to is looked up as itself. `Ident` is left untouched when
// nothing matches.
bool ColorToIdent(TColor Color, std::string& Ident) {
  for (const ColorIdent& c : kIdents) {
    if (c.color == Color) {
      Ident = c.name;
      return true;
    }
  }
  return false;
}

bool IdentToColor(const std::string& Ident, TColor& Color) {
  for (const ColorIdent& c : kIdents) {
    if (SameTextAscii(Ident, c.name)) {
      Color = c.color;
      return true;
    }
  }
  return false;
}

}  // namespace vek::platform
