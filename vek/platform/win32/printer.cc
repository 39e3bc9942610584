// The printer on Windows: pages go to the default printer (or through its driver to a file)
// through GDI.
#include <cstring>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"
#include "vek/platform/printer.h"

#include <windows.h>

#include <commdlg.h>

namespace vek::platform {
namespace {

HDC Dc(void* output) { return static_cast<HDC>(output); }

}  // namespace

// Opens the default printer and starts a document on it. Until StartJob receives the device
// context, each failure after its creation has to delete it here.
void TPrinter::BeginDoc() {
  if (FPrinting) throw EPrinter("Printing in progress");
  PRINTDLGA pd;
  std::memset(&pd, 0, sizeof pd);
  pd.lStructSize = sizeof pd;
  // With these flags no dialog appears; the call returns the default printer's settings and a
  // device context for it.
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  if (!PrintDlgA(&pd) || pd.hDC == nullptr)
    throw EPrinter("There is no default printer currently selected");
  if (pd.hDevMode != nullptr) GlobalFree(pd.hDevMode);
  if (pd.hDevNames != nullptr) GlobalFree(pd.hDevNames);
  HDC dc = pd.hDC;
  FResolution = GetDeviceCaps(dc, LOGPIXELSX);
  // Fonts must follow the printer's resolution: 12 points at 600 pixels per inch are 100 pixels.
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
  // A null output name sends the document to the printer's own port; a file name makes the
  // driver's output go to that file.
  di.lpszOutput = FFileName.empty() ? nullptr : FFileName.c_str();
  if (StartDocA(dc, &di) <= 0) {
    DeleteDC(dc);
    throw EPrinter("Cannot start printing" +
                   (FFileName.empty() ? std::string() : " to \"" + FFileName + "\""));
  }
  StartJob(dc, std::move(page));
}

void TPrinter::HostStartPage() {
  if (::StartPage(Dc(Output())) <= 0)
    throw EPrinter("Printing failed: a page could not be started");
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
  // The whole page goes out as one picture, read from ScanLine(0) onwards, so the bitmap's rows
  // must lie one after another from the top, 4 bytes to a pixel.
  StretchDIBits(Dc(Output()), 0, 0, FPage->Width(), FPage->Height(), 0, 0, FPage->Width(),
                FPage->Height(), FPage->ScanLine(0), &bi, DIB_RGB_COLORS, SRCCOPY);
  if (EndPage(Dc(Output())) <= 0) throw EPrinter("Printing failed: a page could not be sent");
}

// Finishes the document or, when keep is false, drops it. The context is deleted and EndJob runs
// before the exception, so a failed job is not left open. A failing abort is not reported.
void TPrinter::CloseJob(bool keep) {
  HDC dc = Dc(Output());
  bool ok = keep ? ::EndDoc(dc) > 0 : ::AbortDoc(dc) > 0;
  DeleteDC(dc);
  EndJob();
  if (keep && !ok) throw EPrinter("Printing failed: the job could not be completed");
}

}  // namespace vek::platform
