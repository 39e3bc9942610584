// vektool lines: the number of LF-ended lines of a file or of standard input.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/platform/filestream.h"
#include "vek/streams/primitives.h"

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

VEKTOOL_COMMAND(lines, 30) {
  auto* cmd = app.add_subcommand("lines", "Count the LF-ended lines of a file (a last line "
                                          "without LF and CR-only line ends count nothing)");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([file] {
    int32_t count;
    if (file->empty() || *file == "-") {
      vek::platform::TStringStream in(vektool::ReadInput(*file));
      count = Streams::CountLinesInStream(in);
    } else {
      std::unique_ptr<vek::platform::TFileStream> in;
      try {
        in = std::make_unique<vek::platform::TFileStream>(
            *file, vek::platform::fmOpenRead | vek::platform::fmShareDenyNone);
      } catch (const vek::platform::EFOpenError& e) {
        throw vektool::Failure(e.what());
      }
      ProgressStream watched(*in, "lines");
      count = Streams::CountLinesInStream(watched);
      if (in->ReadFailed()) throw vektool::Failure("cannot read '" + *file + "'");
    }
    vektool::WriteOut(std::to_string(count) + "\n");
  });
}
