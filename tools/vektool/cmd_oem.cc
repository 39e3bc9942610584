// vektool oem2ansi|ansi2oem [--codepage CP] [FILE]: WinAnsiString or OEMString applied to the
// input in pieces of 255 bytes.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/platform/codepage.h"
#include "vek/stringl/align.h"

namespace {

constexpr size_t kPiece = 255;

void AddJob(CLI::App& app, const char* name, const char* help,
            std::string (*run)(std::string_view)) {
  auto* cmd = app.add_subcommand(name, help);
  auto cp = std::make_shared<int>(0);
  auto file = std::make_shared<std::string>();
  cmd->add_option("--codepage", *cp, "OEM code page: 437 (the default) or 850");
  cmd->add_option("FILE", *file, "input file (standard input when absent)");
  cmd->callback([cp, file, run, name] {
    if (*cp != 0 && !vek::platform::SetOemCodePage(*cp)) {
      throw vektool::Failure("--codepage: " + std::to_string(*cp) + " is not available");
    }
    std::string data = vektool::ReadInput(*file);
    std::string out;
    out.reserve(data.size());
    vektool::Progress progress(name);
    for (size_t at = 0; at < data.size(); at += kPiece) {
      out += run(std::string_view(data).substr(at, kPiece));
      if (at % (kPiece << 14) == 0) progress.Update(static_cast<int>(at * 100 / data.size()));
    }
    vektool::WriteOut(out);
  });
}

}  // namespace

VEKTOOL_COMMAND(oem, 44) {
  AddJob(app, "oem2ansi", "Convert from the OEM to the ANSI code page", Stringl::WinAnsiString);
  AddJob(app, "ansi2oem", "Convert from the ANSI to the OEM code page", Stringl::OEMString);
}
