// vektool uu encode|decode [FILE]: UU lines of 45 input bytes each, one per LF-ended output
// line; or every input line (LF, optionally CR LF) decoded and the bytes concatenated.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/stringl/uucode.h"

namespace {

constexpr size_t kPiece = 45;

std::string Encode(const std::string& data) {
  std::string out;
  out.reserve(data.size() / 3 * 4 + data.size() / kPiece * 2 + 4);
  vektool::Progress progress("uu encode");
  for (size_t at = 0; at < data.size(); at += kPiece) {
    out += Stringl::UUEncodeStr(std::string_view(data).substr(at, kPiece));
    out += '\n';
    if (at % (kPiece << 14) == 0) progress.Update(static_cast<int>(at * 100 / data.size()));
  }
  return out;
}

std::string Decode(const std::string& text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  vektool::Progress progress("uu decode");
  size_t at = 0, lines = 0;
  while (at < text.size()) {
    size_t lf = text.find('\n', at);
    size_t end = lf == std::string::npos ? text.size() : lf;
    size_t stop = (end > at && text[end - 1] == '\r') ? end - 1 : end;
    out += Stringl::UUDecodeStr(std::string_view(text).substr(at, stop - at));
    at = lf == std::string::npos ? text.size() : lf + 1;
    if (++lines % (1 << 14) == 0) progress.Update(static_cast<int>(at * 100 / text.size()));
  }
  return out;
}

}  // namespace

VEKTOOL_COMMAND(uu, 41) {
  auto* cmd = app.add_subcommand("uu", "UU-encode or decode, 45 bytes to a line");
  cmd->require_subcommand(1);
  auto* enc = cmd->add_subcommand("encode", "Write the input as UU lines of 45 bytes each");
  auto* dec = cmd->add_subcommand("decode", "Decode every UU line of the input");
  auto enc_file = std::make_shared<std::string>();
  auto dec_file = std::make_shared<std::string>();
  enc->add_option("FILE", *enc_file, "input file (standard input when absent)");
  dec->add_option("FILE", *dec_file, "input file (standard input when absent)");
  enc->callback([enc_file] { vektool::WriteOut(Encode(vektool::ReadInput(*enc_file))); });
  dec->callback([dec_file] { vektool::WriteOut(Decode(vektool::ReadInput(*dec_file))); });
}
