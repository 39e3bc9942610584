// The clock, priorities and processor count on POSIX hosts.
#include "vek/platform/cpu.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace vek::platform {

uint32_t TCpuServices::TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms =
      static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
  // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; unsigned subtraction
  // still gives the right interval across one wrap.
  return static_cast<uint32_t>(ms);
}

TPriorityState TCpuServices::GetPriority() {
  TPriorityState s;
  // -1 is a valid nice value as well as the error result, so only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  s.Process = errno == 0 ? nice : 0;
  int policy = SCHED_OTHER;
  sched_param param{};
  if (pthread_getschedparam(pthread_self(), &policy, &param) == 0) {
    s.Thread = policy;
    s.ThreadParam = param.sched_priority;
  }
  return s;
}

// Tries real-time scheduling for the calling thread, then falls back to the nice value. Take the
// state with GetPriority beforehand, as nothing is saved here.
void TCpuServices::RaisePriority() {
  sched_param fifo{};
  fifo.sched_priority = sched_get_priority_max(SCHED_FIFO);
  if (fifo.sched_priority >= 0 && pthread_setschedparam(pthread_self(), SCHED_FIFO, &fifo) == 0)
    return;
  // No real-time policy for us: the lowest nice value we may take. With the privilege that is
  // -20; without it the resource limit allows down to 20 - limit.
  if (setpriority(PRIO_PROCESS, 0, -20) == 0) return;
  rlimit limit{};
  if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == 0) return;
  // A limit of 30 gives 20 - 30 = -10. Testing for 40 first also keeps an unlimited value out of
  // the cast.
  const int lowest = limit.rlim_cur >= 40 ? -20 : 20 - static_cast<int>(limit.rlim_cur);
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, 0);
  if (errno == 0 && lowest < now) setpriority(PRIO_PROCESS, 0, lowest);
}

// Call this on the thread that was raised, because the policy is set for pthread_self().
void TCpuServices::RestorePriority(const TPriorityState& State) {
  sched_param param{};
  param.sched_priority = State.ThreadParam;
  pthread_setschedparam(pthread_self(), State.Thread, &param);
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, 0);
  if (errno == 0 && now != State.Process) setpriority(PRIO_PROCESS, 0, State.Process);
}

int32_t TCpuServices::ProcessorCount() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : static_cast<int32_t>(n);
}

}  // namespace vek::platform
