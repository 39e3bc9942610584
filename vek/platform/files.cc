// The file routines that need no host branch; the primitives are in posix/files.cc and
// win32/files.cc.
#include "vek/platform/files.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "vek/platform/paths.h"

namespace vek::platform {

std::string CopyTempName(const std::string& NativeFinal, uint32_t Attempt) {
#ifdef _WIN32
  size_t cut = NativeFinal.find_last_of("\\/:");
#else
  size_t cut = NativeFinal.find_last_of('/');
#endif
  size_t at = cut == std::string::npos ? 0 : cut + 1;
  // A dot name (hidden where dot names are) that no one else picks: the time, a counter of
  // this process and the attempt, mixed.
  static std::atomic<uint32_t> counter{0};
  uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(counter.fetch_add(1)) << 40) ^
               (static_cast<uint64_t>(Attempt) * 0x9E3779B97F4A7C15ULL);
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 32;
  char tag[16];
  std::snprintf(tag, sizeof tag, "%08x", static_cast<uint32_t>(x));
  // Cut so that the name stays within the 255 bytes a directory entry may have.
  std::string name = NativeFinal.substr(at, 255 - 14);
  return NativeFinal.substr(0, at) + "." + name + "." + tag + ".tmp";
}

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

}  // namespace vek::platform
