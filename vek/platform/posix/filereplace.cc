// Writing a file whole on POSIX hosts: O_EXCL for the new name, rename(2) for the swap, and
// signal handlers that unlink the new file before the signal takes its course.
#include "vek/platform/filereplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vek/platform/internal/filereplace_host.h"
#include "vek/platform/paths.h"

namespace vek::platform {

namespace {

// The host's name for a library name; false (errno ENOENT) when it names no file.
bool Native(const std::string& name, std::string& out) {
  out = NativePath(name);
  if (out.empty()) errno = ENOENT;
  return !out.empty();
}

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void OnSignal(int sig) {
  if (internal::filereplace_host::Armed.load()) ::unlink(internal::filereplace_host::Doomed);
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered with its own action once this handler returns
}

}  // namespace

void internal::filereplace_host::InstallHandlers() {
  static const bool done = [] {
    for (int sig : kSignals) {
      struct sigaction old;
      if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
      struct sigaction sa;
      std::memset(&sa, 0, sizeof sa);
      sa.sa_handler = OnSignal;
      sigemptyset(&sa.sa_mask);
      for (int other : kSignals) sigaddset(&sa.sa_mask, other);
      sigaction(sig, &sa, nullptr);
    }
    return true;
  }();
  (void)done;
}

bool FileIsSpecial(const std::string& FileName) {
  std::string n;
  struct stat st;
  if (!Native(FileName, n) || ::stat(n.c_str(), &st) != 0) return false;
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

THandle CreateFileBeside(const std::string& FileName, std::string& TempName) {
  std::string n;
  if (!Native(FileName, n)) return kInvalidHandle;
  struct stat old;
  const bool exists = ::stat(n.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A file its owner may not write is not replaced, whoever runs the process (a copy refuses
  // it too): the rename would need only the folder's permission.
  if (exists && (old.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return kInvalidHandle;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp =
        internal::filereplace_host::BesideName(FileName, internal::filereplace_host::NewSuffix());
    const std::string native = NativePath(temp);
    // No signal between the file's making and its removal being arranged.
    sigset_t block, before;
    sigemptyset(&block);
    for (int sig : kSignals) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, &before);
    int fd;
    do {
      fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    const int err = errno;
    if (fd >= 0) RemoveOnSignal(temp);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0) {
      if (err == EEXIST) continue;
      errno = err;
      return kInvalidHandle;
    }
    if (exists) {
      // Owner and group first: a change of owner may clear the set-id bits that fchmod sets.
      // Not allowed to give the file away: it stays the process's own, without set-id bits.
      const mode_t mode =
          ::fchown(fd, old.st_uid, old.st_gid) == 0 ? old.st_mode & 07777 : old.st_mode & 0777;
      if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(native.c_str());
        RemoveOnSignal({});
        errno = err;
        return kInvalidHandle;
      }
    }
    TempName = temp;
    return fd;
  }
  errno = EEXIST;
  return kInvalidHandle;
}

bool RenameReplacing(const std::string& OldName, const std::string& NewName) {
  std::string from, to;
  if (!Native(OldName, from) || !Native(NewName, to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace vek::platform
