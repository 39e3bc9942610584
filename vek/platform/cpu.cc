#include "vek/platform/cpu.h"

#include <chrono>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__) || defined(_M_IX86)
#define VEK_X86 1
#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
#include <x86intrin.h>
#endif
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
#else
  // No time-stamp counter: the platform's monotonic clock in nanoseconds stands in, so that a
  // measurement against the tick count still gives a steady rate (1000 counts a microsecond).
  const uint64_t t = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
#endif
  return {static_cast<uint32_t>(t), static_cast<uint32_t>(t >> 32)};
}

namespace {

constinit TCpuServices g_host_services;
constinit TCpuServices* g_services = nullptr;

}  // namespace

TCpuServices& CpuServices() { return g_services != nullptr ? *g_services : g_host_services; }

void SetCpuServices(TCpuServices* Services) { g_services = Services; }

}  // namespace vek::platform
