// The recycle bin on Windows: the shell's file operation.
#include "vek/platform/trash.h"

#include <windows.h>

#include <shellapi.h>

namespace vek::platform {

int32_t MoveToTrash(const std::string& FullName) {
  std::string from = FullName;
  for (char& c : from)
    if (c == '/') c = '\\';  // the shell's file operations take '\' alone
  from.push_back('\0');      // the list ends with a second NUL
  SHFILEOPSTRUCTA op{};
  op.hwnd = nullptr;
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.pTo = nullptr;
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION;
  return SHFileOperationA(&op);
}

}  // namespace vek::platform
