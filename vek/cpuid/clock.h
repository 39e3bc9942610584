// Processor clock measurement through the time-stamp counter.
#ifndef VEK_CPUID_CLOCK_H_
#define VEK_CPUID_CLOCK_H_

#include <cstdint>

namespace Cpuid {

// The processor clock in MHz: how far the time-stamp counter advances while `Delay`
// milliseconds of the system tick pass, divided by 1000 * Delay. The measurement starts on a
// tick edge and ends `Delay` ticks after the tick read before that edge, so the estimate is low
// by up to one tick's share. It runs at the highest process and thread priority the host
// allows and puts the previous priorities back before it returns. A delay of 0 gives 0 at once.
// Without a time-stamp counter the platform's monotonic clock in nanoseconds stands in, and
// the result is that clock's rate (about 1000).
float CPU_Speed(uint32_t Delay);

}  // namespace Cpuid

#endif  // VEK_CPUID_CLOCK_H_
