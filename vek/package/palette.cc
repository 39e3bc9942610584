/*
 * Draws the palette pictures in code, with pen and brush, on a 24 x 24 canvas. A table pairs each
 * name with its drawing function; LoadPaletteImage looks the name up, sizes and clears the bitmap,
 * then hands its canvas to that function. Later shapes paint over earlier ones, so the order of
 * the calls decides what stays visible.
 */
#include "vek/package/palette.h"

#include "vek/platform/canvas.h"
#include "vek/platform/strutil.h"

namespace vek::package {
namespace {

using namespace vek::platform;

constexpr TColor kBack = clSilver;
constexpr TColor kInk = 0x00402000;  // dark blue

// Sets the pen's width and both styles along with the colours, so that a shape does not inherit
// the state of an earlier one, such as the 3-wide pen of the magnifier's handle.
void Solid(TCanvas& c, TColor pen, TColor brush) {
  c.Pen().SetColor(pen);
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(psSolid);
  c.Brush().SetColor(brush);
  c.Brush().SetStyle(bsSolid);
}

void Line(TCanvas& c, int x0, int y0, int x1, int y1) {
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
}

// Lines of text under a magnifying glass: the regular-expression search.
void DrawGrep(TCanvas& c) {
  Solid(c, clBlack, clWhite);
  c.Rectangle(2, 2, 19, 21);
  c.Pen().SetColor(clGray);
  // Gives y = 5, 8, 11, 14, 17; the odd ones run to x = 17 and the even ones to 13, like text with
  // lines of uneven length.
  for (int y = 5; y <= 17; y += 3) Line(c, 4, y, y % 2 ? 17 : 13, y);
  c.Pen().SetColor(clRed);
  Line(c, 5, 11, 12, 11);
  Solid(c, kInk, clAqua);
  c.Ellipse(8, 6, 17, 15);
  c.Pen().SetWidth(3);
  Line(c, 16, 14, 21, 19);
}

// A diskette: saving a file.
void DrawSaveDialog(TCanvas& c) {
  Solid(c, clBlack, clNavy);
  c.Polygon({{3, 2}, {20, 2}, {21, 3}, {21, 21}, {3, 21}});
  Solid(c, clBlack, clSilver);
  c.Rectangle(7, 2, 17, 9);
  Solid(c, clNavy, clNavy);
  c.Rectangle(13, 3, 16, 8);
  Solid(c, clBlack, clWhite);
  c.Rectangle(6, 12, 19, 22);
  c.Pen().SetColor(clGray);
  for (int y = 14; y <= 19; y += 2) Line(c, 8, y, 17, y);
}

// Runs of colour and their short form: run-length encoding.
void DrawRLEncoder(TCanvas& c) {
  const TColor runs[3][4] = {{clRed, clRed, clRed, clRed},
                             {clLime, clLime, clBlue, clBlue},
                             {clYellow, clYellow, clYellow, clRed}};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 4; ++i) {
      // The boxes are 4 wide but start 3 apart (1 to 5, then 4 to 8), so neighbours overlap by one
      // and their outlines merge.
      Solid(c, clBlack, runs[r][i]);
      c.Rectangle(1 + i * 3, 3 + r * 7, 5 + i * 3, 8 + r * 7);
    }
  Solid(c, kInk, kInk);
  c.Polygon({{15, 10}, {18, 12}, {15, 14}});
  const TColor packed[3] = {clRed, clLime, clYellow};
  for (int r = 0; r < 3; ++r) {
    Solid(c, clBlack, packed[r]);
    c.Rectangle(19, 3 + r * 7, 23, 8 + r * 7);
  }
}

// A field of bits, some set.
void DrawBitField(TCanvas& c) {
  constexpr uint16_t kBits = 0b1011'0110'0101'1001;
  for (int i = 0; i < 16; ++i) {
    // The highest bit comes first: i = 0 tests bit 15, which is 1 and lands top left in ink; i = 1
    // tests bit 14, which is 0 and lands to its right in white.
    const bool set = (kBits >> (15 - i)) & 1;
    Solid(c, clBlack, set ? kInk : clWhite);
    const int x = 2 + (i % 4) * 5, y = 2 + (i / 4) * 5;
    c.Rectangle(x, y, x + 6, y + 6);
  }
}

// A queue: bytes go in at one end and leave at the other.
void DrawFifo(TCanvas& c) {
  Solid(c, clBlack, clWhite);
  c.Rectangle(4, 7, 20, 17);
  const TColor cells[3] = {clYellow, clLime, clAqua};
  for (int i = 0; i < 3; ++i) {
    Solid(c, clBlack, cells[i]);
    c.Rectangle(5 + i * 5, 8, 10 + i * 5, 16);
  }
  Solid(c, clRed, clRed);
  Line(c, 0, 12, 3, 12);
  c.Polygon({{2, 10}, {4, 12}, {2, 14}});
  Line(c, 21, 12, 23, 12);
  c.Polygon({{21, 10}, {23, 12}, {21, 14}});
}

// Keys linked to values.
void DrawAssocArray(TCanvas& c) {
  for (int r = 0; r < 3; ++r) {
    const int y = 2 + r * 7;
    Solid(c, clBlack, clYellow);
    c.Rectangle(1, y, 9, y + 6);
    Solid(c, clBlack, clWhite);
    c.Rectangle(15, y, 23, y + 6);
    c.Pen().SetColor(kInk);
    Line(c, 9, y + 3, 15, y + 3);
    c.Pen().SetColor(clGray);
    Line(c, 3, y + 3, 7, y + 3);
    Line(c, 17, y + 3, 21, y + 3);
  }
}

struct Image {
  const char* name;
  void (*draw)(TCanvas&);
};

// PaletteImageNames returns the names in this order, so moving an entry changes its result.
constexpr Image kImages[] = {
    {"TGREP", DrawGrep},           {"TUNIVSAVEDIALOG", DrawSaveDialog},
    {"TRLENCODER", DrawRLEncoder}, {"TBITFLD", DrawBitField},
    {"TFIFO", DrawFifo},           {"TASSOCARRAY", DrawAssocArray},
};

}  // namespace

const std::vector<std::string>& PaletteImageNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Image& i : kImages) v.push_back(i.name);
    return v;
  }();
  return names;
}

bool LoadPaletteImage(const std::string& name, TBitmap& bitmap) {
  for (const Image& image : kImages) {
    if (!SameTextAscii(name, image.name)) continue;
    // Only a matching name gets this far, so an unknown one leaves the bitmap alone. SetSize keeps
    // old pixels, and does nothing for a bitmap that is already 24 x 24, so it is the FillRect
    // below that removes an earlier picture.
    bitmap.SetSize(kPaletteImageSize, kPaletteImageSize);
    TCanvas& c = *bitmap.Canvas();
    c.Brush().SetColor(kBack);
    c.Brush().SetStyle(bsSolid);
    c.FillRect(Rect(0, 0, kPaletteImageSize, kPaletteImageSize));
    image.draw(c);
    return true;
  }
  return false;
}

}  // namespace vek::package
