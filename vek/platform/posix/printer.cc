// The printer on POSIX hosts: pages go to a PDF file through cairo. Cairo is not linked: the
// first print job loads it, so that a program which never prints loads none of it (nor the
// X libraries cairo brings).
#include <cstdio>
#include <cstring>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/dynlib.h"
#include "vek/platform/exception.h"
#include "vek/platform/printer.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace vek::platform {
namespace {

constexpr const char* kCairoLibrary = "libcairo.so.2";

// The functions of cairo the printer calls.
// clang-format off
#define VEK_CAIRO_FUNCTIONS(X, P)                                                            \
  X(P, pdf_surface_create) X(P, pdf_surface_set_metadata) X(P, surface_status)               \
  X(P, surface_destroy) X(P, surface_finish) X(P, surface_flush) X(P, surface_mark_dirty)    \
  X(P, image_surface_create) X(P, image_surface_get_data) X(P, image_surface_get_stride)     \
  X(P, create) X(P, destroy) X(P, status) X(P, scale) X(P, set_source_surface)               \
  X(P, get_source) X(P, pattern_set_filter) X(P, paint) X(P, show_page)
// clang-format on
VEK_RUNTIME_API(CairoApi, cairo_, VEK_CAIRO_FUNCTIONS);

// Cairo's functions, loaded by the first job; nullptr when the library cannot be loaded.
const CairoApi* Cairo() {
  static TRuntimeLibrary<CairoApi> cairo(kCairoLibrary, CairoApi::Bind);
  return cairo.Functions();
}

cairo_surface_t* Pdf(void* output) { return static_cast<cairo_surface_t*>(output); }

}  // namespace

void TPrinter::BeginDoc() {
  if (FPrinting) throw EPrinter("Printing in progress");
  if (FFileName.empty()) throw EPrinter("There is no default printer currently selected");
  const CairoApi* c = Cairo();
  if (c == nullptr)
    throw EPrinter("Cannot create the print file \"" + FFileName + "\": " + kCairoLibrary +
                   " cannot be loaded");
  auto page = std::make_unique<TBitmap>();
  page->SetSize(PageWidth(), PageHeight());
  const double pt = 72.0 / FResolution;
  cairo_surface_t* pdf =
      c->pdf_surface_create(FFileName.c_str(), page->Width() * pt, page->Height() * pt);
  if (c->surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    c->surface_destroy(pdf);
    throw EPrinter("Cannot create the print file \"" + FFileName + "\"");
  }
  if (!FTitle.empty()) c->pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, FTitle.c_str());
  StartJob(pdf, std::move(page));
}

void TPrinter::HostStartPage() {}

// The page becomes one RGB picture at the page's full size, drawn without smoothing.
void TPrinter::EmitPage() {
  const CairoApi* c = Cairo();
  const int32_t w = FPage->Width(), h = FPage->Height();
  cairo_surface_t* img = c->image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (c->surface_status(img) != CAIRO_STATUS_SUCCESS) {
    c->surface_destroy(img);
    throw EPrinter("Out of memory for a printer page");
  }
  c->surface_flush(img);
  unsigned char* data = c->image_surface_get_data(img);
  const int stride = c->image_surface_get_stride(img);
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(data + static_cast<size_t>(y) * stride, FPage->ScanLine(y),
                static_cast<size_t>(w) * 4);
  c->surface_mark_dirty(img);
  cairo_t* cr = c->create(Pdf(Output()));
  c->scale(cr, 72.0 / FResolution, 72.0 / FResolution);
  c->set_source_surface(cr, img, 0, 0);
  c->pattern_set_filter(c->get_source(cr), CAIRO_FILTER_NEAREST);
  c->paint(cr);
  c->show_page(cr);
  cairo_status_t st = c->status(cr);
  c->destroy(cr);
  c->surface_destroy(img);
  if (st != CAIRO_STATUS_SUCCESS)
    throw EPrinter("Cannot write the print file \"" + FFileName + "\"");
}

void TPrinter::CloseJob(bool keep) {
  const CairoApi* c = Cairo();
  cairo_surface_t* pdf = Pdf(Output());
  c->surface_finish(pdf);
  cairo_status_t st = c->surface_status(pdf);
  c->surface_destroy(pdf);
  EndJob();
  if (!keep) std::remove(FFileName.c_str());
  if (keep && st != CAIRO_STATUS_SUCCESS)
    throw EPrinter("Cannot write the print file \"" + FFileName + "\"");
}

}  // namespace vek::platform
