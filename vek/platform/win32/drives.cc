// Drives and special directories on Windows: the system's own calls.
#include "vek/platform/drives.h"
#include "vek/platform/paths.h"

#include <windows.h>
// The class library names of these routines are macros of the Windows headers.
#undef GetDriveType
#undef GetTempPath
#undef GetWindowsDirectory
#undef GetSystemDirectory

namespace vek::platform {

// Windows wants the root of a drive here, such as "C:\", and the DRIVE_ code it answers is passed
// on unchanged.
uint32_t GetDriveType(const std::string& RootPath) { return GetDriveTypeA(RootPath.c_str()); }

// Makes the path absolute first, so that a relative name is judged by the drive it resolves to.
// The first three characters then serve as the root: "C:\data\a.txt" asks about "C:\".
uint32_t GetPathDriveType(const std::string& Path) {
  std::string full = ExpandFileName(Path);
  return full.size() >= 3 ? GetDriveTypeA(full.substr(0, 3).c_str()) : DRIVE_TYPE_UNKNOWN;
}

bool GetDiskFreeBytes(const std::string& RootPath, int64_t& FreeBytes) {
  DWORD spc = 0, bps = 0, free_clusters = 0, total = 0;
  if (!GetDiskFreeSpaceA(RootPath.c_str(), &spc, &bps, &free_clusters, &total)) return false;
  // The first factor is widened before multiplying: 8 sectors of 512 bytes times 1048576 clusters
  // is 4294967296, one more than 32 bits hold.
  FreeBytes = static_cast<int64_t>(spc) * bps * free_clusters;
  return true;
}

namespace {
template <class F>
std::string Ask(F call) {
  char buf[1024];
  UINT n = call(buf, sizeof buf);
  // On success n excludes the closing NUL. A value of sizeof buf or more is the length needed,
  // with no usable text in buf, so it gives an empty string as a failure does.
  return (n == 0 || n >= sizeof buf) ? std::string() : std::string(buf, n);
}
}  // namespace

std::string GetTempPath() {
  return Ask([](char* b, UINT n) { return static_cast<UINT>(GetTempPathA(n, b)); });
}
std::string GetWindowsDirectory() {
  return Ask([](char* b, UINT n) { return GetWindowsDirectoryA(b, n); });
}
std::string GetSystemDirectory() {
  return Ask([](char* b, UINT n) { return GetSystemDirectoryA(b, n); });
}

}  // namespace vek::platform
