// The host's file primitives: files by name and by handle (open, create, read, write, seek,
// size, dates, attributes), deleting, renaming, directories and links. Every name is a library
// path name and goes through the one host policy (NativePath, paths.h), whichever routine of
// the library opens it: the file streams, the text files and the file routines all stand on
// these calls. Each reports failure through its result and never raises; after a failure
// LastOSError() tells why. One source per host: posix/files.cc and win32/files.cc.
#ifndef VEK_PLATFORM_FILES_H_
#define VEK_PLATFORM_FILES_H_

#include <cstdint>
#include <string>

#include "vek/platform/filesearch.h"

namespace vek::platform {

// A file handle: a file descriptor on POSIX hosts, a HANDLE on Windows.
using THandle = intptr_t;
inline constexpr THandle kInvalidHandle = -1;

// Open modes (low nibble) and share modes (next nibble). fmCreate creates the file, or
// empties it when it exists, and opens it for reading and writing; it may be combined with a
// share mode.
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
// Share modes. On Windows they are the share flags of the open; on POSIX hosts an advisory
// lock stands in for them in FileOpen: fmShareExclusive takes an exclusive lock and every
// other mode a shared one, so an exclusive open fails while the file is open through another
// FileOpen and the other way round (deny-read and deny-write act as deny-none there).
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

// Whether the host honours the sharing bits of the open modes in FileOpenExisting.
#ifdef _WIN32
inline constexpr bool kHasShareModes = true;
#else
inline constexpr bool kHasShareModes = false;
#endif

// Opens (or with fmCreate creates) a file with the modes above, as a file stream does; a
// directory is refused. kInvalidHandle on failure, with the system's error code (errno or
// GetLastError) in *Error when given.
THandle FileOpen(const std::string& FileName, uint16_t Mode, int* Error = nullptr);
// Closes a handle (kInvalidHandle is ignored). False when the system reports an error on
// closing (a write it had held back failed); the handle is closed all the same.
bool FileClose(THandle Handle);

// Opens an existing file with an access mode and, on Windows, a share mode (fmOpenRead,
// fmShareDenyWrite …). On POSIX it takes no lock and never blocks on a pipe or device, and a
// directory opens but cannot be read.
THandle FileOpenExisting(const std::string& FileName, uint32_t Mode);
// Creates a file for writing, emptying an existing one.
THandle FileCreate(const std::string& FileName);
// Creates a new file for writing; fails when an entry of that name exists already.
THandle FileCreateNew(const std::string& FileName);
// The file a copy writes into. A copy never writes under the destination's name: it writes a
// new file of a passing name in the destination's directory and gives it the destination's
// name only once every byte is written and the file is closed, so that the name holds the old
// file or the whole new one at every moment (a failure, a full disk, a killed process). A
// destination that is a device or pipe is written in place (TempName empty); a symbolic link
// to a file has the file it leads to replaced, as cp writes through it.
struct TCopyTarget {
  THandle Handle = kInvalidHandle;
  // The host's names: the file written (empty when writing in place) and the name it takes.
  std::string TempName;
  std::string FinalName;
};
// Opens the target of a copy of the open file `Source` to `DestName`. An existing file
// without the owner's write bit is never replaced, whoever runs the process (root too, as
// Windows refuses it for everybody): the call fails with access denied and the file is left
// as it is; so is a directory. On POSIX a new file gets the permission bits of `Source` less
// the umask, and an existing one keeps its own bits (and, where the process may, its owner),
// as cp does; on Windows the new file has normal attributes. False with LastOSError on
// failure (nothing is left behind).
bool FileCreateCopy(const std::string& DestName, THandle Source, TCopyTarget& Target);
// The temporary name of a copy to the host's name `NativeFinal` (for the hosts' sources):
// a dot name beside it, different for every call.
std::string CopyTempName(const std::string& NativeFinal, uint32_t Attempt);
// Closes the target and gives it its final name, replacing the file of that name. False with
// LastOSError when the close or the rename fails; the temporary file is then removed and the
// destination is as it was.
bool FileCommitCopy(TCopyTarget& Target);
// Closes the target and removes the temporary file; the destination is as it was. Keeps the
// caller's LastOSError.
void FileDiscardCopy(TCopyTarget& Target);
// Bytes read (0 at the end, also at a pipe whose writer has gone) or -1 on an error; a read is
// retried after an interruption.
int32_t FileRead(THandle Handle, void* Buffer, int32_t Count);
// Writes all `Count` bytes unless an error stops it; returns the number written, fewer than
// `Count` after an error (a full disk among them).
int32_t FileWrite(THandle Handle, const void* Buffer, int32_t Count);
// Copies up to Count bytes from In's position to Out's position without passing them through
// the caller (copy_file_range on Linux), advancing both. Returns the bytes copied, 0 at the
// end of In, or -1 on a failure: then WriteSide tells whether the destination refused (a
// full disk …), and Unsupported whether this way of copying is not available for these files
// at all (then nothing was copied and the caller reads and writes instead).
int64_t FileCopyRange(THandle In, THandle Out, int64_t Count, bool& WriteSide, bool& Unsupported);
// Moves the file offset: `Origin` 0 from the start, 1 from the current offset, 2 from the
// end. Returns the new offset from the start, or -1.
int64_t FileSeek(THandle Handle, int64_t Offset, int32_t Origin);
// Cuts or extends the open file to `Size` bytes; the file offset is left unspecified.
bool FileTruncate(THandle Handle, int64_t Size);
// The size of the open file, or -1.
int64_t FileSizeOf(THandle Handle);
// Whether the open file is a regular file (not a device, pipe or socket).
bool FileIsRegular(THandle Handle);

// The identity of a file: equal for two names of the same file.
struct TFileId {
  uint64_t Volume = 0;
  uint64_t Index = 0;
  bool operator==(const TFileId&) const = default;
};
// What one query of an open file tells.
struct TFileInfo {
  int64_t Size = 0;
  bool Regular = false;
  TFileTime Time;
  TFileId Id;
};
bool FileGetInfo(THandle Handle, TFileInfo& Info);
// The identity of the file or directory a name leads to (links followed); false if none.
bool GetFileId(const std::string& FileName, TFileId& Id);
// The last write time of an open file; false on failure.
bool FileGetTime(THandle Handle, TFileTime& Time);
bool FileSetTime(THandle Handle, const TFileTime& Time);
// Gives `Dest` (opened as `DestName`) the attributes of `Source` except read-only: on Windows
// the attribute bits with the read-only bit cleared; on POSIX the permission bits with the
// owner's write bit set.
bool FileCopyAttributes(THandle Source, const std::string& SourceName, THandle Dest,
                        const std::string& DestName);

// The attributes of the entry of that name (see filesearch.h; a link is not followed), or -1.
int32_t FileGetAttr(const std::string& FileName);
// Whether an entry of that name exists that is not a directory (a link counts as itself).
bool FileExists(const std::string& FileName);
// Whether a directory of that name exists (following links).
bool DirectoryExists(const std::string& DirName);
// Whether the two names lead to the same file or directory (links followed, both existing).
bool SameFile(const std::string& A, const std::string& B);

// Deletes a file or a link (never the target of a link, never a directory). A read-only file
// is refused on every host, as Windows refuses it.
bool DeleteFile(const std::string& FileName);
// Deletes a file or link without the read-only check (for callers that checked the
// attributes already).
bool RemoveFileEntry(const std::string& FileName);
// Removes an empty directory, or a link to a directory as a link.
bool RemoveDir(const std::string& DirName);
bool CreateDir(const std::string& DirName);
// Renames an entry; never replaces an existing entry of the new name (as MoveFileA).
bool RenameFile(const std::string& OldName, const std::string& NewName);
// Creates the directory and every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::string& DirName);

// The target of a symbolic link; false when `LinkName` is not a link.
bool ReadSymLink(const std::string& LinkName, std::string& Target);
// Creates `LinkName` as a symbolic link to `Target` (the text is stored as it is).
bool CreateSymLink(const std::string& Target, const std::string& LinkName, bool IsDirectory);

// The OS error code of the last failed call of this thread.
int32_t LastOSError();
// A short text for an OS error code (the system's own, without a final full stop).
std::string OSErrorText(int32_t Code);
// The same texts under the names the file streams use.
inline std::string SystemErrorText(int Code) { return OSErrorText(Code); }
inline std::string LastSystemErrorText() { return OSErrorText(LastOSError()); }

}  // namespace vek::platform

#endif  // VEK_PLATFORM_FILES_H_
