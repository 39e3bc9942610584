/*
 * Runs the host-independent part of a print job: its state, its page bitmap and the canvas that
 * draws on it. StartJob takes the host's output and the first page, and points the canvas at that
 * page. NewPage has the host emit the bitmap and then clears the same bitmap for the next page, so
 * emitting must come first. Each ending goes through the host's CloseJob, and EndJob detaches the
 * canvas, after which drawing raises again.
 */
#include "vek/platform/printer.h"

#include <cmath>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"

namespace vek::platform {
namespace {

constexpr const char* kPrinterNotPrinting = "Printer is not currently printing";

}  // namespace

// The output of the running job, as the host keeps it: the PDF surface on POSIX hosts, the
// printer's device context on Windows.
struct TPrinter::Host {
  void* out = nullptr;
};

TPrinter::TPrinter()
    : FCanvas(std::make_unique<TCanvas>(nullptr)), FHost(std::make_unique<Host>()) {
  FCanvas->SetTarget(nullptr, kPrinterNotPrinting);
  FCanvas->Font().SetPixelsPerInch(FResolution);
}

TPrinter::~TPrinter() {
  if (FPrinting) CloseJob(false);
}

// During a job the page bitmap decides. Otherwise the paper size is converted and rounded: 40 mm
// at 100 pixels per inch is 157.48, so 157.
int32_t TPrinter::PageWidth() const {
  if (FPage) return FPage->Width();
  return static_cast<int32_t>(std::lround(FPaperWidthMM / 25.4 * FResolution));
}

int32_t TPrinter::PageHeight() const {
  if (FPage) return FPage->Height();
  return static_cast<int32_t>(std::lround(FPaperHeightMM / 25.4 * FResolution));
}

void TPrinter::SetResolution(int32_t Dpi) {
  if (FPrinting || Dpi < 1 || Dpi > 2400) return;
  FResolution = Dpi;
  FCanvas->Font().SetPixelsPerInch(Dpi);
}

void TPrinter::SetPaperSize(double WidthMM, double HeightMM) {
  // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
  if (FPrinting || !(WidthMM >= 10 && WidthMM <= 2000 && HeightMM >= 10 && HeightMM <= 2000))
    return;
  FPaperWidthMM = WidthMM;
  FPaperHeightMM = HeightMM;
}

void TPrinter::StartJob(void* Output, std::unique_ptr<TBitmap> Page) {
  FHost->out = Output;
  FPage = std::move(Page);
  FPrinting = true;
  FAborted = false;
  FPageNumber = 0;
  FCanvas->SetTarget(FPage.get(), kPrinterNotPrinting);
  StartPage();
}

void TPrinter::StartPage() {
  FPage->Canvas()->Brush().SetColor(clWhite);
  FPage->Canvas()->Brush().SetStyle(bsSolid);
  FPage->Canvas()->FillRect(Rect(0, 0, FPage->Width(), FPage->Height()));
  ++FPageNumber;
  HostStartPage();
}

void TPrinter::EndJob() {
  FHost->out = nullptr;
  FPrinting = false;
  FPage.reset();
  FCanvas->SetTarget(nullptr, kPrinterNotPrinting);
}

void* TPrinter::Output() const { return FHost->out; }

void TPrinter::NewPage() {
  if (!FPrinting) throw EPrinter(kPrinterNotPrinting);
  EmitPage();
  StartPage();
}

void TPrinter::EndDoc() {
  if (!FPrinting) throw EPrinter(kPrinterNotPrinting);
  try {
    EmitPage();
  } catch (...) {
    // A failed last page still closes the job, without keeping the output, before the error goes
    // on to the caller.
    CloseJob(false);
    throw;
  }
  CloseJob(true);
}

void TPrinter::Abort() {
  if (!FPrinting) return;
  FAborted = true;
  CloseJob(false);
}

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}

}  // namespace vek::platform
