#include "tools/vektool/outfile.h"

#include "tools/vektool/command.h"
#include "tools/vektool/input.h"
#include "tools/vektool/output.h"
#include "vek/platform/filereplace.h"
#include "vek/platform/files.h"
#include "vek/platform/paths.h"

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

// Writes the bytes into a file that cannot be replaced (a pipe, a device), as it is.
void WriteInPlace(const std::string& path, const std::string& name, std::string_view bytes) {
  int err = 0;
  const p::THandle h = p::FileOpen(name, p::fmOpenWrite | p::fmShareDenyNone, &err);
  if (h == p::kInvalidHandle) Lost(path, err);
  try {
    WriteAllTo(h, path, bytes);
  } catch (...) {
    p::FileClose(h);
    throw;
  }
  if (!p::FileClose(h)) Lost(path, p::LastOSError());
}

}  // namespace

void WriteOutput(const std::string& path, std::string_view bytes) {
  if (IsStdin(path)) return WriteOut(bytes);
  const std::string name = Followed(path);
  if (p::FileIsSpecial(name)) return WriteInPlace(path, name, bytes);
  std::string temp;
  const p::THandle h = p::CreateFileBeside(name, temp);
  if (h == p::kInvalidHandle) Lost(path, p::LastOSError());
  auto discard = [&temp] {
    p::RemoveFileEntry(temp);
    p::RemoveOnSignal({});
  };
  try {
    WriteAllTo(h, path, bytes);  // its failure already names the path and the reason
  } catch (const Failure&) {
    p::FileClose(h);
    discard();
    throw;
  }
  if (!p::FileClose(h) || !p::RenameReplacing(temp, name)) {
    const int err = p::LastOSError();
    discard();
    Lost(path, err);
  }
  p::RemoveOnSignal({});
}

}  // namespace vektool
