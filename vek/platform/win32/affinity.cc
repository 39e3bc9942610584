// Usable processors on Windows: the bits of the process's affinity mask.
#include "vek/platform/affinity.h"

#include <windows.h>

namespace vek::platform {

int32_t UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  int32_t n = 0;
  for (; process != 0; process &= process - 1) ++n;
  return n;
}

}  // namespace vek::platform
