// The file primitives of files.h on Windows.
#include "vek/platform/files.h"

#include <windows.h>
#undef DeleteFile  // the macro would rename the library's DeleteFile

#include "vek/platform/paths.h"

namespace vek::platform {

namespace {
HANDLE H(THandle h) { return reinterpret_cast<HANDLE>(h); }
// Turns the system's failure value into the library's own, so that callers test for kInvalidHandle
// alone.
THandle T(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? kInvalidHandle : reinterpret_cast<THandle>(h);
}
}  // namespace

THandle FileOpen(const std::string& FileName, uint16_t Mode, int* Error) {
  // All bits of fmCreate must be present; a mode that shares only some of them opens an existing
  // file. When creating, the access bits are ignored and the handle can both read and write.
  bool create = (Mode & fmCreate) == fmCreate;
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  if (!create) {
    switch (Mode & 3) {
      case fmOpenRead:
        access = GENERIC_READ;
        break;
      case fmOpenWrite:
        access = GENERIC_WRITE;
        break;
      default:
        break;
    }
  }
  // Deletion is not shared in any mode, so others cannot delete or rename the file while this
  // handle is open.
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  switch (Mode & 0xF0) {
    case fmShareExclusive:
      share = 0;
      break;
    case fmShareDenyWrite:
      share = FILE_SHARE_READ;
      break;
    case fmShareDenyRead:
      share = FILE_SHARE_WRITE;
      break;
    default:
      break;
  }
  THandle h =
      T(CreateFileA(NativePath(FileName).c_str(), access, share, nullptr,
                    create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The error is read straight after the open, before another system call can replace it, and a
  // success stores 0 whatever the last error was.
  if (Error != nullptr) *Error = h == kInvalidHandle ? static_cast<int>(GetLastError()) : 0;
  return h;
}

// Closing kInvalidHandle counts as success, so a caller may close the result of a failed open.
bool FileClose(THandle Handle) { return Handle == kInvalidHandle || CloseHandle(H(Handle)) != 0; }

THandle FileOpenExisting(const std::string& FileName, uint32_t Mode) {
  static const DWORD kAccess[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
  // An access value of 3 has no entry in the table and falls back to reading only, whereas
  // FileOpen gives it both reading and writing.
  DWORD access = kAccess[(Mode & 3) < 3 ? (Mode & 3) : 0];
  DWORD share = (Mode & fmShareDenyWrite) ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
  return T(CreateFileA(NativePath(FileName).c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Empties a file that exists already. The share mode of 0 keeps others from opening it until the
// handle is closed.
THandle FileCreate(const std::string& FileName) {
  return T(CreateFileA(NativePath(FileName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Starts a copy under a temporary name; DestName itself is not touched until FileCommitCopy
// renames the finished file over it. Each successful call must be followed by FileCommitCopy or
// FileDiscardCopy, or the temporary file stays behind.
bool FileCreateCopy(const std::string& DestName, THandle, TCopyTarget& Target) {
  Target = TCopyTarget();
  std::string n = NativePath(DestName);
  // A read-only file is refused for everybody; asked first, so that the policy holds where
  // the file system underneath would let the process write (Wine as root).
  DWORD a = GetFileAttributesA(n.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  HANDLE h = INVALID_HANDLE_VALUE;
  std::string temp;
  // CREATE_NEW tests and creates in one step, so two processes cannot both get the same name. Only
  // a name that is taken leads to another attempt; other errors end the search at once.
  for (uint32_t attempt = 0; h == INVALID_HANDLE_VALUE && attempt < 64; ++attempt) {
    temp = CopyTempName(n, attempt);
    h = CreateFileA(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD err = GetLastError();
    if (h == INVALID_HANDLE_VALUE && err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS)
      return false;
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  // A file that is replaced hands its attributes on (the archive bit, hidden …).
  if (a != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(temp.c_str(), a);
  // Target is filled in only after everything has succeeded, so a failed call leaves it as it was
  // reset at the top.
  Target.Handle = T(h);
  Target.TempName = temp;
  Target.FinalName = n;
  return true;
}

// The file was opened without sharing, so it has to be closed before it can be renamed. The handle
// is invalidated even when closing fails, which keeps a later FileDiscardCopy from closing it
// twice.
bool FileCommitCopy(TCopyTarget& Target) {
  bool ok = CloseHandle(H(Target.Handle)) != 0;
  Target.Handle = kInvalidHandle;
  if (ok)
    ok = MoveFileExA(Target.TempName.c_str(), Target.FinalName.c_str(),
                     MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok) {
    // Deleting may change the last error, so the reason for the failed close or rename is kept and
    // put back for the caller.
    DWORD err = GetLastError();
    DeleteFileA(Target.TempName.c_str());
    SetLastError(err);
  }
  // Cleared on success too: the name no longer belongs to this copy, and a later FileDiscardCopy
  // must not delete whatever bears it then.
  Target.TempName.clear();
  return ok;
}

// Keeps the last error across the clean-up, so a caller can discard first and still report why the
// copy failed. A second call finds no handle and no name and does nothing.
void FileDiscardCopy(TCopyTarget& Target) {
  DWORD err = GetLastError();
  if (Target.Handle != kInvalidHandle) CloseHandle(H(Target.Handle));
  Target.Handle = kInvalidHandle;
  if (!Target.TempName.empty()) DeleteFileA(Target.TempName.c_str());
  Target.TempName.clear();
  SetLastError(err);
}

// Fails when the name exists, unlike FileCreate, which empties the file.
THandle FileCreateNew(const std::string& FileName) {
  return T(CreateFileA(NativePath(FileName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Reports on every call that ranges cannot be copied this way. Unsupported tells the caller that
// this is no read or write error, and no data has been moved.
int64_t FileCopyRange(THandle, THandle, int64_t, bool& WriteSide, bool& Unsupported) {
  WriteSide = false;
  Unsupported = true;
  SetLastError(ERROR_NOT_SUPPORTED);
  return -1;
}

int64_t FileSeek(THandle Handle, int64_t Offset, int32_t Origin) {
  LARGE_INTEGER to, now;
  to.QuadPart = Offset;
  // Origin 1 counts from the current position and 2 from the end; other values count from the
  // beginning.
  DWORD how = Origin == 1 ? FILE_CURRENT : Origin == 2 ? FILE_END : FILE_BEGIN;
  if (!SetFilePointerEx(H(Handle), to, &now, how)) return -1;
  return now.QuadPart;
}

// The end of the file is set at the file pointer, so the pointer is moved first and stays at Size
// afterwards. A Size beyond the present end lengthens the file.
bool FileTruncate(THandle Handle, int64_t Size) {
  LARGE_INTEGER pos;
  pos.QuadPart = Size;
  return SetFilePointerEx(H(Handle), pos, nullptr, FILE_BEGIN) && SetEndOfFile(H(Handle));
}

int32_t FileRead(THandle Handle, void* Buffer, int32_t Count) {
  DWORD n = 0;
  // Stops negative counts before the cast, which would turn -1 into 4294967295.
  if (Count <= 0) return 0;
  if (!ReadFile(H(Handle), Buffer, static_cast<DWORD>(Count), &n, nullptr))
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;  // a pipe's writer has gone: its end
  return static_cast<int32_t>(n);
}

// A failed write returns 0, not -1 as FileRead does; the reason is in the last error.
int32_t FileWrite(THandle Handle, const void* Buffer, int32_t Count) {
  DWORD n = 0;
  if (Count <= 0) return 0;
  if (!WriteFile(H(Handle), Buffer, static_cast<DWORD>(Count), &n, nullptr)) return 0;
  // A write that succeeds but falls short sets no error of its own, so one is supplied for callers
  // that ask LastOSError.
  if (static_cast<int32_t>(n) != Count) SetLastError(ERROR_DISK_FULL);
  return static_cast<int32_t>(n);
}

int64_t FileSizeOf(THandle Handle) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(H(Handle), &size)) return -1;
  return size.QuadPart;
}

// False for pipes and consoles. A directory's handle also has the disk type, which is why
// FileGetInfo tests the attribute as well.
bool FileIsRegular(THandle Handle) { return GetFileType(H(Handle)) == FILE_TYPE_DISK; }

namespace {
// The index is unique only within its volume, so both parts are needed to tell whether two names
// lead to the same file.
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
  // FILETIME counts 100 ns steps from 1601; the constant moves the origin to 1970. A remainder of
  // 15000000 steps becomes 1 second and 500000000 nanoseconds. For times before 1970 both parts
  // are zero or negative.
  int64_t ticks = ((static_cast<int64_t>(i.ftLastWriteTime.dwHighDateTime) << 32) |
                   i.ftLastWriteTime.dwLowDateTime) -
                  116444736000000000LL;
  Info.Time.Seconds = ticks / 10000000;
  Info.Time.Nanoseconds = static_cast<int32_t>((ticks % 10000000) * 100);
  Info.Id = IdOf(i);
  return true;
}

bool GetFileId(const std::string& FileName, TFileId& Id) {
  // An access of 0 asks for information only, which also works on files that others hold open. The
  // backup flag is what lets a directory be opened.
  HANDLE h = CreateFileA(NativePath(FileName).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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
  int64_t ticks =
      ((static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) - 116444736000000000LL;
  Time.Seconds = ticks / 10000000;
  Time.Nanoseconds = static_cast<int32_t>((ticks % 10000000) * 100);
  return true;
}

bool FileSetTime(THandle Handle, const TFileTime& Time) {
  // The inverse of FileGetTime. Parts below 100 ns are lost: 123456789 nanoseconds are stored as
  // 1234567 steps and read back as 123456700.
  int64_t ticks = Time.Seconds * 10000000 + Time.Nanoseconds / 100 + 116444736000000000LL;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return SetFileTime(H(Handle), nullptr, nullptr, &ft) != 0;
}

// Works by name and ignores both handles. The read-only bit is left out, so the copy can still be
// written or replaced; the other attributes of the destination are overwritten.
bool FileCopyAttributes(THandle, const std::string& SourceName, THandle,
                        const std::string& DestName) {
  DWORD a = GetFileAttributesA(NativePath(SourceName).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  return SetFileAttributesA(NativePath(DestName).c_str(),
                            a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

// Gives the Windows attribute bits, or -1 when they cannot be read.
int32_t FileGetAttr(const std::string& FileName) {
  DWORD a = GetFileAttributesA(NativePath(FileName).c_str());
  return a == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int32_t>(a);
}

// False for a directory, and also when the attributes cannot be read for whatever reason, not just
// when the name is missing.
bool FileExists(const std::string& FileName) {
  DWORD a = GetFileAttributesA(NativePath(FileName).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& DirName) {
  DWORD a = GetFileAttributesA(NativePath(DirName).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFile(const std::string& FileName) {
  return DeleteFileA(NativePath(FileName).c_str()) != 0;
}
bool RemoveFileEntry(const std::string& FileName) {
  return DeleteFileA(NativePath(FileName).c_str()) != 0;
}
bool RemoveDir(const std::string& DirName) {
  return RemoveDirectoryA(NativePath(DirName).c_str()) != 0;
}
bool CreateDir(const std::string& DirName) {
  return CreateDirectoryA(NativePath(DirName).c_str(), nullptr) != 0;
}
// Fails when NewName exists, unlike the replacing rename in FileCommitCopy.
bool RenameFile(const std::string& OldName, const std::string& NewName) {
  return MoveFileA(NativePath(OldName).c_str(), NativePath(NewName).c_str()) != 0;
}

bool ReadSymLink(const std::string&, std::string&) {
  // Links on Windows are reparse points; the tree routines treat them as entries of their own
  // and never need their text.
  SetLastError(ERROR_NOT_SUPPORTED);
  return false;
}

// Only the link's own name goes through NativePath; the target becomes the link's text exactly as
// the caller wrote it.
bool CreateSymLink(const std::string& Target, const std::string& LinkName, bool IsDirectory) {
  DWORD flags = IsDirectory ? 0x1 : 0x0;  // SYMBOLIC_LINK_FLAG_DIRECTORY
  return CreateSymbolicLinkA(NativePath(LinkName).c_str(), Target.c_str(), flags) != 0;
}

// Each thread has one last error, which later system calls may overwrite, so ask right after the
// failure.
int32_t LastOSError() { return static_cast<int32_t>(GetLastError()); }

std::string OSErrorText(int32_t Code) {
  char buf[512];
  // No arguments are passed for placeholders such as %1 in a message, so they must be left as they
  // stand.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(Code), 0, buf, sizeof buf, nullptr);
  // System messages end in a full stop and a line break; both are cut so that the text can be put
  // inside a longer sentence.
  while (n > 0 &&
         (buf[n - 1] == '\r' || buf[n - 1] == '\n' || buf[n - 1] == ' ' || buf[n - 1] == '.'))
    --n;
  return n == 0 ? "System error " + std::to_string(Code) : std::string(buf, n);
}

}  // namespace vek::platform
