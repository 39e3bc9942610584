// vektool html escape|resolve [FILE]: MakeStringHTMLCompatible or ResolveHTMLEntities of the
// whole input, to standard output.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/stringl/html.h"

VEKTOOL_COMMAND(html, 40) {
  auto* cmd = app.add_subcommand("html", "Convert between Latin-1 text and HTML text");
  cmd->require_subcommand(1);
  struct Job {
    const char* name;
    const char* help;
    std::string (*run)(std::string_view);
  };
  static const Job kJobs[] = {
      {"escape", "Write '<', '>' and the bytes 128-255 as HTML references",
       Stringl::MakeStringHTMLCompatible},
      {"resolve", "Replace the HTML entity references by their characters",
       Stringl::ResolveHTMLEntities},
  };
  for (const Job& job : kJobs) {
    auto* sub = cmd->add_subcommand(job.name, job.help);
    auto file = std::make_shared<std::string>();
    sub->add_option("FILE", *file, "input file (standard input when absent)");
    sub->callback([file, &job] { vektool::WriteOut(job.run(vektool::ReadInput(*file))); });
  }
}
