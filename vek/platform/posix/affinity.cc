// Usable processors on POSIX hosts: the affinity mask where the host has one.
#include "vek/platform/affinity.h"

#if defined(__linux__)
#include <sched.h>
#endif
#include <unistd.h>

namespace vek::platform {

int32_t UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n >= 1) return n;
  }
#endif
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : static_cast<int32_t>(n);
}

}  // namespace vek::platform
