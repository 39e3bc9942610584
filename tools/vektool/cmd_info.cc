// vektool info: the modules in start-up order and the palette pages with their classes.
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/package/package.h"
#include "vek/platform/registry.h"

void vektool::SetupInfo(CLI::App& app) {
  auto* cmd = &app;
  cmd->callback([] {
    vek::package::RegisterAllComponents();
    std::string out = "modules:\n";
    for (const std::string& m : vek::package::ModuleNames()) out += "  " + m + "\n";
    for (const std::string& page : vek::platform::PalettePages()) {
      out += page + ":";
      for (const auto* c : vek::platform::ClassesOnPage(page)) out += " " + c->ClassName;
      out += "\n";
    }
    vektool::WriteOut(out);
  });
}
