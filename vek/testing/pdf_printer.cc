/*
 * Points a printer at a PDF file in a temporary directory and turns the pages into pictures by
 * running pdftoppm.
 */
#include "vek/testing/pdf_printer.h"

#include <gtest/gtest.h>

#include "vek/testing/tool.h"

namespace vek::testing {

PdfPrinter::PdfPrinter(vek::platform::TPrinter& Printer, int Dpi, double WidthMM, double HeightMM)
    : printer_(Printer), dpi_(Dpi), file_(dir_.File("print.pdf")) {
  printer_.SetResolution(Dpi);
  printer_.SetPaperSize(WidthMM, HeightMM);
  printer_.SetFileName(file_);
}

// Runs before dir_ is destroyed, so the job is aborted while that member still exists.
PdfPrinter::~PdfPrinter() { printer_.Abort(); }

void PdfPrinter::Render(int Page, int Scale, vek::platform::TBitmap& Out) const {
  const std::string base = dir_.File("page-" + std::to_string(Page));
  // With -singlefile the page number is not added to the name, so the picture is base + ".png".
  auto r = RunProgram("/usr/bin/pdftoppm",
                      {"-r", std::to_string(Scale * dpi_), "-f", std::to_string(Page), "-l",
                       std::to_string(Page), "-singlefile", "-png", file_, base});
  if (r.exit_code != 0) {
    ADD_FAILURE() << "pdftoppm could not render page " << Page << " of " << file_ << ": " << r.err;
    return;
  }
  Out.LoadFromFile(base + ".png");
}

}  // namespace vek::testing
