#include "vek/platform/textfile.h"

#include <cerrno>
#include <cstring>

#include "vek/platform/files.h"
#include "vek/platform/paths.h"

namespace vek::platform {
namespace {

thread_local int InOutRes = 0;

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kReadError = 100;
constexpr int kWriteError = 101;
constexpr int kNotAssigned = 102;
constexpr int kNotOpen = 103;
constexpr int kNotForInput = 104;
constexpr int kNotForOutput = 105;

// The run-time error number of a system error code for the file `name`. Windows codes are
// those numbers already; on POSIX hosts a missing directory on the way tells path not found
// from file not found, as Windows does.
int RuntimeCode(int system_code, const std::string& name) {
#ifdef _WIN32
  (void)name;
  return system_code;
#else
  switch (system_code) {
    case ENOENT: {
      std::string dir = ExtractFilePath(name);
      return dir.empty() || DirectoryExists(dir) ? kFileNotFound : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOSPC:
      return kWriteError;
    default:
      return kAccessDenied;
  }
#endif
}

// The message of run-time error `code` met on the file `name`, followed by the system's own
// reason where the number stands for several (access denied covers a directory, a read-only
// file system …).
std::string FailureMessage(int code, int system_code, const std::string& name) {
  std::string m = InOutErrorMessage(code);
  if (!name.empty()) m += ": \"" + name + "\"";
  if (system_code != 0 && code != kFileNotFound && code != kPathNotFound)
    m += " (" + OSErrorText(system_code) + ")";
  return m;
}

}  // namespace

std::string InOutErrorMessage(int code) {
  switch (code) {
    case kFileNotFound:
      return "File not found";
    case kPathNotFound:
      return "Path not found";
    case kTooManyOpenFiles:
      return "Too many open files";
    case kAccessDenied:
      return "File access denied";
    case kReadError:
      return "Read beyond end of file";
    case kWriteError:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(code);
  }
}

int IOResult() {
  int r = InOutRes;
  InOutRes = 0;
  return r;
}

TextFile::~TextFile() { Release(); }

void TextFile::Release() noexcept {
  // An output file let go without CloseFile (reopened, reassigned or destroyed) still writes
  // what it holds; a failure is left in InOutRes for IOResult, as a failed write of a file
  // whose errors are queried is.
  if (FStream && FStream->HasPendingWrites()) {
    try {
      FStream->FlushBuffer();
    } catch (const EStreamError&) {
      InOutRes = kWriteError;
    }
  }
  FStream.reset();
  FMode = Mode::kClosed;
  FBegin = FCur = FEnd = nullptr;
}

bool TextFile::Fail(int code, int system_code) {
  if (IOChecks) throw EInOutError(FailureMessage(code, system_code, FAssigned ? FName : ""), code);
  InOutRes = code;
  return false;
}

bool TextFile::Ready(Mode need) {
  if (!IOChecks && InOutRes != 0) return false;
  if (FMode == need) return true;
  if (FMode == Mode::kClosed) return Fail(FAssigned ? kNotOpen : kNotAssigned);
  return Fail(need == Mode::kInput ? kNotForInput : kNotForOutput);
}

bool TextFile::Refill() {
  if (FMode != Mode::kInput || !FStream) return false;
  FStream->Skip(FEnd - FBegin);
  int64_t n = 0;
  const uint8_t* w = FStream->ReadWindow(n);
  FBegin = FCur = w;
  FEnd = w + (n > 0 ? n : 0);
  if (n <= 0 && FStream->ReadFailed()) Fail(kReadError);
  return n > 0;
}

bool TextFile::Open(uint16_t mode, Mode as, bool to_end) {
  if (!IOChecks && InOutRes != 0) return false;
  if (!FAssigned) return Fail(kNotAssigned);
  Release();
  int err = 0;
  THandle h = FileOpen(FName, mode, &err);
  if (h == kInvalidHandle) return Fail(RuntimeCode(err, FName), err);
  FStream = std::make_unique<TFileStream>(h, FName, mode);
  if (to_end) FStream->Seek(0, soEnd);
  FMode = as;
  return true;
}

void AssignFile(TextFile& F, const std::string& FileName) {
  F.Release();
  F.FName = FileName;
  F.FAssigned = true;
}

void Reset(TextFile& F) { F.Open(fmOpenRead | fmShareDenyWrite, TextFile::Mode::kInput, false); }

void Rewrite(TextFile& F) { F.Open(fmCreate, TextFile::Mode::kOutput, false); }

void Append(TextFile& F) { F.Open(fmOpenWrite, TextFile::Mode::kOutput, true); }

void Read(TextFile& F, char& C) {
  C = 26;
  if (!F.Ready(TextFile::Mode::kInput)) return;
  F.NextChar(C);
}

void ReadLn(TextFile& F, std::string& S) {
  S.clear();
  if (!F.Ready(TextFile::Mode::kInput)) return;
  // The line: everything up to the next CR.
  for (;;) {
    if (F.FCur == F.FEnd && !F.Refill()) return;
    const void* cr = std::memchr(F.FCur, '\r', static_cast<size_t>(F.FEnd - F.FCur));
    const uint8_t* stop = cr ? static_cast<const uint8_t*>(cr) : F.FEnd;
    S.append(reinterpret_cast<const char*>(F.FCur), static_cast<size_t>(stop - F.FCur));
    F.FCur = stop;
    if (cr) {
      ++F.FCur;
      break;
    }
  }
  // After the CR: skipped up to and including the next LF.
  for (;;) {
    if (F.FCur == F.FEnd && !F.Refill()) return;
    const void* lf = std::memchr(F.FCur, '\n', static_cast<size_t>(F.FEnd - F.FCur));
    if (lf) {
      F.FCur = static_cast<const uint8_t*>(lf) + 1;
      return;
    }
    F.FCur = F.FEnd;
  }
}

void ReadLn(TextFile& F) {
  std::string skipped;
  ReadLn(F, skipped);
}

void Write(TextFile& F, std::string_view S) {
  if (!F.Ready(TextFile::Mode::kOutput)) return;
  try {
    for (size_t done = 0; done < S.size();) {
      auto part = static_cast<int32_t>(std::min<size_t>(S.size() - done, 1u << 30));
      F.FStream->WriteBuffer(S.data() + done, part);
      done += static_cast<size_t>(part);
    }
  } catch (const EStreamError&) {
    F.Fail(kWriteError);
  }
}

void WriteLn(TextFile& F, std::string_view S) {
  if (!F.Ready(TextFile::Mode::kOutput)) return;
  Write(F, S);
  Write(F, "\r\n");
}

bool Eof(TextFile& F) {
  if (!F.IOChecks && InOutRes != 0) return true;
  if (F.FMode == TextFile::Mode::kOutput) return true;
  if (!F.Ready(TextFile::Mode::kInput)) return true;
  return F.AtEnd();
}

void Flush(TextFile& F) {
  if (!F.Ready(TextFile::Mode::kOutput)) return;
  try {
    F.FStream->FlushBuffer();
  } catch (const EStreamError&) {
    F.Fail(kWriteError);
  }
}

void CloseFile(TextFile& F) {
  if (!F.IOChecks && InOutRes != 0) return;
  if (F.FMode == TextFile::Mode::kClosed) {
    F.Fail(F.FAssigned ? kNotOpen : kNotAssigned);
    return;
  }
  bool flushed = true;
  if (F.FMode == TextFile::Mode::kOutput) {
    try {
      F.FStream->FlushBuffer();
    } catch (const EStreamError&) {
      flushed = false;
    }
  }
  F.Release();
  if (!flushed) F.Fail(kWriteError);
}

void Erase(TextFile& F) {
  if (!F.IOChecks && InOutRes != 0) return;
  if (!F.FAssigned) {
    F.Fail(kNotAssigned);
    return;
  }
  if (F.FMode != TextFile::Mode::kClosed) {
    F.Fail(kAccessDenied);
    return;
  }
  if (!DeleteFile(F.FName)) {
    int err = LastOSError();
    F.Fail(RuntimeCode(err, F.FName), err);
  }
}

}  // namespace vek::platform
