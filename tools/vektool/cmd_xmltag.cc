// vektool xmltag: the first tag of a name in a file or in standard input, with its attribute
// text and contents.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/filestreams.h"
#include "tools/vektool/io.h"
#include "vek/streams/tags.h"


VEKTOOL_COMMAND(xmltag, 31) {
  auto* cmd = app.add_subcommand(
      "xmltag", "Find the first tag NAME (any case) in a file: prints the result code (0 found, "
                "-1 not found, -2 no closing tag), the attribute text and the contents");
  auto name = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("NAME", *name, "tag name")->required();
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([name, file] {
    std::string attributes, contents;
    int32_t result;
    if (file->empty() || *file == "-") {
      vek::platform::TStringStream in(vektool::ReadInput(*file));
      result = Streams::ScanStreamForXMLTag(in, *name, attributes, contents);
    } else {
      auto in = vektool::OpenInputFile(*file);
      {
        vektool::ProgressStream watched(*in, "xmltag");
        result = Streams::ScanStreamForXMLTag(watched, *name, attributes, contents);
      }
      if (in->ReadFailed()) throw vektool::Failure("cannot read '" + *file + "'");
    }
    vektool::WriteOut(std::to_string(result) + "\n" + attributes + "\n" + contents + "\n");
    vektool::SetExitCode(result == 0 ? vektool::kOk : vektool::kNothingFound);
  });
}
