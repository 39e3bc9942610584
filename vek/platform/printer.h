// The printer object. A print job runs from BeginDoc to EndDoc; each page is drawn on the
// printer's canvas in printer pixels (PageWidth x PageHeight at Resolution pixels per inch)
// and goes out when the next page starts or the job ends.
//
// On Linux the pages go to a PDF file (through cairo) named by SetFileName; each page becomes a
// picture of the page's pixels placed at the page's full size, so a reader that renders it at
// the printer's resolution sees every pixel where the canvas put it. On Windows the pages go to
// the default printer through GDI (or, with a file name, to that file through the printer's
// driver), and the page size and resolution are the device's.
#ifndef VEK_PLATFORM_PRINTER_H_
#define VEK_PLATFORM_PRINTER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "vek/platform/object.h"

namespace vek::platform {

class TBitmap;
class TCanvas;

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The canvas of the current page. Drawing on it outside a print job raises EPrinter.
  TCanvas* Canvas() const { return FCanvas.get(); }

  // Starts a job with a blank first page. Raises EPrinter when a job is running, when there is
  // no output (no file name on Linux, no default printer on Windows) or the output cannot be
  // opened (naming it).
  void BeginDoc();
  // Sends the current page and starts a blank one. Raises EPrinter outside a job.
  void NewPage();
  // Sends the last page and ends the job. Raises EPrinter outside a job or when the output
  // cannot be completed (naming it).
  void EndDoc();
  // Ends the job without sending the current page; the partial output file is removed.
  void Abort();
  bool Printing() const { return FPrinting; }
  bool Aborted() const { return FAborted; }
  // 1 for the first page of a job.
  int32_t PageNumber() const { return FPageNumber; }

  // The page in printer pixels.
  int32_t PageWidth() const;
  int32_t PageHeight() const;
  // Printer pixels per inch.
  int32_t Resolution() const { return FResolution; }
  // Changes the resolution (1 … 2400) and the paper size (millimetres, 10 … 2000) of later
  // jobs; ignored while printing and for out-of-range values. The default is A4 at 300 pixels
  // per inch. Windows takes both from the device.
  void SetResolution(int32_t Dpi);
  void SetPaperSize(double WidthMM, double HeightMM);

  const std::string& GetTitle() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  // Where the pages go (see the file comment).
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }

 private:
  struct Host;
  // The steps every host shares: a job starts on `Output` (the host's handle) with a blank
  // first page, a page is cleared and counted, and a job's state is dropped at its end.
  void StartJob(void* Output, std::unique_ptr<TBitmap> Page);
  void StartPage();
  void EndJob();
  void* Output() const;
  // The host's own steps (posix/printer.cc, win32/printer.cc).
  void HostStartPage();
  void EmitPage();
  void CloseJob(bool keep);

  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TBitmap> FPage;
  std::unique_ptr<Host> FHost;
  bool FPrinting = false;
  bool FAborted = false;
  int32_t FPageNumber = 0;
  int32_t FResolution = 300;
  double FPaperWidthMM = 210;
  double FPaperHeightMM = 297;
  std::string FTitle;
  std::string FFileName;
};

// The one printer object of the process (created on first use).
TPrinter* Printer();

}  // namespace vek::platform

#endif  // VEK_PLATFORM_PRINTER_H_
