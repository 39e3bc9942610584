// Drives and special directories on POSIX hosts: drive C: is the root file system.
#include "vek/platform/drives.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <fstream>

#include "vek/platform/paths.h"

namespace vek::platform {

namespace {

// The drive letter of a root name such as "C:\": 'C' for C:, 0 for anything else.
bool IsDriveC(const std::string& RootPath) {
  return RootPath.size() >= 2 && RootPath[1] == ':' && (RootPath[0] == 'C' || RootPath[0] == 'c');
}

bool DeviceIsRemovable(dev_t dev) {
  std::string base =
      "/sys/dev/block/" + std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
  // A partition has its flag one level up, on the disk.
  for (const char* rel : {"/removable", "/../removable"}) {
    std::ifstream f(base + rel);
    int v = 0;
    if (f >> v) return v == 1;
  }
  return false;
}

}  // namespace

uint32_t GetPathDriveType(const std::string& Path) {
  std::string n = NativePath(Path);
  struct statfs fs;
  struct stat st;
  if (n.empty() || statfs(n.c_str(), &fs) != 0 || stat(n.c_str(), &st) != 0)
    return DRIVE_TYPE_NO_ROOT_DIR;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x01021994UL:  // tmpfs
    case 0x858458f6UL:  // ramfs
      return DRIVE_TYPE_RAMDISK;
    case 0x6969UL:      // nfs
    case 0xFF534D42UL:  // cifs
    case 0xFE534D42UL:  // smb2
    case 0x517BUL:      // smb
    case 0x564CUL:      // ncp
    case 0x6B414653UL:  // afs
    case 0x73757245UL:  // coda
    case 0x19830326UL:  // fhgfs
    case 0x0BD00BD0UL:  // lustre
    case 0x00C36400UL:  // ceph
      return DRIVE_TYPE_REMOTE;
    case 0x9660UL:      // iso9660
    case 0x15013346UL:  // udf
      return DRIVE_TYPE_CDROM;
    default:
      break;
  }
  return DeviceIsRemovable(st.st_dev) ? DRIVE_TYPE_REMOVABLE : DRIVE_TYPE_FIXED;
}

uint32_t GetDriveType(const std::string& RootPath) {
  if (!IsDriveC(RootPath)) return DRIVE_TYPE_NO_ROOT_DIR;
  return GetPathDriveType("/");
}

bool GetDiskFreeBytes(const std::string& RootPath, int64_t& FreeBytes) {
  if (!IsDriveC(RootPath)) return false;
  struct statvfs vfs;
  if (statvfs("/", &vfs) != 0) return false;
  FreeBytes = static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
  return true;
}

std::string GetTempPath() {
  const char* t = std::getenv("TMPDIR");
  std::string dir = (t != nullptr && *t != '\0') ? t : "/tmp";
  return IncludeTrailingPathDelimiter(dir);
}

std::string GetWindowsDirectory() { return "/etc"; }
std::string GetSystemDirectory() { return "/usr/lib"; }

}  // namespace vek::platform
