#include "vek/platform/files.h"

#include <cerrno>
#include <cstring>

#include "vek/platform/paths.h"

#ifdef _WIN32
#include <windows.h>
#undef DeleteFile
#else
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vek::platform {

bool SameFile(const std::string& A, const std::string& B) {
  TFileId a, b;
  return GetFileId(A, a) && GetFileId(B, b) && a == b;
}

bool ForceDirectories(const std::string& DirName) {
  std::string dir = ExcludeTrailingPathDelimiter(DirName);
  if (dir.empty()) return false;
  if (DirectoryExists(dir)) return true;
  std::string parent = ExcludeTrailingPathDelimiter(ExtractFilePath(dir));
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  return CreateDir(dir) || DirectoryExists(dir);
}

#ifdef _WIN32

namespace {
HANDLE H(THandle h) { return reinterpret_cast<HANDLE>(h); }
THandle T(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? kInvalidHandle : reinterpret_cast<THandle>(h);
}
}  // namespace

THandle FileOpenExisting(const std::string& FileName, uint32_t Mode) {
  static const DWORD kAccess[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
  DWORD access = kAccess[(Mode & 3) < 3 ? (Mode & 3) : 0];
  DWORD share = (Mode & fmShareDenyWrite) ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return T(CreateFileA(FileName.c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
}

THandle FileCreate(const std::string& FileName) {
  return T(CreateFileA(FileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

THandle FileCreateNew(const std::string& FileName) {
  return T(CreateFileA(FileName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
}

int64_t FileCopyRange(THandle, THandle, int64_t, bool& WriteSide, bool& Unsupported) {
  WriteSide = false;
  Unsupported = true;
  SetLastError(ERROR_NOT_SUPPORTED);
  return -1;
}

bool FileTruncate(THandle Handle, int64_t Size) {
  LARGE_INTEGER pos;
  pos.QuadPart = Size;
  return SetFilePointerEx(H(Handle), pos, nullptr, FILE_BEGIN) && SetEndOfFile(H(Handle));
}

int32_t FileRead(THandle Handle, void* Buffer, int32_t Count) {
  DWORD n = 0;
  if (Count <= 0) return 0;
  if (!ReadFile(H(Handle), Buffer, static_cast<DWORD>(Count), &n, nullptr)) return -1;
  return static_cast<int32_t>(n);
}

int32_t FileWrite(THandle Handle, const void* Buffer, int32_t Count) {
  DWORD n = 0;
  if (Count <= 0) return 0;
  if (!WriteFile(H(Handle), Buffer, static_cast<DWORD>(Count), &n, nullptr)) return 0;
  if (static_cast<int32_t>(n) != Count) SetLastError(ERROR_DISK_FULL);
  return static_cast<int32_t>(n);
}

int64_t FileSizeOf(THandle Handle) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(H(Handle), &size)) return -1;
  return size.QuadPart;
}

bool FileIsRegular(THandle Handle) { return GetFileType(H(Handle)) == FILE_TYPE_DISK; }

namespace {
TFileId IdOf(const BY_HANDLE_FILE_INFORMATION& i) {
  TFileId id;
  id.Volume = i.dwVolumeSerialNumber;
  id.Index = (static_cast<uint64_t>(i.nFileIndexHigh) << 32) | i.nFileIndexLow;
  return id;
}
}  // namespace

bool FileGetInfo(THandle Handle, TFileInfo& Info) {
  BY_HANDLE_FILE_INFORMATION i;
  if (!GetFileInformationByHandle(H(Handle), &i)) return false;
  Info.Size = (static_cast<int64_t>(i.nFileSizeHigh) << 32) | i.nFileSizeLow;
  Info.Regular = GetFileType(H(Handle)) == FILE_TYPE_DISK &&
                 (i.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  int64_t ticks = ((static_cast<int64_t>(i.ftLastWriteTime.dwHighDateTime) << 32) |
                   i.ftLastWriteTime.dwLowDateTime) - 116444736000000000LL;
  Info.Time.Seconds = ticks / 10000000;
  Info.Time.Nanoseconds = static_cast<int32_t>((ticks % 10000000) * 100);
  Info.Id = IdOf(i);
  return true;
}

bool GetFileId(const std::string& FileName, TFileId& Id) {
  HANDLE h = CreateFileA(FileName.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION i;
  bool ok = GetFileInformationByHandle(h, &i) != 0;
  CloseHandle(h);
  if (ok) Id = IdOf(i);
  return ok;
}

bool FileGetTime(THandle Handle, TFileTime& Time) {
  FILETIME ft;
  if (!GetFileTime(H(Handle), nullptr, nullptr, &ft)) return false;
  int64_t ticks = ((static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) -
                  116444736000000000LL;
  Time.Seconds = ticks / 10000000;
  Time.Nanoseconds = static_cast<int32_t>((ticks % 10000000) * 100);
  return true;
}

bool FileSetTime(THandle Handle, const TFileTime& Time) {
  int64_t ticks = Time.Seconds * 10000000 + Time.Nanoseconds / 100 + 116444736000000000LL;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return SetFileTime(H(Handle), nullptr, nullptr, &ft) != 0;
}

bool FileCopyAttributes(THandle, const std::string& SourceName, THandle,
                        const std::string& DestName) {
  DWORD a = GetFileAttributesA(SourceName.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  return SetFileAttributesA(DestName.c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

int32_t FileGetAttr(const std::string& FileName) {
  DWORD a = GetFileAttributesA(FileName.c_str());
  return a == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int32_t>(a);
}

bool FileExists(const std::string& FileName) {
  DWORD a = GetFileAttributesA(FileName.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& DirName) {
  DWORD a = GetFileAttributesA(DirName.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFile(const std::string& FileName) { return DeleteFileA(FileName.c_str()) != 0; }
bool RemoveFileEntry(const std::string& FileName) { return DeleteFileA(FileName.c_str()) != 0; }
bool RemoveDir(const std::string& DirName) { return RemoveDirectoryA(DirName.c_str()) != 0; }
bool CreateDir(const std::string& DirName) {
  return CreateDirectoryA(DirName.c_str(), nullptr) != 0;
}
bool RenameFile(const std::string& OldName, const std::string& NewName) {
  return MoveFileA(OldName.c_str(), NewName.c_str()) != 0;
}

bool ReadSymLink(const std::string&, std::string&) {
  // Links on Windows are reparse points; the tree routines treat them as entries of their own
  // and never need their text.
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}

bool CreateSymLink(const std::string& Target, const std::string& LinkName, bool IsDirectory) {
  DWORD flags = IsDirectory ? 0x1 : 0x0;  // SYMBOLIC_LINK_FLAG_DIRECTORY
  return CreateSymbolicLinkA(LinkName.c_str(), Target.c_str(), flags) != 0;
}

int32_t LastOSError() { return static_cast<int32_t>(GetLastError()); }

std::string OSErrorText(int32_t Code) {
  char buf[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(Code), 0, buf, sizeof buf, nullptr);
  while (n > 0 && (buf[n - 1] == '\r' || buf[n - 1] == '\n' || buf[n - 1] == '.')) --n;
  return n == 0 ? "error " + std::to_string(Code) : std::string(buf, n);
}

#else

namespace {
int Fd(THandle h) { return static_cast<int>(h); }
std::string N(const std::string& name) { return NativePath(name); }
}  // namespace

THandle FileOpenExisting(const std::string& FileName, uint32_t Mode) {
  static const int kAccess[3] = {O_RDONLY, O_WRONLY, O_RDWR};
  int flags = kAccess[(Mode & 3) < 3 ? (Mode & 3) : 0] | O_CLOEXEC | O_NONBLOCK;
  std::string n = N(FileName);
  if (n.empty()) {
    errno = ENOENT;
    return kInvalidHandle;
  }
  // Opened without blocking, so that a pipe without a writer cannot hang the caller; the
  // flag is cleared again for the reads. A directory opens on POSIX but reads fail (EISDIR).
  int fd = open(n.c_str(), flags);
  if (fd < 0) return kInvalidHandle;
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

THandle FileCreate(const std::string& FileName) {
  std::string n = N(FileName);
  if (n.empty()) {
    errno = ENOENT;
    return kInvalidHandle;
  }
  int fd = open(n.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd < 0 ? kInvalidHandle : fd;
}

THandle FileCreateNew(const std::string& FileName) {
  std::string n = N(FileName);
  if (n.empty()) {
    errno = ENOENT;
    return kInvalidHandle;
  }
  int fd = open(n.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd < 0 ? kInvalidHandle : fd;
}

bool FileTruncate(THandle Handle, int64_t Size) {
  return ftruncate(Fd(Handle), static_cast<off_t>(Size)) == 0;
}

int64_t FileCopyRange(THandle In, THandle Out, int64_t Count, bool& WriteSide,
                      bool& Unsupported) {
  WriteSide = false;
  Unsupported = false;
#ifdef __linux__
  for (;;) {
    ssize_t n = copy_file_range(Fd(In), nullptr, Fd(Out), nullptr, static_cast<size_t>(Count), 0);
    if (n >= 0) return n;
    switch (errno) {
      case EINTR: continue;
      case EXDEV: case EINVAL: case ENOSYS: case EOPNOTSUPP: case EBADF: case ETXTBSY:
        Unsupported = true;
        return -1;
      case ENOSPC: case EFBIG: case EDQUOT: case EROFS: case EPERM:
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
  std::string n = N(FileName);
  struct stat st;
  if (n.empty() || stat(n.c_str(), &st) != 0) return false;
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
  std::string n = N(FileName);
  struct stat st;
  if (n.empty() || lstat(n.c_str(), &st) != 0) return -1;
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
  std::string n = N(FileName);
  struct stat st;
  return !n.empty() && lstat(n.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& DirName) {
  std::string n = N(DirName);
  struct stat st;
  return !n.empty() && stat(n.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFileEntry(const std::string& FileName) {
  std::string n = N(FileName);
  if (n.empty()) {
    errno = ENOENT;
    return false;
  }
  return unlink(n.c_str()) == 0;
}

bool DeleteFile(const std::string& FileName) {
  std::string n = N(FileName);
  struct stat st;
  if (n.empty() || lstat(n.c_str(), &st) != 0) {
    if (n.empty()) errno = ENOENT;
    return false;
  }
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
  std::string n = ExcludeTrailingPathDelimiter(N(DirName));
  struct stat st;
  if (n.empty() || lstat(n.c_str(), &st) != 0) {
    if (n.empty()) errno = ENOENT;
    return false;
  }
  if (S_ISLNK(st.st_mode)) return unlink(n.c_str()) == 0;
  return rmdir(n.c_str()) == 0;
}

bool CreateDir(const std::string& DirName) {
  std::string n = N(DirName);
  if (n.empty()) {
    errno = ENOENT;
    return false;
  }
  return mkdir(n.c_str(), 0777) == 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName) {
  std::string a = N(OldName), b = N(NewName);
  if (a.empty() || b.empty()) {
    errno = ENOENT;
    return false;
  }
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
  std::string n = N(LinkName);
  if (n.empty()) {
    errno = ENOENT;
    return false;
  }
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
  std::string n = N(LinkName);
  if (n.empty()) {
    errno = ENOENT;
    return false;
  }
  return symlink(Target.c_str(), n.c_str()) == 0;
}

int32_t LastOSError() { return errno; }

std::string OSErrorText(int32_t Code) { return std::strerror(Code); }

#endif

}  // namespace vek::platform
