// vektool swatch: the table of predefined colours as a picture, each entry with its name and
// value, in the table's order down the columns.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/jobs.h"
#include "tools/vektool/outfile.h"
#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/graphics.h"
#include "vek/vekbase/drawing.h"
#include "vek/vekcolors/colors.h"

namespace {

using namespace vek::platform;

constexpr int kRows = 16, kCellW = 250, kCellH = 24, kBoxW = 40, kBoxH = 18, kMargin = 8;

// One entry: a box in the colour (system colours as this host resolves them; the two values
// that are no colour at all, clNone and clDefault, as a crossed-out white box), a black
// outline, then "name 0xXXXXXXXX".
void DrawEntry(TCanvas& c, int x, int y, TColor color) {
  const bool special = color == clNone || color == clDefault;
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(special ? clWhite : color);
  c.FillRect(Rect(x, y, x + kBoxW, y + kBoxH));
  c.Pen().SetColor(clBlack);
  if (special) {
    c.MoveTo(x, y);
    c.LineTo(x + kBoxW, y + kBoxH);
    c.MoveTo(x, y + kBoxH - 1);
    c.LineTo(x + kBoxW, y - 1);
  }
  Vekbase::DrawRectangle(c, x, y, x + kBoxW - 1, y + kBoxH - 1);
  std::string name;
  ColorToIdent(color, name);
  char value[16];
  std::snprintf(value, sizeof value, "0x%08X", static_cast<unsigned>(color));
  c.Font().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  c.TextOut(x + kBoxW + 6, y + (kBoxH - c.TextHeight(name)) / 2, name + "  " + value);
  c.Brush().SetStyle(bsSolid);
}

void WriteSwatch(const std::string& path) {
  constexpr int n = Vekcolors::kPredefinedColorCount;
  constexpr int cols = (n + kRows - 1) / kRows;
  TBitmap out(2 * kMargin + cols * kCellW, 2 * kMargin + kRows * kCellH);
  for (int i = 0; i < n; ++i)
    DrawEntry(*out.Canvas(), kMargin + (i / kRows) * kCellW, kMargin + (i % kRows) * kCellH,
              Vekcolors::PredefinedColors[i]);
  vektool::WritePicture(path, out);
}

}  // namespace

void vektool::SetupSwatch(CLI::App& app) {
  auto* cmd = &app;
  auto out = std::make_shared<std::string>();
  cmd->add_option("-o,--output", *out, "picture file to write (PNG; BMP for any other extension)")
      ->required();
  cmd->callback([out] { WriteSwatch(*out); });
}
