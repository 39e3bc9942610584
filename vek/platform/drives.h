// Drives and special directories.
//
// On POSIX hosts drive C: is the root file system and the other letters have no root
// directory. The drive type of C: comes from the type of the root file system: tmpfs or ramfs
// is a RAM disk, a network file system remote, iso9660 or udf a CD-ROM, a file system on a
// removable block device removable, anything else fixed.
#ifndef VEK_PLATFORM_DRIVES_H_
#define VEK_PLATFORM_DRIVES_H_

#include <cstdint>
#include <string>

namespace vek::platform {

// Drive types, as GetDriveTypeA numbers them.
inline constexpr uint32_t DRIVE_TYPE_UNKNOWN = 0;
inline constexpr uint32_t DRIVE_TYPE_NO_ROOT_DIR = 1;
inline constexpr uint32_t DRIVE_TYPE_REMOVABLE = 2;
inline constexpr uint32_t DRIVE_TYPE_FIXED = 3;
inline constexpr uint32_t DRIVE_TYPE_REMOTE = 4;
inline constexpr uint32_t DRIVE_TYPE_CDROM = 5;
inline constexpr uint32_t DRIVE_TYPE_RAMDISK = 6;

// The type of the drive whose root is `RootPath` ("C:\").
uint32_t GetDriveType(const std::string& RootPath);
// The type of the file system holding `Path` (POSIX rules above; on Windows the drive of the
// path).
uint32_t GetPathDriveType(const std::string& Path);
// The bytes free for the caller on the drive whose root is `RootPath`; false on failure.
bool GetDiskFreeBytes(const std::string& RootPath, int64_t& FreeBytes);

// The temporary directory with a trailing separator: GetTempPathA on Windows, $TMPDIR or
// "/tmp" elsewhere.
std::string GetTempPath();
// The Windows directory (GetWindowsDirectoryA); on POSIX "/etc", the home of the system's own
// settings.
std::string GetWindowsDirectory();
// The system directory (GetSystemDirectoryA); on POSIX "/usr/lib", the home of the system's
// shared libraries.
std::string GetSystemDirectory();

}  // namespace vek::platform

#endif  // VEK_PLATFORM_DRIVES_H_
