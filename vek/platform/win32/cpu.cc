// The clock, priorities and processor count on Windows.
#include "vek/platform/cpu.h"

#include <windows.h>

namespace vek::platform {

// Milliseconds in 32 bits, wrapping to 0 after about 49.7 days; an unsigned difference of two
// counts stays right across one wrap.
uint32_t TCpuServices::TickCount() { return ::GetTickCount(); }

TPriorityState TCpuServices::GetPriority() {
  TPriorityState s;
  s.Process = static_cast<int32_t>(::GetPriorityClass(::GetCurrentProcess()));
  s.Thread = ::GetThreadPriority(::GetCurrentThread());
  return s;
}

// The previous levels are not kept here, so call GetPriority first.
void TCpuServices::RaisePriority() {
  ::SetPriorityClass(::GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
}

void TCpuServices::RestorePriority(const TPriorityState& State) {
  ::SetThreadPriority(::GetCurrentThread(), State.Thread);
  // GetPriorityClass returns 0 on failure, so there is no class to restore.
  if (State.Process != 0) ::SetPriorityClass(::GetCurrentProcess(), State.Process);
}

int32_t TCpuServices::ProcessorCount() {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return static_cast<int32_t>(info.dwNumberOfProcessors);
}

}  // namespace vek::platform
