#include "vek/platform/cpu.h"

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
#define VEK_X86 1
#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
#include <x86intrin.h>
#endif
#endif

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vek::platform {

bool TCpuServices::CpuidAvailable() {
#if defined(__x86_64__) || defined(_M_X64)
  return true;  // every 64-bit x86 processor has it
#elif defined(VEK_X86)
  // The instruction exists if and only if the ID flag can be changed.
  constexpr uint32_t kIdFlag = 0x200000;
  const auto before = __readeflags();
  __writeeflags(before ^ kIdFlag);
  const auto after = __readeflags();
  __writeeflags(before);
  return ((before ^ after) & kIdFlag) != 0;
#else
  return false;
#endif
}

TCpuidRegs TCpuServices::Cpuid(uint32_t Level) {
  TCpuidRegs r;
#if defined(VEK_X86) && defined(_MSC_VER)
  int w[4];
  __cpuidex(w, static_cast<int>(Level), 0);
  r = {static_cast<uint32_t>(w[0]), static_cast<uint32_t>(w[1]), static_cast<uint32_t>(w[2]),
       static_cast<uint32_t>(w[3])};
#elif defined(VEK_X86)
  unsigned a, b, c, d;
  __cpuid_count(Level, 0, a, b, c, d);
  r = {a, b, c, d};
#else
  (void)Level;
#endif
  return r;
}

TTimeStamp TCpuServices::TimeStampCounter() {
#if defined(VEK_X86)
  const uint64_t t = __rdtsc();
  return {static_cast<uint32_t>(t), static_cast<uint32_t>(t >> 32)};
#else
  return {};
#endif
}

#ifdef _WIN32

uint32_t TCpuServices::TickCount() { return ::GetTickCount(); }

TPriorityState TCpuServices::GetPriority() {
  TPriorityState s;
  s.Process = static_cast<int32_t>(::GetPriorityClass(::GetCurrentProcess()));
  s.Thread = ::GetThreadPriority(::GetCurrentThread());
  return s;
}

void TCpuServices::RaisePriority() {
  ::SetPriorityClass(::GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
}

void TCpuServices::RestorePriority(const TPriorityState& State) {
  ::SetThreadPriority(::GetCurrentThread(), State.Thread);
  if (State.Process != 0) ::SetPriorityClass(::GetCurrentProcess(), State.Process);
}

int32_t TCpuServices::ProcessorCount() {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return static_cast<int32_t>(info.dwNumberOfProcessors);
}

#else  // POSIX

uint32_t TCpuServices::TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000 +
                      static_cast<uint64_t>(ts.tv_nsec) / 1000000;
  return static_cast<uint32_t>(ms);
}

TPriorityState TCpuServices::GetPriority() {
  TPriorityState s;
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
  const int lowest = limit.rlim_cur >= 40 ? -20 : 20 - static_cast<int>(limit.rlim_cur);
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, 0);
  if (errno == 0 && lowest < now) setpriority(PRIO_PROCESS, 0, lowest);
}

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

#endif

namespace {

constinit TCpuServices g_host_services;
constinit TCpuServices* g_services = nullptr;

}  // namespace

TCpuServices& CpuServices() { return g_services != nullptr ? *g_services : g_host_services; }

void SetCpuServices(TCpuServices* Services) { g_services = Services; }

}  // namespace vek::platform
