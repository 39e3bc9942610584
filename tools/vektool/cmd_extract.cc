// vektool extract: runs an extraction program over a file or standard input.
#include <memory>
#include <string>

#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/help.h"
#include "tools/vektool/io.h"
#include "vek/platform/exception.h"
#include "vek/platform/filestream.h"
#include "vek/platform/stringlist.h"
#include "vek/streams/extract.h"

VEKTOOL_COMMAND(extract) {
  auto* cmd = vektool::Describe(
      app, "extract",
      std::string("Run an extraction program (one command per line) over FILE or standard "
                  "input and write what it extracts to standard output. The input is held in "
                  "memory whole (the program may move back to any position).\n\n") +
          vektool::kExtractionLanguage);
  auto max_lines = std::make_shared<int64_t>(0);
  auto program = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("--max-lines", *max_lines,
                  "stop after N program lines (exit 2 when that ends the run)")
      ->option_text("N")
      ->check(CLI::PositiveNumber);
  cmd->add_option("PROGRAM", *program, "the program file")->required();
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  vektool::AddCharsetOption(cmd);
  cmd->callback([max_lines, program, file] {
    vek::platform::TStringList lines;
    lines.SetText(vektool::ReadText(*program));

    vek::platform::TStringStream in(vektool::ReadText(*file));
    vek::platform::TMemoryStream out;
    const bool completed = Streams::ExtractFromStream(in, out, lines, *max_lines);
    vektool::WriteText(std::string_view(reinterpret_cast<const char*>(out.Memory()),
                                        static_cast<size_t>(out.GetSize())));
    if (!completed)
      throw vektool::Failure("stopped after " + std::to_string(*max_lines) +
                             " program lines (--max-lines)");
  });
}
