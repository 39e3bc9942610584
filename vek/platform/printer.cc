#include "vek/platform/printer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"

#ifdef _WIN32
#include <windows.h>
#include <commdlg.h>
#else
#include <cairo-pdf.h>
#include <cairo.h>
#endif

namespace vek::platform {
namespace {

constexpr const char* kNotPrinting = "Printer is not currently printing";

}  // namespace

#ifndef _WIN32

struct TPrinter::Host {
  cairo_surface_t* pdf = nullptr;
};

#else

struct TPrinter::Host {
  HDC dc = nullptr;
};

#endif

TPrinter::TPrinter()
    : FCanvas(std::make_unique<TCanvas>(nullptr)), FHost(std::make_unique<Host>()) {
  FCanvas->SetTarget(nullptr, kNotPrinting);
  FCanvas->Font().SetPixelsPerInch(FResolution);
}

TPrinter::~TPrinter() {
  if (FPrinting) CloseJob(false);
}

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
  if (FPrinting || !(WidthMM >= 10 && WidthMM <= 2000 && HeightMM >= 10 && HeightMM <= 2000))
    return;
  FPaperWidthMM = WidthMM;
  FPaperHeightMM = HeightMM;
}

void TPrinter::StartPage() {
  FPage->Canvas()->Brush().SetColor(clWhite);
  FPage->Canvas()->Brush().SetStyle(bsSolid);
  FPage->Canvas()->FillRect(Rect(0, 0, FPage->Width(), FPage->Height()));
  ++FPageNumber;
#ifdef _WIN32
  if (::StartPage(FHost->dc) <= 0) throw EPrinter("Printing failed: a page could not be started");
#endif
}

#ifndef _WIN32

void TPrinter::BeginDoc() {
  if (FPrinting) throw EPrinter("Printing in progress");
  if (FFileName.empty()) throw EPrinter("There is no default printer currently selected");
  auto page = std::make_unique<TBitmap>();
  page->SetSize(PageWidth(), PageHeight());
  const double pt = 72.0 / FResolution;
  cairo_surface_t* pdf =
      cairo_pdf_surface_create(FFileName.c_str(), page->Width() * pt, page->Height() * pt);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pdf);
    throw EPrinter("Cannot create the print file \"" + FFileName + "\"");
  }
  if (!FTitle.empty()) cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, FTitle.c_str());
  FHost->pdf = pdf;
  FPage = std::move(page);
  FPrinting = true;
  FAborted = false;
  FPageNumber = 0;
  FCanvas->SetTarget(FPage.get(), kNotPrinting);
  StartPage();
}

// The page becomes one RGB picture at the page's full size, drawn without smoothing.
void TPrinter::EmitPage() {
  const int32_t w = FPage->Width(), h = FPage->Height();
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(img);
    throw EPrinter("Out of memory for a printer page");
  }
  cairo_surface_flush(img);
  unsigned char* data = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(data + static_cast<size_t>(y) * stride, FPage->ScanLine(y), static_cast<size_t>(w) * 4);
  cairo_surface_mark_dirty(img);
  cairo_t* cr = cairo_create(FHost->pdf);
  cairo_scale(cr, 72.0 / FResolution, 72.0 / FResolution);
  cairo_set_source_surface(cr, img, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_show_page(cr);
  cairo_status_t st = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(img);
  if (st != CAIRO_STATUS_SUCCESS)
    throw EPrinter("Cannot write the print file \"" + FFileName + "\"");
}

void TPrinter::CloseJob(bool keep) {
  cairo_surface_finish(FHost->pdf);
  cairo_status_t st = cairo_surface_status(FHost->pdf);
  cairo_surface_destroy(FHost->pdf);
  FHost->pdf = nullptr;
  FPrinting = false;
  FPage.reset();
  FCanvas->SetTarget(nullptr, kNotPrinting);
  if (!keep) std::remove(FFileName.c_str());
  if (keep && st != CAIRO_STATUS_SUCCESS)
    throw EPrinter("Cannot write the print file \"" + FFileName + "\"");
}

#else  // _WIN32

void TPrinter::BeginDoc() {
  if (FPrinting) throw EPrinter("Printing in progress");
  PRINTDLGA pd;
  std::memset(&pd, 0, sizeof pd);
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  if (!PrintDlgA(&pd) || pd.hDC == nullptr)
    throw EPrinter("There is no default printer currently selected");
  if (pd.hDevMode != nullptr) GlobalFree(pd.hDevMode);
  if (pd.hDevNames != nullptr) GlobalFree(pd.hDevNames);
  HDC dc = pd.hDC;
  FResolution = GetDeviceCaps(dc, LOGPIXELSX);
  FCanvas->Font().SetPixelsPerInch(FResolution);
  auto page = std::make_unique<TBitmap>();
  try {
    page->SetSize(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
  } catch (...) {
    DeleteDC(dc);
    throw;
  }
  DOCINFOA di;
  std::memset(&di, 0, sizeof di);
  di.cbSize = sizeof di;
  di.lpszDocName = FTitle.c_str();
  di.lpszOutput = FFileName.empty() ? nullptr : FFileName.c_str();
  if (StartDocA(dc, &di) <= 0) {
    DeleteDC(dc);
    throw EPrinter("Cannot start printing" +
                   (FFileName.empty() ? std::string() : " to \"" + FFileName + "\""));
  }
  FHost->dc = dc;
  FPage = std::move(page);
  FPrinting = true;
  FAborted = false;
  FPageNumber = 0;
  FCanvas->SetTarget(FPage.get(), kNotPrinting);
  StartPage();
}

void TPrinter::EmitPage() {
  BITMAPINFO bi;
  std::memset(&bi, 0, sizeof bi);
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = FPage->Width();
  bi.bmiHeader.biHeight = -FPage->Height();  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(FHost->dc, 0, 0, FPage->Width(), FPage->Height(), 0, 0, FPage->Width(),
                FPage->Height(), FPage->ScanLine(0), &bi, DIB_RGB_COLORS, SRCCOPY);
  if (EndPage(FHost->dc) <= 0) throw EPrinter("Printing failed: a page could not be sent");
}

void TPrinter::CloseJob(bool keep) {
  bool ok = keep ? ::EndDoc(FHost->dc) > 0 : ::AbortDoc(FHost->dc) > 0;
  DeleteDC(FHost->dc);
  FHost->dc = nullptr;
  FPrinting = false;
  FPage.reset();
  FCanvas->SetTarget(nullptr, kNotPrinting);
  if (keep && !ok) throw EPrinter("Printing failed: the job could not be completed");
}

#endif

void TPrinter::NewPage() {
  if (!FPrinting) throw EPrinter(kNotPrinting);
  EmitPage();
  StartPage();
}

void TPrinter::EndDoc() {
  if (!FPrinting) throw EPrinter(kNotPrinting);
  try {
    EmitPage();
  } catch (...) {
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
