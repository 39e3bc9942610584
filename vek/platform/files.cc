// The file routines that need no host branch; the primitives are in posix/files.cc and
// win32/files.cc.
#include "vek/platform/files.h"

#include "vek/platform/paths.h"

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

}  // namespace vek::platform
