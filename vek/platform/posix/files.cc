// The file primitives of files.h on POSIX hosts.
#include "vek/platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "vek/platform/paths.h"

namespace vek::platform {

namespace {

int Fd(THandle h) { return static_cast<int>(h); }

// The host's name for a library path name; false (errno ENOENT) when it names no file, as a
// path on a drive other than C: does.
bool Native(const std::string& name, std::string& out) {
  out = NativePath(name);
  if (out.empty()) errno = ENOENT;
  return !out.empty();
}

// open(2), tried again after an interruption.
int OpenFd(const std::string& native, int flags, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(native.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Closes `fd` keeping errno at `err`; returns kInvalidHandle for the caller to pass on.
THandle Refuse(int fd, int err) {
  ::close(fd);
  errno = err;
  return kInvalidHandle;
}

}  // namespace

THandle FileOpen(const std::string& FileName, uint16_t Mode, int* Error) {
  bool create = (Mode & fmCreate) == fmCreate;
  int flags = O_RDWR;
  if (create) {
    flags |= O_CREAT;
  } else if ((Mode & 3) == fmOpenRead) {
    flags = O_RDONLY;
  } else if ((Mode & 3) == fmOpenWrite) {
    flags = O_WRONLY;
  }
  THandle h = kInvalidHandle;
  std::string n;
  int fd = Native(FileName, n) ? OpenFd(n, flags) : -1;
  if (fd >= 0) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
      Refuse(fd, errno);
    } else if (S_ISDIR(st.st_mode)) {
      Refuse(fd, EISDIR);
    } else if (flock(fd, ((Mode & 0xF0) == fmShareExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 &&
               errno == EWOULDBLOCK) {
      // Only a conflicting lock refuses the open; a file system without locks lets it pass.
      Refuse(fd, EBUSY);
    } else if (create && ftruncate(fd, 0) != 0) {
      // Emptied only once the lock is held, so that a refused open leaves the file alone.
      Refuse(fd, errno);
    } else {
      h = fd;
    }
  }
  if (Error != nullptr) *Error = h == kInvalidHandle ? errno : 0;
  return h;
}

bool FileClose(THandle Handle) {
  if (Handle == kInvalidHandle) return true;
  // After EINTR the descriptor is closed on Linux and its state is unknown elsewhere: either
  // way nothing more can be done with it, and no write is known to have failed.
  return ::close(Fd(Handle)) == 0 || errno == EINTR;
}

THandle FileOpenExisting(const std::string& FileName, uint32_t Mode) {
  static const int kAccess[3] = {O_RDONLY, O_WRONLY, O_RDWR};
  int flags = kAccess[(Mode & 3) < 3 ? (Mode & 3) : 0] | O_NONBLOCK;
  std::string n;
  if (!Native(FileName, n)) return kInvalidHandle;
  // Opened without blocking, so that a pipe without a writer cannot hang the caller; the
  // flag is cleared again for the reads. A directory opens on POSIX but reads fail (EISDIR).
  int fd = OpenFd(n, flags);
  if (fd < 0) return kInvalidHandle;
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

THandle FileCreate(const std::string& FileName) {
  std::string n;
  if (!Native(FileName, n)) return kInvalidHandle;
  int fd = OpenFd(n, O_RDWR | O_CREAT | O_TRUNC);
  return fd < 0 ? kInvalidHandle : fd;
}

THandle FileCreateNew(const std::string& FileName) {
  std::string n;
  if (!Native(FileName, n)) return kInvalidHandle;
  int fd = OpenFd(n, O_RDWR | O_CREAT | O_EXCL);
  return fd < 0 ? kInvalidHandle : fd;
}

bool FileCreateCopy(const std::string& DestName, THandle Source, TCopyTarget& Target) {
  Target = TCopyTarget();
  struct stat src, st, lst;
  std::string n;
  if (fstat(Fd(Source), &src) != 0 || !Native(DestName, n)) return false;
  bool exists = stat(n.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return false;
  bool is_link = lstat(n.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if ((exists && !S_ISREG(st.st_mode)) || (!exists && is_link)) {
    // A device or pipe is written in place, and so is a link that leads nowhere (it is made
    // to lead to the new file, as writing through it does).
    // (O_EXCL would refuse the link itself.)
    int fd = OpenFd(n, exists ? O_WRONLY : O_WRONLY | O_CREAT, src.st_mode & 0777);
    if (fd < 0) return false;
    Target.Handle = fd;
    Target.FinalName = n;
    return true;
  }
  // The permission check of open(2) does not hold for root, so the owner's write bit is asked.
  if (exists && (st.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return false;
  }
  std::string final_name = n;
  if (is_link) {
    char* real = realpath(n.c_str(), nullptr);
    if (real == nullptr) return false;
    final_name = real;
    free(real);
  }
  // A new file is made with the source's permission bits, which open(2) reduces by the umask;
  // one that replaces a file gets that file's bits and owner.
  mode_t mode = exists ? (st.st_mode & 07777) : (src.st_mode & 0777);
  int fd = -1;
  std::string temp;
  for (uint32_t attempt = 0; fd < 0 && attempt < 64; ++attempt) {
    temp = CopyTempName(final_name, attempt);
    fd = OpenFd(temp, O_RDWR | O_CREAT | O_EXCL, exists ? 0600 : mode);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  if (exists) {
    // As far as the process may; a file it could not give away keeps no set-id bits.
    if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(fd, st.st_uid, st.st_gid) != 0)
      mode &= 0777;
    if (fchmod(fd, mode) != 0) {
      int err = errno;
      ::close(fd);
      unlink(temp.c_str());
      errno = err;
      return false;
    }
  }
  Target.Handle = fd;
  Target.TempName = temp;
  Target.FinalName = final_name;
  return true;
}

bool FileCommitCopy(TCopyTarget& Target) {
  int fd = Fd(Target.Handle);
  Target.Handle = kInvalidHandle;
  bool ok = ::close(fd) == 0 || errno == EINTR;
  if (ok && !Target.TempName.empty())
    ok = rename(Target.TempName.c_str(), Target.FinalName.c_str()) == 0;
  if (!ok && !Target.TempName.empty()) {
    int err = errno;
    unlink(Target.TempName.c_str());
    errno = err;
  }
  Target.TempName.clear();
  return ok;
}

void FileDiscardCopy(TCopyTarget& Target) {
  int err = errno;
  if (Target.Handle != kInvalidHandle) ::close(Fd(Target.Handle));
  Target.Handle = kInvalidHandle;
  if (!Target.TempName.empty()) unlink(Target.TempName.c_str());
  Target.TempName.clear();
  errno = err;
}

int64_t FileSeek(THandle Handle, int64_t Offset, int32_t Origin) {
  int whence = Origin == 1 ? SEEK_CUR : Origin == 2 ? SEEK_END : SEEK_SET;
  return static_cast<int64_t>(::lseek(Fd(Handle), static_cast<off_t>(Offset), whence));
}

bool FileTruncate(THandle Handle, int64_t Size) {
  return ftruncate(Fd(Handle), static_cast<off_t>(Size)) == 0;
}

int64_t FileCopyRange(THandle In, THandle Out, int64_t Count, bool& WriteSide, bool& Unsupported) {
  WriteSide = false;
  Unsupported = false;
#ifdef __linux__
  for (;;) {
    ssize_t n = copy_file_range(Fd(In), nullptr, Fd(Out), nullptr, static_cast<size_t>(Count), 0);
    if (n >= 0) return n;
    switch (errno) {
      case EINTR:
        continue;
      case EXDEV:
      case EINVAL:
      case ENOSYS:
      case EOPNOTSUPP:
      case EBADF:
      case ETXTBSY:
        Unsupported = true;
        return -1;
      case ENOSPC:
      case EFBIG:
      case EDQUOT:
      case EROFS:
      case EPERM:
        WriteSide = true;
        return -1;
      default:
        return -1;
    }
  }
#else
  (void)In;
  (void)Out;
  (void)Count;
  Unsupported = true;
  errno = ENOSYS;
  return -1;
#endif
}

int32_t FileRead(THandle Handle, void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  for (;;) {
    ssize_t n = read(Fd(Handle), Buffer, static_cast<size_t>(Count));
    if (n >= 0) return static_cast<int32_t>(n);
    if (errno != EINTR) return -1;
  }
}

int32_t FileWrite(THandle Handle, const void* Buffer, int32_t Count) {
  const char* p = static_cast<const char*>(Buffer);
  int32_t done = 0;
  while (done < Count) {
    ssize_t n = write(Fd(Handle), p + done, static_cast<size_t>(Count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return done;
    }
    if (n == 0) {
      errno = ENOSPC;
      return done;
    }
    done += static_cast<int32_t>(n);
  }
  return done;
}

int64_t FileSizeOf(THandle Handle) {
  struct stat st;
  if (fstat(Fd(Handle), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool FileIsRegular(THandle Handle) {
  struct stat st;
  return fstat(Fd(Handle), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
TFileId IdOf(const struct stat& st) {
  TFileId id;
  id.Volume = static_cast<uint64_t>(st.st_dev);
  id.Index = static_cast<uint64_t>(st.st_ino);
  return id;
}
}  // namespace

bool FileGetInfo(THandle Handle, TFileInfo& Info) {
  struct stat st;
  if (fstat(Fd(Handle), &st) != 0) return false;
  Info.Size = static_cast<int64_t>(st.st_size);
  Info.Regular = S_ISREG(st.st_mode);
  Info.Time.Seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  Info.Time.Nanoseconds = static_cast<int32_t>(st.st_mtim.tv_nsec);
  Info.Id = IdOf(st);
  return true;
}

bool GetFileId(const std::string& FileName, TFileId& Id) {
  std::string n;
  struct stat st;
  if (!Native(FileName, n) || stat(n.c_str(), &st) != 0) return false;
  Id = IdOf(st);
  return true;
}

bool FileGetTime(THandle Handle, TFileTime& Time) {
  struct stat st;
  if (fstat(Fd(Handle), &st) != 0) return false;
  Time.Seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  Time.Nanoseconds = static_cast<int32_t>(st.st_mtim.tv_nsec);
  return true;
}

bool FileSetTime(THandle Handle, const TFileTime& Time) {
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_sec = static_cast<time_t>(Time.Seconds);
  ts[1].tv_nsec = Time.Nanoseconds;
  return futimens(Fd(Handle), ts) == 0;
}

bool FileCopyAttributes(THandle Source, const std::string&, THandle Dest, const std::string&) {
  struct stat st;
  if (fstat(Fd(Source), &st) != 0) return false;
  return fchmod(Fd(Dest), (st.st_mode & 0777) | S_IWUSR) == 0;
}

int32_t FileGetAttr(const std::string& FileName) {
  std::string n;
  struct stat st;
  if (!Native(FileName, n) || lstat(n.c_str(), &st) != 0) return -1;
  std::string name = ExtractFileName(ExcludeTrailingPathDelimiter(FileName));
  int32_t a = 0;
  if (S_ISLNK(st.st_mode)) {
    a = faSymLink;
  } else {
    a = S_ISDIR(st.st_mode) ? faDirectory : S_ISREG(st.st_mode) ? faArchive : faSysFile;
    if ((st.st_mode & S_IWUSR) == 0) a |= faReadOnly;
  }
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= faHidden;
  return a;
}

bool FileExists(const std::string& FileName) {
  std::string n;
  struct stat st;
  return Native(FileName, n) && lstat(n.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& DirName) {
  std::string n;
  struct stat st;
  return Native(DirName, n) && stat(n.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFileEntry(const std::string& FileName) {
  std::string n;
  if (!Native(FileName, n)) return false;
  return unlink(n.c_str()) == 0;
}

bool DeleteFile(const std::string& FileName) {
  std::string n;
  struct stat st;
  if (!Native(FileName, n) || lstat(n.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
    errno = EACCES;
    return false;
  }
  return unlink(n.c_str()) == 0;
}

bool RemoveDir(const std::string& DirName) {
  std::string n;
  struct stat st;
  if (!Native(DirName, n)) return false;
  n = ExcludeTrailingPathDelimiter(n);
  if (lstat(n.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) return unlink(n.c_str()) == 0;
  return rmdir(n.c_str()) == 0;
}

bool CreateDir(const std::string& DirName) {
  std::string n;
  if (!Native(DirName, n)) return false;
  return mkdir(n.c_str(), 0777) == 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName) {
  std::string a, b;
  if (!Native(OldName, a) || !Native(NewName, b)) return false;
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the exclusive rename: check first (a narrow race remains).
  struct stat st;
  if (lstat(b.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(a.c_str(), b.c_str()) == 0;
}

bool ReadSymLink(const std::string& LinkName, std::string& Target) {
  std::string n;
  if (!Native(LinkName, n)) return false;
  std::string buf(256, '\0');
  for (;;) {
    ssize_t len = readlink(n.c_str(), buf.data(), buf.size());
    if (len < 0) return false;
    if (static_cast<size_t>(len) < buf.size()) {
      buf.resize(static_cast<size_t>(len));
      Target = std::move(buf);
      return true;
    }
    if (buf.size() > (1u << 20)) {
      errno = ENAMETOOLONG;
      return false;
    }
    buf.resize(buf.size() * 4);
  }
}

bool CreateSymLink(const std::string& Target, const std::string& LinkName, bool) {
  std::string n;
  if (!Native(LinkName, n)) return false;
  return symlink(Target.c_str(), n.c_str()) == 0;
}

int32_t LastOSError() { return errno; }

std::string OSErrorText(int32_t Code) { return std::strerror(Code); }

}  // namespace vek::platform
