// vektool xmltag: the first tag of a name in a file or in standard input, with its attribute
// text and contents.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/platform/filestream.h"
#include "vek/streams/tags.h"

namespace {

using vek::platform::TSeekOrigin;
using vek::platform::TStream;

// Passes every call to the stream it wraps, read windows included, and shows how far reading
// has come on a progress bar.
class ProgressStream : public TStream {
 public:
  ProgressStream(TStream& in, const std::string& label)
      : in_(in), size_(in.GetSize()), bar_(label) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    int32_t n = in_.Read(Buffer, Count);
    Show();
    return n;
  }
  int32_t Write(const void* Buffer, int32_t Count) override { return in_.Write(Buffer, Count); }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override { return in_.Seek(Offset, Origin); }
  int64_t GetSize() override { return in_.GetSize(); }
  const uint8_t* ReadWindow(int64_t& Count) override {
    const uint8_t* w = in_.ReadWindow(Count);
    Show();
    return w;
  }
  void Skip(int64_t Count) override { in_.Skip(Count); }

 private:
  void Show() {
    if (size_ > 0) bar_.Update(static_cast<int>(in_.GetPosition() * 100 / size_));
  }
  TStream& in_;
  int64_t size_;
  vektool::Progress bar_;
};

}  // namespace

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
      std::unique_ptr<vek::platform::TFileStream> in;
      try {
        in = std::make_unique<vek::platform::TFileStream>(
            *file, vek::platform::fmOpenRead | vek::platform::fmShareDenyNone);
      } catch (const vek::platform::EFOpenError& e) {
        throw vektool::Failure(e.what());
      }
      {
        ProgressStream watched(*in, "xmltag");
        result = Streams::ScanStreamForXMLTag(watched, *name, attributes, contents);
      }
      if (in->ReadFailed()) throw vektool::Failure("cannot read '" + *file + "'");
    }
    vektool::WriteOut(std::to_string(result) + "\n" + attributes + "\n" + contents + "\n");
    vektool::SetExitCode(result == 0 ? vektool::kOk : vektool::kNothingFound);
  });
}
