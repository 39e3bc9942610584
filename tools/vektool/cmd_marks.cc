// vektool marks, frames, icons, print-marks, mark, frame, rect: the canvas helpers, the marks
// and the palette images as pictures (PNG, or BMP for any other extension) and on the printer.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/package/palette.h"
#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/printer.h"
#include "vek/vekbase/drawing.h"
#include "vek/vekbase/marks.h"

namespace {

using namespace vek::platform;

// The frame style by identifier (fsNone … fsEngraved) or ordinal (0 … 5).
Vekbase::TFrameStyle ParseStyle(const std::string& text) {
  // The index of the matching name doubles as the ordinal and as the enum value, so the name list
  // must stay in enum order. Both forms are compared as exact text: "2" gives the style with value
  // 2, while "02" or a name in another case matches nothing and ends in the Failure.
  const auto& names = Vekbase::TFrameStyleNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (text == names[i] || text == std::to_string(i)) return static_cast<Vekbase::TFrameStyle>(i);
  throw vektool::Failure("unknown frame style \"" + text + "\" (fsNone … fsEngraved or 0 … 5)");
}

// Width then height, held in a vector so that CLI11 can bind one option taking two values. The
// default 64, 64 stays when --size is not given.
struct SizeOpt {
  std::vector<int32_t> wh{64, 64};
};

// Reads wh[0] and wh[1] unchecked, relying on AddSize to accept exactly two values. Nothing is
// painted here: the background is whatever SetSize leaves in a fresh bitmap.
std::unique_ptr<TBitmap> WhiteBitmap(const SizeOpt& size) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(size.wh[0], size.wh[1]);
  return bmp;
}

// The clear brush keeps the text from filling its own background over the picture. Afterwards the
// brush is set to solid whatever it was before, and the font stays black, so a caller needing
// other settings must set them again.
void Label(TCanvas& c, int32_t x, int32_t y, const std::string& text) {
  c.Font().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  c.TextOut(x, y, text);
  c.Brush().SetStyle(bsSolid);
}

// The option keeps a reference to `out` and fills it during parsing, so the string must outlive
// the setup function. Callers hold it in a shared_ptr that their callback captures.
void AddOutput(CLI::App* cmd, std::string& out, const char* what) {
  cmd->add_option("-o,--output", out, what)->required();
}

void AddSize(CLI::App* cmd, SizeOpt& size) {
  cmd->add_option("--size", size.wh, "bitmap width and height (default 64 64)")
      ->expected(2)
      ->type_name("W H");
}

// The codes shown by `marks`: all geometric marks and a few characters.
const std::vector<int> kCharacterMarks = {48, 65, 103, 0x80, 0xA9};

// Each code is drawn at its natural size in a small scratch bitmap, then stretched into its place
// in the sheet, so magnifying shows the mark's real pixels.
void WriteMarks(const std::string& path, int scale) {
  constexpr int kCols = 8, kCell = 13;  // a mark cell of 13 x 13 pixels before magnifying
  // At scale 4 a cell is 52 + 10 = 62 wide and 52 + 22 = 74 high. At scale 1 the mark is only 13
  // wide, so the minimum of 30 applies and the cell is 40 wide, leaving room for the number.
  const int cell_w = std::max(kCell * scale, 30) + 10, cell_h = kCell * scale + 22;
  std::vector<int> codes;
  for (int m = 0; m < Vekbase::kMarkCount; ++m) codes.push_back(m);
  codes.insert(codes.end(), kCharacterMarks.begin(), kCharacterMarks.end());
  // Rounds up so that a partly filled last row gets its space: 53 codes would need (53 + 7) / 8 =
  // 7 rows.
  const int rows = (static_cast<int>(codes.size()) + kCols - 1) / kCols;
  TBitmap out(kCols * cell_w, rows * cell_h);
  TBitmap cell(kCell, kCell), big(kCell * scale, kCell * scale);
  vektool::Progress progress("marks");
  for (size_t i = 0; i < codes.size(); ++i) {
    // The scratch cell is reused, so it is cleared to white first, or the previous mark would show
    // through. The brush turns yellow only after this fill.
    cell.Canvas()->Brush().SetColor(clWhite);
    cell.Canvas()->FillRect(Rect(0, 0, kCell, kCell));
    cell.Canvas()->Pen().SetColor(clNavy);
    cell.Canvas()->Brush().SetColor(clYellow);
    cell.Canvas()->Font().SetColor(clNavy);
    cell.Canvas()->Brush().SetStyle(bsSolid);
    Vekbase::DrawMarkOnCanvas(*cell.Canvas(), static_cast<uint8_t>(codes[i]), kCell / 2, kCell / 2);
    // Fills row by row: i = 10 is column 2 of row 1, which at scale 4 puts the cell at x = 124, y
    // = 74.
    const int x = static_cast<int>(i % kCols) * cell_w, y = static_cast<int>(i / kCols) * cell_h;
    const int mx = x + (cell_w - kCell * scale) / 2;
    out.Canvas()->StretchDraw(Rect(mx, y + 4, mx + kCell * scale, y + 4 + kCell * scale), cell);
    out.Canvas()->Pen().SetColor(clSilver);
    // The outline runs one pixel outside the magnified mark on each side, so it covers none of the
    // mark's pixels.
    Vekbase::DrawRectangle(*out.Canvas(), mx - 1, y + 3, mx + kCell * scale, y + 4 + kCell * scale);
    // The number starts 6 pixels below the magnified area's height, which leaves 16 pixels of the
    // cell for text at any scale.
    Label(*out.Canvas(), x + 4, y + 6 + kCell * scale, std::to_string(codes[i]));
    progress.Update(static_cast<int>((i + 1) * 100 / codes.size()));
  }
  progress.Done();
  vektool::WritePicture(path, out);
}

// Six slots of 90 pixels give a sheet of 540 x 70. The 6 in the width and in the loop must agree
// with the number of styles and names.
void WriteFrames(const std::string& path) {
  const auto& names = Vekbase::TFrameStyleNames();
  TBitmap out(6 * 90, 70);
  out.Canvas()->Brush().SetColor(clBtnFace);
  out.Canvas()->FillRect(Rect(0, 0, out.Width(), out.Height()));
  for (int s = 0; s < 6; ++s) {
    const int x = s * 90;
    Vekbase::DrawFrame(*out.Canvas(), static_cast<Vekbase::TFrameStyle>(s), x + 8, 8, x + 80, 44,
                       clBtnHighlight, cl3DLight, clBtnShadow, cl3DDkShadow, clBlack);
    Label(*out.Canvas(), x + 8, 50, names[s]);
  }
  vektool::WritePicture(path, out);
}

void WriteIcons(const std::string& path) {
  constexpr int kScale = 4, kSide = vek::package::kPaletteImageSize;
  const auto& names = vek::package::PaletteImageNames();
  const int cell_w = kSide * kScale + 40;
  // Beyond the magnified icon, the height holds 36 pixels above it for the natural-size copy and
  // 24 below it for the name.
  TBitmap out(static_cast<int32_t>(names.size()) * cell_w, kSide * kScale + 60);
  TBitmap icon;
  for (size_t i = 0; i < names.size(); ++i) {
    vek::package::LoadPaletteImage(names[i], icon);
    const int x = static_cast<int>(i) * cell_w + 20;
    // The icon appears twice: at its own size from y = 8, and four times larger from y = 36.
    out.Canvas()->Draw(x, 8, icon);
    out.Canvas()->StretchDraw(Rect(x, 36, x + kSide * kScale, 36 + kSide * kScale), icon);
    Label(*out.Canvas(), x - 16, 40 + kSide * kScale, names[i]);
  }
  vektool::WritePicture(path, out);
}

void PrintMarks(const std::string& path) {
  TPrinter* p = Printer();
  p->SetFileName(path);
  p->SetTitle("vektool print-marks");
  p->BeginDoc();
  // EndDoc is inside the try as well, so a failure while drawing or while finishing aborts the
  // document, and the exception still reaches the caller.
  try {
    TCanvas& c = *p->Canvas();
    const int step = p->Resolution() / 4;  // a quarter of an inch between marks
    c.Font().SetSize(10);
    c.Brush().SetStyle(bsClear);
    c.TextOut(step, step / 2, "Marks 0 to 47 on the printer's canvas");
    c.Font().SetSize(6);
    for (int m = 0; m < Vekbase::kMarkCount; ++m) {
      // Neighbouring marks are two steps apart. At 600 dots per inch a step is 150, so mark 10
      // (column 2, row 1) is centred at x = 750, y = 600.
      const int x = step * (1 + 2 * (m % 8)), y = step * (2 + 2 * (m / 8));
      c.Pen().SetColor(clBlack);
      c.Brush().SetColor(clWhite);
      // The number printed after each mark leaves the brush clear, so it has to be made solid
      // again before the next mark.
      c.Brush().SetStyle(bsSolid);
      Vekbase::DrawMarkOnCanvas(c, static_cast<uint8_t>(m), x, y);
      c.Brush().SetStyle(bsClear);
      c.TextOut(x + step / 3, y - step / 3, std::to_string(m));
    }
    p->EndDoc();
  } catch (...) {
    p->Abort();
    throw;
  }
}

// A job whose only argument is the file it writes.
void AddPictureJob(CLI::App& app, const char* what, void (*job)(const std::string& path)) {
  auto* cmd = &app;
  // The shared_ptr is copied into the callback, which keeps the path alive after this function
  // returns and until the job runs.
  auto out = std::make_shared<std::string>();
  AddOutput(cmd, *out, what);
  cmd->callback([out, job] { job(*out); });
}

}  // namespace

void vektool::SetupMarks(CLI::App& app) {
  auto* cmd = &app;
  auto out = std::make_shared<std::string>();
  auto scale = std::make_shared<int>(4);
  AddOutput(cmd, *out, "picture file to write (PNG; BMP for any other extension)");
  // The range is checked during parsing, so WriteMarks can size its bitmaps without testing for
  // zero or negative scales. At 32 a cell is 426 pixels wide and the sheet 3408.
  cmd->add_option("--scale", *scale, "magnification of the marks (1 … 32, default 4)")
      ->check(CLI::Range(1, 32));
  cmd->callback([out, scale] { WriteMarks(*out, *scale); });
}

void vektool::SetupFrames(CLI::App& app) {
  AddPictureJob(app, "picture file to write", WriteFrames);
}

void vektool::SetupIcons(CLI::App& app) { AddPictureJob(app, "picture file to write", WriteIcons); }

void vektool::SetupPrintMarks(CLI::App& app) {
  AddPictureJob(app, "PDF file to write", PrintMarks);
}

void vektool::SetupMark(CLI::App& app) {
  auto* cmd = &app;
  struct Args {
    int code = 0;
    int32_t x = 0, y = 0;
    std::string out, pen = "0", brush = "0xFFFFFF";
    SizeOpt size;
  };
  auto a = std::make_shared<Args>();
  // The range makes the later cast to uint8_t lossless; without it 256 would silently become mark
  // 0.
  cmd->add_option("CODE", a->code, "mark code 0 … 255")->required()->check(CLI::Range(0, 255));
  cmd->add_option("X", a->x, "centre x")->required();
  cmd->add_option("Y", a->y, "centre y")->required();
  AddOutput(cmd, a->out, "picture file to write");
  AddSize(cmd, a->size);
  cmd->add_option("--pen", a->pen, "pen colour (decimal, 0x hexadecimal or a name like clRed)");
  cmd->add_option("--brush", a->brush, "brush colour");
  cmd->callback([a] {
    // Colours are kept as text until here and read before the bitmap is made, so the drawing
    // starts only once both have been read.
    TColor pen = vektool::ReadColor("pen", a->pen), brush = vektool::ReadColor("brush", a->brush);
    auto bmp = WhiteBitmap(a->size);
    TCanvas& c = *bmp->Canvas();
    c.Pen().SetColor(pen);
    c.Brush().SetColor(brush);
    // The font has no option of its own and follows --pen.
    c.Font().SetColor(pen);
    Vekbase::DrawMarkOnCanvas(c, static_cast<uint8_t>(a->code), a->x, a->y);
    vektool::WritePicture(a->out, *bmp);
  });
}

void vektool::SetupFrame(CLI::App& app) {
  auto* cmd = &app;
  struct Args {
    std::string style, out;
    int32_t l = 0, t = 0, r = 0, b = 0;
    SizeOpt size;
  };
  auto a = std::make_shared<Args>();
  cmd->add_option("STYLE", a->style, "fsNone … fsEngraved, or 0 … 5")->required();
  cmd->add_option("L", a->l, "left")->required();
  cmd->add_option("T", a->t, "top")->required();
  cmd->add_option("R", a->r, "right")->required();
  cmd->add_option("B", a->b, "bottom")->required();
  AddOutput(cmd, a->out, "picture file to write");
  AddSize(cmd, a->size);
  cmd->callback([a] {
    // An unknown style throws here, before a bitmap exists or the output is written.
    Vekbase::TFrameStyle style = ParseStyle(a->style);
    auto bmp = WhiteBitmap(a->size);
    // The five colours are fixed and all different, unlike the button shades in WriteFrames, so a
    // pixel can be traced to the argument that coloured it.
    Vekbase::DrawFrame(*bmp->Canvas(), style, a->l, a->t, a->r, a->b, 0x000000FF, 0x0000FF00,
                       0x00FF0000, 0x00000000, 0x0000FFFF);
    vektool::WritePicture(a->out, *bmp);
  });
}

void vektool::SetupRect(CLI::App& app) {
  auto* cmd = &app;
  struct Args {
    std::string out;
    int32_t l = 0, t = 0, r = 0, b = 0;
    SizeOpt size;
  };
  auto a = std::make_shared<Args>();
  cmd->add_option("L", a->l, "left")->required();
  cmd->add_option("T", a->t, "top")->required();
  cmd->add_option("R", a->r, "right")->required();
  cmd->add_option("B", a->b, "bottom")->required();
  AddOutput(cmd, a->out, "picture file to write");
  AddSize(cmd, a->size);
  cmd->callback([a] {
    auto bmp = WhiteBitmap(a->size);
    bmp->Canvas()->Pen().SetColor(clBlack);
    // The four coordinates go on as given, neither put in order nor limited to the bitmap's size.
    Vekbase::DrawRectangle(*bmp->Canvas(), a->l, a->t, a->r, a->b);
    vektool::WritePicture(a->out, *bmp);
  });
}
