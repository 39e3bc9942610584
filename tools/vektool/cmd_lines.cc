// vektool lines: the number of LF-ended lines of files or of standard input. One input gives
// the bare count; several give a line per input with its name and then a total, as wc -l
// prints them.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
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

void vektool::SetupLines(CLI::App& app) {
  auto* cmd = &app;
  auto files = std::make_shared<std::vector<std::string>>();
  vektool::AddInputFiles(*cmd, *files);
  cmd->callback([files] {
    if (files->size() <= 1) {
      vektool::Input in(files->empty() ? std::string() : files->front(), "lines");
      vektool::WriteOut(std::to_string(Streams::CountLinesInStream(in)) + "\n");
      return;
    }
    std::vector<std::pair<std::string, int64_t>> rows;
    int64_t total = 0;
    const bool all = vektool::ForEachInput(*files, [&](const std::string& name) {
      vektool::Input in(name, "lines");
      const int64_t n = Streams::CountLinesInStream(in);
      rows.emplace_back(name, n);
      total += n;
      return true;
    });
    if (!all) vektool::SetExitCode(vektool::kUsage);
    vektool::WriteOut(Table(rows, total));
  });
}
