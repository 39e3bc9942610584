// vektool demo: a short tour of what the library does.
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/package/package.h"
#include "vek/stringl/stringl.h"

namespace {

void Show(std::string& out, const std::string& call, const std::string& result) {
  out += "  " + call + "\n    -> " + result + "\n";
}

}  // namespace

VEKTOOL_COMMAND(demo, 1) {
  auto* cmd = app.add_subcommand("demo", "Run a short tour of the library's routines");
  cmd->callback([] {
    std::string out = "vekbase demo\n\nModules, in start-up order:";
    for (const std::string& m : vek::package::ModuleNames()) out += " " + m;
    out += "\n\nStrings:\n";
    Show(out, "StripLTBlanks(\"   padded text  \")",
         "\"" + Stringl::StripLTBlanks("   padded text  ") + "\"");
    vektool::WriteOut(out);
  });
}
