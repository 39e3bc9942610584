// Colours, points and rectangles of the host layer's graphics, and the styles of pens, brushes
// and fonts.
//
// A colour (TColor) is a 32-bit value with red in bits 0-7, green in bits 8-15 and blue in bits
// 16-23. A top byte of 0 marks a plain RGB colour; 0x80 with an index in the low byte marks a
// system colour, which ColorToRGB resolves through the host's table of system colours. The two
// special values are clDefault (0x20000000) and clNone (0x1FFFFFFF).
#ifndef VEK_PLATFORM_GRAPHICS_H_
#define VEK_PLATFORM_GRAPHICS_H_

#include <cstdint>
#include <string>

namespace vek::platform {

using TColor = uint32_t;

inline constexpr TColor clBlack = 0x00000000, clMaroon = 0x00000080, clGreen = 0x00008000,
                        clOlive = 0x00008080, clNavy = 0x00800000, clPurple = 0x00800080,
                        clTeal = 0x00808000, clGray = 0x00808080, clSilver = 0x00C0C0C0,
                        clRed = 0x000000FF, clLime = 0x0000FF00, clYellow = 0x0000FFFF,
                        clBlue = 0x00FF0000, clFuchsia = 0x00FF00FF, clAqua = 0x00FFFF00,
                        clWhite = 0x00FFFFFF, clMoneyGreen = 0x00C0DCC0, clSkyBlue = 0x00F0CAA6,
                        clCream = 0x00F0FBFF, clMedGray = 0x00A4A0A0;

inline constexpr TColor clScrollBar = 0x80000000, clBackground = 0x80000001,
                        clActiveCaption = 0x80000002, clInactiveCaption = 0x80000003,
                        clMenu = 0x80000004, clWindow = 0x80000005, clWindowFrame = 0x80000006,
                        clMenuText = 0x80000007, clWindowText = 0x80000008,
                        clCaptionText = 0x80000009, clActiveBorder = 0x8000000A,
                        clInactiveBorder = 0x8000000B, clAppWorkSpace = 0x8000000C,
                        clHighlight = 0x8000000D, clHighlightText = 0x8000000E,
                        clBtnFace = 0x8000000F, clBtnShadow = 0x80000010, clGrayText = 0x80000011,
                        clBtnText = 0x80000012, clInactiveCaptionText = 0x80000013,
                        clBtnHighlight = 0x80000014, cl3DDkShadow = 0x80000015,
                        cl3DLight = 0x80000016, clInfoText = 0x80000017, clInfoBk = 0x80000018;

inline constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// The number of entries of the system colour table (indexes 0 … 30).
inline constexpr int kSysColorCount = 31;

// The RGB value (top byte 0) that `Color` stands for: a system colour is looked up in the host's
// table (an index beyond it gives black); any other value keeps its low three bytes.
TColor ColorToRGB(TColor Color);
// The host's value of system colour `Index` (0 … 30; black beyond). On Windows this is
// GetSysColor; elsewhere the classic Windows scheme, which SetSysColor may change.
TColor GetSysColor(int Index);
// Sets the table entry `Index` on hosts that keep their own table (ignored on Windows and for
// an index outside 0 … 30).
void SetSysColor(int Index, TColor RGB);

// The platform's identifier of a named colour constant ("clRed", "clWindow", "clNone" …):
// true and the name for the 47 named values, false otherwise.
bool ColorToIdent(TColor Color, std::string& Ident);
// The value of a colour identifier, compared without regard to case; false if unknown.
bool IdentToColor(const std::string& Ident, TColor& Color);

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle; Right and Bottom are exclusive where a drawing operation says so.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int32_t X, int32_t Y) { return {X, Y}; }
inline TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return {Left, Top, Right, Bottom};
}

// Pen styles. A styled pen (dash, dot …) is drawn styled only at width 1, as on the home
// platform; wider it is solid. psInsideFrame is drawn as psSolid.
enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame
};
enum TBrushStyle : uint8_t { bsSolid, bsClear };
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of TFontStyle, bit (1 << style) for each member.
using TFontStyles = uint8_t;
inline constexpr TFontStyles FontStyleBit(TFontStyle s) {
  return static_cast<TFontStyles>(1u << s);
}

}  // namespace vek::platform

#endif  // VEK_PLATFORM_GRAPHICS_H_
