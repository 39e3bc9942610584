// vektool lines: the number of LF-ended lines of files or of standard input. One input gives
// the bare count; several give a line per input with its name and then a total, as wc -l
// prints them.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/streams/primitives.h"

namespace {

// The counts right-aligned in the width of the total, a space, the name.
std::string Table(const std::vector<std::pair<std::string, int64_t>>& rows, int64_t total) {
  int width = static_cast<int>(std::to_string(total).size());
  std::string out;
  char num[32];
  for (const auto& [name, n] : rows) {
    std::snprintf(num, sizeof num, "%*lld ", width, static_cast<long long>(n));
    out += num + name + "\n";
  }
  std::snprintf(num, sizeof num, "%*lld ", width, static_cast<long long>(total));
  return out + num + "total\n";
}

}  // namespace

VEKTOOL_COMMAND(lines) {
  auto* cmd = vektool::Describe(app, "lines", "Count the LF-ended lines of files (a last line "
                                              "without LF and CR-only line ends count nothing); "
                                              "with several files a line each and a total, as "
                                              "wc -l prints them");
  auto files = std::make_shared<std::vector<std::string>>();
  cmd->add_option("FILE", *files, "input files (standard input when none, or for -)");
  cmd->callback([files] {
    if (files->size() <= 1) {
      vektool::Input in(files->empty() ? std::string() : files->front(), "lines");
      vektool::WriteOut(std::to_string(Streams::CountLinesInStream(in)) + "\n");
      return;
    }
    // An input that cannot be read is named on standard error and the others still count.
    std::vector<std::pair<std::string, int64_t>> rows;
    int64_t total = 0;
    for (const std::string& name : *files) {
      try {
        vektool::Input in(name, "lines");
        int64_t n = Streams::CountLinesInStream(in);
        rows.emplace_back(name, n);
        total += n;
      } catch (const vektool::Failure& f) {
        vektool::ReportError(f.what());
        vektool::SetExitCode(vektool::kUsage);
      }
    }
    vektool::WriteOut(Table(rows, total));
  });
}
