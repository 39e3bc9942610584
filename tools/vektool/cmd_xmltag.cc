// vektool xmltag: the first tag of a name in a file or in standard input, with its attribute
// text and contents.
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/streams/tags.h"

void vektool::SetupXmltag(CLI::App& app) {
  auto* cmd = &app;
  auto name = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("NAME", *name, "tag name")->required();
  vektool::AddInputFile(*cmd, *file);
  cmd->callback([name, file] {
    std::string attributes, contents;
    vektool::Input in(*file, "xmltag");
    const int32_t result = Streams::ScanStreamForXMLTag(in, *name, attributes, contents);
    vektool::WriteOut(std::to_string(result) + "\n" + attributes + "\n" + contents + "\n");
    vektool::SetExitCode(result == 0 ? vektool::kOk : vektool::kNothingFound);
  });
}
