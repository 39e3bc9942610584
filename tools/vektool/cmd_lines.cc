// vektool lines: the number of LF-ended lines of a file or of standard input.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/filestreams.h"
#include "tools/vektool/io.h"
#include "vek/streams/primitives.h"


VEKTOOL_COMMAND(lines, 30) {
  auto* cmd = app.add_subcommand("lines", "Count the LF-ended lines of a file (a last line "
                                          "without LF and CR-only line ends count nothing)");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([file] {
    int32_t count;
    if (file->empty() || *file == "-") {
      vek::platform::TStringStream in(vektool::ReadInput(*file));
      count = Streams::CountLinesInStream(in);
    } else {
      auto in = vektool::OpenInputFile(*file);
      vektool::ProgressStream watched(*in, "lines");
      count = Streams::CountLinesInStream(watched);
      if (in->ReadFailed()) throw vektool::Failure("cannot read '" + *file + "'");
    }
    vektool::WriteOut(std::to_string(count) + "\n");
  });
}
