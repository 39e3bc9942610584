// vektool xmltag: the first tag of a name in a file or in standard input, with its attribute
// text and contents.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/streams/tags.h"


VEKTOOL_COMMAND(xmltag) {
  auto* cmd = vektool::Describe(app, 
      "xmltag", "Find the first tag NAME (any case) in a file: prints the result code (0 found, "
                "-1 not found, -2 no closing tag), the attribute text and the contents");
  auto name = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("NAME", *name, "tag name")->required();
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([name, file] {
    std::string attributes, contents;
    vektool::Input in(*file, "xmltag");
    const int32_t result = Streams::ScanStreamForXMLTag(in, *name, attributes, contents);
    vektool::WriteOut(std::to_string(result) + "\n" + attributes + "\n" + contents + "\n");
    vektool::SetExitCode(result == 0 ? vektool::kOk : vektool::kNothingFound);
  });
}
