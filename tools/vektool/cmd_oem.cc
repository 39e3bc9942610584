// vektool oem2ansi|ansi2oem [--codepage CP] [FILE]: WinAnsiString or OEMString applied to the
// input in pieces of 255 bytes.
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/platform/codepage.h"
#include "vek/stringl/align.h"

namespace {

constexpr size_t kPiece = 255;

// `name` labels the progress bar.
void AddJob(CLI::App& app, const char* name, std::string (*run)(std::string_view)) {
  auto* cmd = &app;
  auto cp = std::make_shared<int>(0);
  auto file = std::make_shared<std::string>();
  cmd->add_option("--codepage", *cp, "OEM code page: 437 (the default) or 850");
  vektool::AddInputFile(*cmd, *file);
  vektool::AddCharsetOption(cmd);  // for the ANSI side; the OEM side is bytes
  cmd->callback([cp, file, run, name] {
    if (*cp != 0 && !vek::platform::SetOemCodePage(*cp)) {
      throw vektool::Failure("--codepage: " + std::to_string(*cp) + " is not available");
    }
    const bool from_ansi = run == Stringl::OEMString;
    vektool::TextInput in(*file, name, vektool::Foreign::kError, from_ansi);
    vektool::TextOutput out(!from_ansi);
    std::string carry;  // the part of a piece that the last block left over
    std::string_view piece;
    while (in.Next(piece)) {
      carry.append(piece);
      std::string_view all(carry);
      size_t at = 0;
      for (; all.size() - at >= kPiece; at += kPiece) out.Add(run(all.substr(at, kPiece)));
      carry.erase(0, at);
    }
    if (!carry.empty()) out.Add(run(carry));
  });
}

}  // namespace

void vektool::SetupOem2ansi(CLI::App& app) { AddJob(app, "oem2ansi", Stringl::WinAnsiString); }

void vektool::SetupAnsi2oem(CLI::App& app) { AddJob(app, "ansi2oem", Stringl::OEMString); }
