// vektool lines: the number of LF-ended lines of a file or of standard input.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/streams/primitives.h"

VEKTOOL_COMMAND(lines) {
  auto* cmd = vektool::Describe(app, "lines", "Count the LF-ended lines of a file (a last line "
                                              "without LF and CR-only line ends count nothing)");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([file] {
    vektool::Input in(*file, "lines");
    vektool::WriteOut(std::to_string(Streams::CountLinesInStream(in)) + "\n");
  });
}
