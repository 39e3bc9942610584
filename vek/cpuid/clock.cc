#include "vek/cpuid/clock.h"

#include "vek/platform/cpu.h"

namespace Cpuid {

float CPU_Speed(uint32_t Delay) {
  if (Delay == 0) return 0;
  auto& host = vek::platform::CpuServices();
  const vek::platform::TPriorityState saved = host.GetPriority();
  host.RaisePriority();

  // Start on a tick edge.
  const uint32_t t0 = host.TickCount();
  while (host.TickCount() == t0) {
  }
  const vek::platform::TTimeStamp start = host.TimeStampCounter();
  // Wait until Delay ticks have passed since t0. The elapsed time is taken modulo 2^32, so a
  // wrap of the tick count during the wait changes nothing.
  while (static_cast<uint32_t>(host.TickCount() - t0) < Delay) {
  }
  const vek::platform::TTimeStamp end = host.TimeStampCounter();

  host.RestorePriority(saved);

  auto count = [](vek::platform::TTimeStamp t) {
    return (static_cast<uint64_t>(t.High) << 32) + t.Low;
  };
  const double ticks = static_cast<double>(count(end) - count(start));
  return static_cast<float>(ticks / (1000.0 * Delay));
}

}  // namespace Cpuid
