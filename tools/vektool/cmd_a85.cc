// vektool a85 encode|decode: ASCII85 text of a file or of standard input, to standard output.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/filestreams.h"
#include "tools/vektool/io.h"
#include "vek/dstruct/ascii85.h"
#include "vek/platform/stream.h"

namespace {

using vek::platform::TSeekOrigin;
using vek::platform::TStream;

// Standard output as a write-only stream.
class StdoutStream : public TStream {
 public:
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* Buffer, int32_t Count) override {
    if (Count <= 0) return 0;
    vektool::WriteOut(std::string_view(static_cast<const char*>(Buffer), Count));
    written_ += Count;
    return Count;
  }
  int64_t Seek(int64_t, TSeekOrigin) override { return written_; }

 private:
  int64_t written_ = 0;
};

// Runs `job` on the input (a file stream, or standard input held in memory).
template <class Job>
void WithInput(const std::string& path, const char* label, Job job) {
  if (path.empty() || path == "-") {
    vek::platform::TStringStream in(vektool::ReadInput(path));
    job(in);
    return;
  }
  std::unique_ptr<vek::platform::TFileStream> f = vektool::OpenInputFile(path);
  vektool::ProgressStream in(*f, label);
  job(in);
}

}  // namespace

VEKTOOL_COMMAND(a85, 62) {
  auto* cmd = app.add_subcommand("a85", "ASCII85 text: encode bytes, or decode text back");
  cmd->require_subcommand(1);
  auto* enc = cmd->add_subcommand("encode", "Encode FILE or standard input, ending with ~>");
  auto* dec = cmd->add_subcommand("decode", "Decode FILE or standard input up to ~>; exit 1 "
                                            "when the text holds invalid characters");
  auto enc_file = std::make_shared<std::string>();
  auto dec_file = std::make_shared<std::string>();
  enc->add_option("FILE", *enc_file, "input file (standard input when absent or -)");
  dec->add_option("FILE", *dec_file, "input file (standard input when absent or -)");
  enc->callback([enc_file] {
    WithInput(*enc_file, "a85 encode", [](TStream& in) {
      StdoutStream out;
      Dstruct::EncodeASCII85(in, out);
    });
  });
  dec->callback([dec_file] {
    int32_t result = 0;
    WithInput(*dec_file, "a85 decode", [&result](TStream& in) {
      StdoutStream out;
      result = Dstruct::DecodeASCII85(in, out);
    });
    if (result != 0) {
      std::fprintf(stderr, "a85 decode: result %d (%s)\n", result,
                   result == -2 ? "a \"z\" inside a group" : "invalid character in the text");
      vektool::SetExitCode(vektool::kNothingFound);
    }
  });
}
