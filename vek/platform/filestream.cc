#include "vek/platform/filestream.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vek::platform {
namespace {

// Big enough that a scan over a large file costs few system calls, small enough to keep
// around for every open file.
constexpr int64_t kBufferSize = 128 * 1024;

// The few system calls a file stream needs, one branch per host. Counts and results are
// byte counts; -1 reports a failure, whose reason LastSystemErrorText gives.
#ifdef _WIN32
HANDLE H(THandle h) { return reinterpret_cast<HANDLE>(h); }

THandle OsOpen(const std::string& name, uint16_t mode) {
  bool create = (mode & fmCreate) == fmCreate;
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  if (!create) {
    switch (mode & 3) {
      case fmOpenRead: access = GENERIC_READ; break;
      case fmOpenWrite: access = GENERIC_WRITE; break;
      default: break;
    }
  }
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  switch (mode & 0xF0) {
    case fmShareExclusive: share = 0; break;
    case fmShareDenyWrite: share = FILE_SHARE_READ; break;
    case fmShareDenyRead: share = FILE_SHARE_WRITE; break;
    default: break;
  }
  HANDLE h = CreateFileA(name.c_str(), access, share, nullptr,
                         create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? kInvalidHandle : reinterpret_cast<THandle>(h);
}

void OsClose(THandle h) { CloseHandle(H(h)); }

int64_t OsRead(THandle h, void* buf, int64_t count) {
  DWORD got = 0;
  DWORD want = static_cast<DWORD>(std::min<int64_t>(count, 1 << 30));
  if (!ReadFile(H(h), buf, want, &got, nullptr)) return -1;
  return got;
}

int64_t OsWrite(THandle h, const void* buf, int64_t count) {
  DWORD put = 0;
  DWORD want = static_cast<DWORD>(std::min<int64_t>(count, 1 << 30));
  if (!WriteFile(H(h), buf, want, &put, nullptr)) return -1;
  return put;
}

int64_t OsSeek(THandle h, int64_t pos) {
  LARGE_INTEGER to, now;
  to.QuadPart = pos;
  if (!SetFilePointerEx(H(h), to, &now, FILE_BEGIN)) return -1;
  return now.QuadPart;
}

int64_t OsTell(THandle h) {
  LARGE_INTEGER zero, now;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(H(h), zero, &now, FILE_CURRENT)) return -1;
  return now.QuadPart;
}

int64_t OsSize(THandle h) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(H(h), &size)) return -1;
  return size.QuadPart;
}

// Leaves the file offset at `size`.
bool OsTruncate(THandle h, int64_t size) {
  return OsSeek(h, size) == size && SetEndOfFile(H(h));
}
#else
THandle OsOpen(const std::string& name, uint16_t mode) {
  bool create = (mode & fmCreate) == fmCreate;
  int flags = O_RDWR;
  if (create) {
    flags |= O_CREAT;
  } else if ((mode & 3) == fmOpenRead) {
    flags = O_RDONLY;
  } else if ((mode & 3) == fmOpenWrite) {
    flags = O_WRONLY;
  }
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return kInvalidHandle;
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0) {
    err = errno;
  } else if (S_ISDIR(st.st_mode)) {
    err = EISDIR;
  } else if (flock(fd, ((mode & 0xF0) == fmShareExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 &&
             errno == EWOULDBLOCK) {
    // Only a conflicting lock refuses the open; a file system without locks lets it pass.
    err = EBUSY;
  } else if (create && ftruncate(fd, 0) != 0) {
    // Emptied only once the lock is held, so that a refused open leaves the file alone.
    err = errno;
  }
  if (err != 0) {
    ::close(fd);
    errno = err;
    return kInvalidHandle;
  }
  return fd;
}

void OsClose(THandle h) { ::close(static_cast<int>(h)); }

int64_t OsRead(THandle h, void* buf, int64_t count) {
  ssize_t n;
  do {
    n = ::read(static_cast<int>(h), buf, static_cast<size_t>(std::min<int64_t>(count, 1 << 30)));
  } while (n < 0 && errno == EINTR);
  return n;
}

int64_t OsWrite(THandle h, const void* buf, int64_t count) {
  ssize_t n;
  do {
    n = ::write(static_cast<int>(h), buf, static_cast<size_t>(std::min<int64_t>(count, 1 << 30)));
  } while (n < 0 && errno == EINTR);
  return n;
}

int64_t OsSeek(THandle h, int64_t pos) { return ::lseek(static_cast<int>(h), pos, SEEK_SET); }

int64_t OsTell(THandle h) { return ::lseek(static_cast<int>(h), 0, SEEK_CUR); }

int64_t OsSize(THandle h) {
  struct stat st;
  if (fstat(static_cast<int>(h), &st) != 0) return -1;
  return st.st_size;
}

bool OsTruncate(THandle h, int64_t size) {
  return ftruncate(static_cast<int>(h), size) == 0 && OsSeek(h, size) == size;
}
#endif

// Writes all of `buf`; false when the system accepts less.
bool OsWriteAll(THandle h, const uint8_t* buf, int64_t count) {
  while (count > 0) {
    int64_t n = OsWrite(h, buf, count);
    if (n <= 0) return false;
    buf += n;
    count -= n;
  }
  return true;
}

}  // namespace

THandle FileOpen(const std::string& FileName, uint16_t Mode, int* Error) {
  THandle h = OsOpen(FileName, Mode);
  if (Error != nullptr) {
#ifdef _WIN32
    *Error = h == kInvalidHandle ? static_cast<int>(GetLastError()) : 0;
#else
    *Error = h == kInvalidHandle ? errno : 0;
#endif
  }
  return h;
}

void FileClose(THandle Handle) {
  if (Handle != kInvalidHandle) OsClose(Handle);
}

std::string LastSystemErrorText() {
#ifdef _WIN32
  return SystemErrorText(static_cast<int>(GetLastError()));
#else
  return SystemErrorText(errno);
#endif
}

std::string SystemErrorText(int Code) {
#ifdef _WIN32
  DWORD code = static_cast<DWORD>(Code);
  char text[512];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) --n;
  return n > 0 ? std::string(text, n) : "System error " + std::to_string(code);
#else
  return std::strerror(Code);
#endif
}

THandleStream::THandleStream(THandle AHandle, bool readable, bool writable)
    : FHandle(AHandle), FReadable(readable), FWritable(writable) {
  int64_t at = AHandle == kInvalidHandle ? -1 : OsTell(FHandle);
  FBufStart = at < 0 ? 0 : at;
  FSysPos = at;
}

THandleStream::~THandleStream() { FlushQuietly(); }

void THandleStream::FlushQuietly() noexcept {
  try {
    FlushBuffer();
  } catch (...) {
    // A destructor cannot report; callers who care call FlushBuffer first.
  }
}

void THandleStream::EnsureBuffer() {
  if (!FBuffer) FBuffer = std::make_unique<uint8_t[]>(kBufferSize);
}

void THandleStream::FlushBuffer() {
  if (FMode != Mode::kWriting) return;
  int64_t pending = FBufLen;
  FMode = Mode::kIdle;
  FBufLen = 0;
  if (pending == 0) return;
  bool ok = SysSeek(FBufStart) && OsWriteAll(FHandle, FBuffer.get(), pending);
  if (!ok) {
    // The pending bytes are lost; the position stays where the caller's writes left it.
    std::string why = LastSystemErrorText();
    FSysPos = -1;
    FBufStart += pending;
    throw EWriteError("Stream write error: " + why);
  }
  FBufStart += pending;
  FSysPos = FBufStart;
}

bool THandleStream::SysSeek(int64_t pos) {
  if (FSysPos == pos) return true;
  FSysPos = OsSeek(FHandle, pos);
  return FSysPos == pos;
}

void THandleStream::Settle() {
  if (FMode == Mode::kWriting) {
    FlushBuffer();
  } else if (FMode == Mode::kReading) {
    FBufStart += FBufPos;
    FBufPos = FBufLen = 0;
    FMode = Mode::kIdle;
  }
}

int64_t THandleStream::Fill() {
  EnsureBuffer();
  FBufStart += FBufLen;
  FBufPos = FBufLen = 0;
  if (!SysSeek(FBufStart)) {
    FReadFailed = true;
    return -1;
  }
  int64_t n = OsRead(FHandle, FBuffer.get(), kBufferSize);
  FReadFailed = n < 0;
  if (n > 0) {
    FBufLen = n;
    FSysPos += n;
  } else if (n < 0) {
    FSysPos = -1;
  }
  return n;
}

int32_t THandleStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  if (!FReadable) return -1;
  if (FMode != Mode::kReading) {
    Settle();
    FMode = Mode::kReading;
  }
  auto* out = static_cast<uint8_t*>(Buffer);
  int64_t done = 0;
  bool failed = false;
  while (done < Count) {
    int64_t have = FBufLen - FBufPos;
    if (have > 0) {
      int64_t n = std::min<int64_t>(have, Count - done);
      std::memcpy(out + done, FBuffer.get() + FBufPos, static_cast<size_t>(n));
      FBufPos += n;
      done += n;
      continue;
    }
    if (Count - done >= kBufferSize) {
      // A large request goes straight into the caller's buffer.
      FBufStart += FBufLen;
      FBufPos = FBufLen = 0;
      int64_t n = SysSeek(FBufStart) ? OsRead(FHandle, out + done, Count - done) : -1;
      FReadFailed = n < 0;
      if (n <= 0) {
        failed = n < 0;
        if (failed) FSysPos = -1;
        break;
      }
      FBufStart += n;
      FSysPos += n;
      done += n;
      continue;
    }
    int64_t n = Fill();
    if (n <= 0) {
      failed = n < 0;
      break;
    }
  }
  if (done == 0 && failed) return -1;
  return static_cast<int32_t>(done);
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0 || !FWritable) return 0;
  if (FMode != Mode::kWriting) {
    Settle();
    FMode = Mode::kWriting;
    FBufLen = 0;
  }
  EnsureBuffer();
  if (FBufLen + Count > kBufferSize) {
    FlushBuffer();
    FMode = Mode::kWriting;
    if (Count >= kBufferSize) {
      // A large block goes straight to the file.
      const auto* in = static_cast<const uint8_t*>(Buffer);
      int64_t done = 0;
      if (SysSeek(FBufStart)) {
        while (done < Count) {
          int64_t n = OsWrite(FHandle, in + done, Count - done);
          if (n <= 0) break;
          done += n;
        }
      }
      FBufStart += done;
      FSysPos = done == Count ? FBufStart : -1;
      return static_cast<int32_t>(done);
    }
  }
  std::memcpy(FBuffer.get() + FBufLen, Buffer, static_cast<size_t>(Count));
  FBufLen += Count;
  return Count;
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t pos = FBufStart + (FMode == Mode::kReading   ? FBufPos
                             : FMode == Mode::kWriting ? FBufLen
                                                       : 0);
  int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? pos : GetSize();
  int64_t target = std::max<int64_t>(base + Offset, 0);
  if (FMode == Mode::kReading && target >= FBufStart && target <= FBufStart + FBufLen) {
    FBufPos = target - FBufStart;  // inside the buffer: no system call
    return target;
  }
  if (target == pos) return pos;
  Settle();
  FBufStart = target;
  return target;
}

int64_t THandleStream::GetSize() {
  int64_t size = OsSize(FHandle);
  if (size < 0) size = 0;
  if (FMode == Mode::kWriting) size = std::max(size, FBufStart + FBufLen);
  return size;
}

void THandleStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  Settle();
  int64_t pos = FBufStart;
  FSysPos = -1;
  if (!FWritable || !OsTruncate(FHandle, NewSize))
    throw EWriteError("Stream write error: " + LastSystemErrorText());
  FSysPos = NewSize;
  FBufStart = std::min(pos, NewSize);
}

const uint8_t* THandleStream::ReadWindow(int64_t& Count) {
  Count = 0;
  if (!FReadable) return nullptr;
  if (FMode != Mode::kReading) {
    Settle();
    FMode = Mode::kReading;
  }
  if (FBufPos == FBufLen && Fill() <= 0) {
    EnsureBuffer();
    return FBuffer.get();
  }
  Count = FBufLen - FBufPos;
  return FBuffer.get() + FBufPos;
}

void THandleStream::Skip(int64_t Count) {
  if (FMode == Mode::kReading && Count <= FBufLen - FBufPos) {
    FBufPos += Count;
  } else {
    Seek(Count, soCurrent);
  }
}

TFileStream::TFileStream(const std::string& AFileName, uint16_t Mode)
    : THandleStream(kInvalidHandle, (Mode & fmCreate) == fmCreate || (Mode & 3) != fmOpenWrite,
                    (Mode & fmCreate) == fmCreate || (Mode & 3) != fmOpenRead),
      FFileName(AFileName) {
  FHandle = OsOpen(AFileName, Mode);
  FSysPos = 0;
  if (FHandle == kInvalidHandle) {
    std::string why = LastSystemErrorText();
    if ((Mode & fmCreate) == fmCreate)
      throw EFCreateError("Cannot create file \"" + AFileName + "\". " + why);
    throw EFOpenError("Cannot open file \"" + AFileName + "\". " + why);
  }
}

TFileStream::TFileStream(THandle AHandle, const std::string& AFileName, uint16_t Mode)
    : THandleStream(kInvalidHandle, (Mode & fmCreate) == fmCreate || (Mode & 3) != fmOpenWrite,
                    (Mode & fmCreate) == fmCreate || (Mode & 3) != fmOpenRead),
      FFileName(AFileName) {
  FHandle = AHandle;
  FSysPos = -1;
}

TFileStream::~TFileStream() {
  if (FHandle == kInvalidHandle) return;
  FlushQuietly();
  OsClose(FHandle);
  FHandle = kInvalidHandle;
}

}  // namespace vek::platform
