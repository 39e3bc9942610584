// A printer set up to print a small page into a PDF file of a fresh temporary directory, and
// the file's pages read back as pictures (through poppler's pdftoppm), for tests that check
// what reached the paper.
#ifndef VEK_TESTING_PDF_PRINTER_H_
#define VEK_TESTING_PDF_PRINTER_H_

#include <string>

#include "vek/platform/bitmap.h"
#include "vek/platform/printer.h"
#include "vek/testing/tempdir.h"

namespace vek::testing {

class PdfPrinter {
 public:
  // Sets `Printer` to `Dpi` pixels per inch on a page of `WidthMM` x `HeightMM` printing to
  // File(); the job itself is the test's to start.
  PdfPrinter(vek::platform::TPrinter& Printer, int Dpi, double WidthMM, double HeightMM);
  // Aborts a job the test left running, so that the next test finds the printer idle.
  ~PdfPrinter();
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  const std::string& File() const { return file_; }
  const TempDir& Dir() const { return dir_; }
  // Loads into `Out` page `Page` (from 1) of File() rendered `Scale` times finer than it was
  // printed: printer pixel (x, y) is best read at (Scale * x + Scale / 2, Scale * y +
  // Scale / 2), since the renderer smooths the page picture. Records a test failure and
  // leaves `Out` alone when the page cannot be rendered.
  void Render(int Page, int Scale, vek::platform::TBitmap& Out) const;

 private:
  vek::platform::TPrinter& printer_;
  int dpi_;
  TempDir dir_;
  std::string file_;
};

}  // namespace vek::testing

#endif  // VEK_TESTING_PDF_PRINTER_H_
