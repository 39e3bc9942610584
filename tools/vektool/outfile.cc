#include "tools/vektool/outfile.h"

#include "tools/vektool/command.h"
#include "tools/vektool/input.h"
#include "tools/vektool/output.h"
#include "vek/platform/filereplace.h"
#include "vek/platform/files.h"
#include "vek/platform/paths.h"
#include "vek/platform/strutil.h"

namespace vektool {
namespace {

namespace p = vek::platform;

[[noreturn]] void Lost(const std::string& path, int err) {
  throw Failure("cannot write " + path + ": " + p::OSErrorText(err));
}

// The file a name leads to once its symbolic links are followed: a relative link's text is
// taken from the link's own folder. A name that is no link (or names nothing yet) is itself.
std::string Followed(const std::string& path) {
  std::string name = path, target;
  for (int hops = 0; p::ReadSymLink(name, target); ++hops) {
    if (hops == 40) throw Failure("cannot write " + path + ": too many levels of symbolic links");
    const bool absolute = !target.empty() && (target[0] == '/' || target[0] == p::PathDelim ||
                                              (target.size() > 1 && target[1] == ':'));
    name = absolute ? target : p::ExtractFilePath(name) + target;
  }
  return name;
}

}  // namespace

OutFile::OutFile(const std::string& path)
    : path_(path), out_(IsStdin(path) ? Output() : Output([this](std::string_view bytes) {
        WriteAllTo(file_, path_, bytes);
      })) {
  if (IsStdin(path)) return;
  name_ = Followed(path);
  if (p::FileIsSpecial(name_)) {  // a pipe or device cannot be replaced: written in place
    int err = 0;
    file_ = p::FileOpen(name_, p::fmOpenWrite | p::fmShareDenyNone, &err);
    if (file_ == p::kInvalidHandle) Lost(path, err);
    return;
  }
  file_ = p::CreateFileBeside(name_, temp_);
  if (file_ == p::kInvalidHandle) Lost(path, p::LastOSError());
}

OutFile::~OutFile() {
  if (file_ != p::kInvalidHandle) p::FileClose(file_);
  DropTemporary();
}

void OutFile::DropTemporary() {
  if (temp_.empty()) return;
  p::RemoveFileEntry(temp_);
  p::RemoveOnSignal({});
  temp_.clear();
}

void OutFile::Commit() {
  out_.Flush();  // a failure raises; the destructor then removes the new file
  if (file_ == p::kInvalidHandle) return;  // standard output
  const p::THandle h = file_;
  file_ = p::kInvalidHandle;
  if (!p::FileClose(h) || (!temp_.empty() && !p::RenameReplacing(temp_, name_))) {
    const int err = p::LastOSError();
    DropTemporary();
    Lost(path_, err);
  }
  if (temp_.empty()) return;
  temp_.clear();  // it is the file now
  p::RemoveOnSignal({});
}

void WriteOutput(const std::string& path, std::string_view bytes) {
  OutFile out(path);
  out.Add(bytes);
  out.Commit();
}

void WritePicture(const std::string& path, const p::TBitmap& picture) {
  const bool png =
      path.size() >= 4 && p::SameTextAscii(std::string_view(path).substr(path.size() - 4), ".png");
  OutFile out(path);
  picture.SaveToStream(out, png ? p::iffPNG : p::iffBMP);
  out.Commit();
}

}  // namespace vektool
