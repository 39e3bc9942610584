// Paths, drives, special directories and the environment; pronounceable passwords; finding a
// file in a directory tree. All routines are stateless and report through their results.
//
// Host policy (the same in every routine of this module; see vek/platform/paths.h):
// - '\' and '/' are both read as separators and a drive prefix "X:" is recognised, so the pure
//   string routines answer alike on every host; the separator the module writes is the host's
//   (PathDelim: '\' on Windows, '/' elsewhere).
// - On POSIX hosts file names are case-sensitive: no routine changes the case of a directory
//   part it uses or returns (the upper-casing of FileDetect is done on Windows only), while
//   wildcard patterns match without regard to case.
// - Drive C: is the root file system there; the other letters have no root directory.
// - A symbolic link is reported as itself, never as its target, and never descended.
#ifndef VEK_FILESYS_PATHINFO_H_
#define VEK_FILESYS_PATHINFO_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace Filesys {

// The name of the probe file DiskIsReadOnly and DirIsReadOnly create and erase.
inline constexpr const char* kProbeFileName = "$%$LO%$.$$$";

// The directory part followed by the name part cut at its first ".".
std::string StripExtension(std::string_view FileName);
// The name part (after the last separator or ':').
std::string StripPath(std::string_view FileName);
// 0 for A: … 25 for Z: when the second character is ':' (0 also for a non-letter before
// it); -1 for any other path.
int32_t ExtractDrive(std::string_view PathName);
// True for a space-trimmed name of at most 3 characters with ":\" (or ":/") at position 2.
bool IsRootDir(std::string_view DirName);
// The full form of `PathName` with every component in the long form the file system stores;
// the full form unchanged when a component is not found.
std::string DOSToWinPath(std::string_view PathName);
// Whether every character is allowed in a short (8.3) path and every segment, up to and
// including its backslash (or, in the last component, its point), has at most 9 characters.
bool IsDOS83Path(std::string_view PathName);
// Whether a directory of that name exists; false for "".
bool DirExists(const std::string& DirName);
// True unless a probe file can be created, closed and erased in the root of the drive
// (0 = A:). Never raises; an existing file of the probe's name is left alone (another probe
// name is used).
bool DiskIsReadOnly(uint8_t Drive);
// True when no probe file can be created in the directory. An error while closing or erasing
// the probe raises EInOutError. An existing file of the probe's name is left alone.
bool DirIsReadOnly(const std::string& DirName);
// 0 for a drive number above 25, else the drive type: 0 unknown, 1 no root directory,
// 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk.
int32_t GetDiskDriveType(uint8_t Drive);
// The free bytes of the drive, or -1.
int64_t DiskFreeExtended(uint8_t Drive);
// The temporary directory with a trailing separator; the Windows and system directories
// (on POSIX "/etc" and "/usr/lib"); empty on failure.
std::string GetTempDir();
std::string GetWindowsDir();
std::string GetSystemDir();
// The value of the last environment entry whose name equals `VarName` without regard to
// case; empty if none.
std::string GetEnviroVar(std::string_view VarName);
// A pronounceable password of NumChars (limited to 4…14) characters: an optional vowel, then
// consonant-vowel pairs, with two digits after the sixth letter (or at the end of a shorter
// word). Every choice is drawn uniformly from the operating system's cryptographic source.
std::string InventPassword(int32_t NumChars);
// The first file matching `FileName` (whose name part may hold wildcards) in its directory
// or, depth first, below it; directory part + name as stored, or "" if none. Only plain
// directories (attributes exactly faDirectory) are descended.
std::string FileDetect(const std::string& FileName);

}  // namespace Filesys

#endif  // VEK_FILESYS_PATHINFO_H_
