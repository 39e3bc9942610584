// Writing a file whole on Windows: CREATE_NEW for the new name, MoveFileEx for the swap, and
// the C run-time's signal handlers to delete the new file before the signal takes its course.
#include "vek/platform/filereplace.h"

#include <windows.h>

#include <csignal>
#include <cstring>

#include "vek/platform/internal/filereplace_host.h"
#include "vek/platform/paths.h"

namespace vek::platform {

namespace {

const int kSignals[] = {SIGINT, SIGBREAK, SIGTERM};

void OnSignal(int sig) {
  if (internal::filereplace_host::Armed.load()) DeleteFileA(internal::filereplace_host::Doomed);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void internal::filereplace_host::InstallHandlers() {
  static const bool done = [] {
    for (int sig : kSignals) {
      auto old = std::signal(sig, OnSignal);
      if (old == SIG_IGN) std::signal(sig, SIG_IGN);
    }
    return true;
  }();
  (void)done;
}

bool FileIsSpecial(const std::string& FileName) {
  const std::string n = NativePath(FileName);
  HANDLE h = CreateFileA(n.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type != FILE_TYPE_DISK && type != FILE_TYPE_UNKNOWN;
}

THandle CreateFileBeside(const std::string& FileName, std::string& TempName) {
  const std::string n = NativePath(FileName);
  const DWORD attrs = GetFileAttributesA(n.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY) &&
      (attrs & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);  // a read-only file is not replaced, as by a copy
    return kInvalidHandle;
  }
  const DWORD keep = attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY)
                         ? FILE_ATTRIBUTE_NORMAL
                         : attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp =
        internal::filereplace_host::BesideName(FileName, internal::filereplace_host::NewSuffix());
    // Shared for deletion, so that the signal handler can remove it while it is open.
    HANDLE h =
        CreateFileA(NativePath(temp).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, keep == 0 ? FILE_ATTRIBUTE_NORMAL : keep, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return kInvalidHandle;
    }
    TempName = temp;
    RemoveOnSignal(TempName);
    return reinterpret_cast<THandle>(h);
  }
  SetLastError(ERROR_FILE_EXISTS);
  return kInvalidHandle;
}

bool RenameReplacing(const std::string& OldName, const std::string& NewName) {
  return MoveFileExA(NativePath(OldName).c_str(), NativePath(NewName).c_str(),
                     MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace vek::platform
