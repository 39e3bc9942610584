// Standard handles on Windows: the process's own, as GetStdHandle gives them.
#include "vek/platform/stdhandles.h"

#include <windows.h>

namespace vek::platform {

THandle StdHandle(TStdStream Which) {
  const DWORD id = Which == TStdStream::Input    ? STD_INPUT_HANDLE
                   : Which == TStdStream::Output ? STD_OUTPUT_HANDLE
                                                 : STD_ERROR_HANDLE;
  HANDLE h = GetStdHandle(id);
  return h == nullptr || h == INVALID_HANDLE_VALUE ? kInvalidHandle : reinterpret_cast<THandle>(h);
}

bool IsTerminal(THandle Handle) {
  DWORD mode = 0;
  return Handle != kInvalidHandle && GetConsoleMode(reinterpret_cast<HANDLE>(Handle), &mode) != 0;
}

}  // namespace vek::platform
