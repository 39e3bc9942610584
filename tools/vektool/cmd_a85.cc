// vektool a85 encode|decode: ASCII85 text of a file or of standard input, to standard output.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/dstruct/ascii85.h"

VEKTOOL_COMMAND(a85) {
  auto* cmd = vektool::Describe(app, "a85", "ASCII85 text: encode bytes, or decode text back");
  cmd->require_subcommand(1);
  auto* enc = cmd->add_subcommand("encode", "Encode FILE or standard input, ending with ~>");
  auto* dec = cmd->add_subcommand("decode", "Decode FILE or standard input up to ~> (exit 2, "
                                            "naming the fault, when the text holds invalid "
                                            "characters)");
  auto enc_file = std::make_shared<std::string>();
  auto dec_file = std::make_shared<std::string>();
  enc->add_option("FILE", *enc_file, "input file (standard input when absent or -)");
  dec->add_option("FILE", *dec_file, "input file (standard input when absent or -)");
  enc->callback([enc_file] {
    vektool::Input in(*enc_file, "a85 encode");
    vektool::Output out;
    Dstruct::EncodeASCII85(in, out);
  });
  dec->callback([dec_file] {
    vektool::Input in(*dec_file, "a85 decode");
    int32_t result;
    {
      vektool::Output out;
      result = Dstruct::DecodeASCII85(in, out);
    }
    if (result != 0) {
      throw vektool::Failure(std::string(result == -2 ? "a \"z\" inside a group"
                                                      : "invalid character in the text") +
                             " (result " + std::to_string(result) + ")");
    }
  });
}
