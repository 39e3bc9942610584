// vektool extract: runs an extraction program over a file or standard input.
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/help.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/platform/exception.h"
#include "vek/platform/files.h"
#include "vek/platform/filestream.h"
#include "vek/platform/stringlist.h"
#include "vek/streams/extract.h"

namespace {

using vek::platform::THandle;

// A regular file read through the file stream's buffer: the program's moves back are seeks,
// so memory stays at the buffer's size whatever the file's. A read the system refuses raises
// Failure instead of looking like the end of the input.
class FileInput : public vek::platform::TFileStream {
 public:
  FileInput(THandle handle, const std::string& name)
      : TFileStream(handle, name, vek::platform::fmOpenRead | vek::platform::fmShareDenyNone) {}

  int32_t Read(void* Buffer, int32_t Count) override {
    const int32_t n = TFileStream::Read(Buffer, Count);
    Check();
    return n;
  }
  const uint8_t* ReadWindow(int64_t& Count) override {
    const uint8_t* w = TFileStream::ReadWindow(Count);
    Check();
    return w;
  }

 private:
  void Check() const {
    if (ReadFailed())
      throw vektool::Failure("cannot read '" + FileName() +
                             "': " + vek::platform::OSErrorText(FLastError));
  }
};

// The input as a stream: a regular file through FileInput; standard input, a pipe or a device
// held in memory whole, since the program may move back to any position.
std::unique_ptr<vek::platform::TStream> OpenInput(const std::string& path) {
  // UTF-8 text is converted whole: the program's positions are those of the converted text.
  if (vektool::TextIsUtf8())
    return std::make_unique<vek::platform::TStringStream>(vektool::ReadText(path));
  if (!vektool::IsStdin(path)) {
    const THandle h =
        vek::platform::FileOpen(path, vek::platform::fmOpenRead | vek::platform::fmShareDenyNone);
    if (h != vek::platform::kInvalidHandle) {
      if (vek::platform::FileIsRegular(h)) return std::make_unique<FileInput>(h, path);
      // A pipe or device: read to its end through the handle it was opened with (opening it
      // again could lose what a writer sends in between).
      std::string all;
      char block[1 << 16];
      int32_t n;
      while ((n = vek::platform::FileRead(h, block, sizeof block)) > 0)
        all.append(block, static_cast<size_t>(n));
      const int32_t error = n < 0 ? vek::platform::LastOSError() : 0;
      vek::platform::FileClose(h);
      if (n < 0)
        throw vektool::Failure("cannot read '" + path + "': " + vek::platform::OSErrorText(error));
      return std::make_unique<vek::platform::TStringStream>(std::move(all));
    }
    // It cannot be opened: the common reader names why.
  }
  return std::make_unique<vek::platform::TStringStream>(vektool::ReadInput(path));
}

}  // namespace

void vektool::SetupExtract(CLI::App& app) {
  auto* cmd = vektool::Describe(
      app, std::string(". A file is read "
                       "through a buffer and the program's moves back go back in the file; "
                       "standard input or a pipe is held in memory whole (the program may move "
                       "back to any position).\n\n") +
               vektool::kExtractionLanguage);
  auto max_lines = std::make_shared<int64_t>(0);
  auto program = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("--max-lines", *max_lines,
                  "stop after N program lines (exit 2 when that ends the run)")
      ->option_text("N")
      ->check(CLI::PositiveNumber);
  cmd->add_option("PROGRAM", *program, "the program file")->required();
  vektool::AddInputFile(*cmd, *file);
  vektool::AddCharsetOption(cmd);
  cmd->callback([max_lines, program, file] {
    vek::platform::TStringList lines;
    lines.SetText(vektool::ReadText(*program));

    const std::unique_ptr<vek::platform::TStream> in = OpenInput(*file);
    vek::platform::TMemoryStream out;
    const bool completed = Streams::ExtractFromStream(*in, out, lines, *max_lines);
    vektool::WriteText(std::string_view(reinterpret_cast<const char*>(out.Memory()),
                                        static_cast<size_t>(out.GetSize())));
    if (!completed)
      throw vektool::Failure("stopped after " + std::to_string(*max_lines) +
                             " program lines (--max-lines)");
  });
}
