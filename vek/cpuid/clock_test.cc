#include "vek/cpuid/clock.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vek/platform/cpu.h"

namespace Cpuid {
namespace {

using vek::platform::TPriorityState;
using vek::platform::TTimeStamp;

// A simulated machine: every read of the tick count lets 250 microseconds pass; the counter
// runs at `mhz` from `counter_base`; the priority calls are recorded.
class FakeClock : public vek::platform::TCpuServices {
 public:
  FakeClock(uint32_t tick_base, uint64_t counter_base, uint64_t mhz)
      : tick_base_(tick_base), counter_base_(counter_base), mhz_(mhz) {
    vek::platform::SetCpuServices(this);
  }
  ~FakeClock() override { vek::platform::SetCpuServices(nullptr); }

  uint32_t TickCount() override {
    micros_ += 250;
    Note("tick");
    return tick_base_ + static_cast<uint32_t>(micros_ / 1000);
  }
  TTimeStamp TimeStampCounter() override {
    const uint64_t c = counter_base_ + micros_ * mhz_;
    Note("counter");
    return {static_cast<uint32_t>(c), static_cast<uint32_t>(c >> 32)};
  }
  TPriorityState GetPriority() override {
    Note("get");
    return {7, 8, 9};
  }
  void RaisePriority() override { Note("raise"); }
  void RestorePriority(const TPriorityState& s) override {
    Note("restore");
    restored = s;
  }

  std::vector<std::string> calls;  // repeated calls noted once
  TPriorityState restored;

 private:
  void Note(const std::string& what) {
    if (calls.empty() || calls.back() != what) calls.push_back(what);
  }
  uint32_t tick_base_;
  uint64_t counter_base_;
  uint64_t mhz_;
  uint64_t micros_ = 999'000;  // the first tick read is 750 microseconds before an edge
};

TEST(CpuSpeed, CountsFromTheEdgeToDelayTicksAfterTheTickBeforeIt) {
  const struct {
    uint32_t tick_base;
    uint64_t counter_base;
    uint32_t delay;
    float mhz;
  } cases[] = {
      {0, 0, 1000, 1998.0f},  // short by the one tick before the edge
      {0, 0, 10, 1800.0f},
      {0, 0, 1, 500.0f},  // the edge is the end: one tick read of 250 µs is counted
      // The tick count wraps during the wait; the counter's low half passes 2^31 and wraps
      // into the high half.
      {0xFFFFFFFFu - 1500, 0xFFFF0000ull - 2'000'000'000ull, 1000, 1998.0f},
  };
  for (const auto& c : cases) {
    FakeClock clock(c.tick_base, c.counter_base, 2000);
    EXPECT_EQ(CPU_Speed(c.delay), c.mhz) << c.tick_base << " " << c.delay;
    EXPECT_EQ(clock.calls, (std::vector<std::string>{"get", "raise", "tick", "counter", "tick",
                                                     "counter", "restore"}));
    EXPECT_EQ(clock.restored, (TPriorityState{7, 8, 9}));
  }
}

TEST(CpuSpeed, ZeroDelayGivesZeroWithoutMeasuring) {
  FakeClock clock(0, 0, 2000);
  EXPECT_EQ(CPU_Speed(0), 0.0f);
  EXPECT_TRUE(clock.calls.empty());
}

TEST(CpuSpeed, RestoresTheHostPriorities) {
  auto& host = vek::platform::CpuServices();
  const TPriorityState before = host.GetPriority();
  const float mhz = CPU_Speed(20);
  EXPECT_EQ(host.GetPriority(), before);
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_GT(mhz, 0.0f);
#else
  (void)mhz;
#endif
}

// The counter frequency the kernel reports, in MHz, or 0 when it reports none that can be
// trusted: its own figure where it gives one, else "cpu MHz" where the processor says its
// counter runs at a known frequency or there is no frequency scaling to make "cpu MHz" the
// momentary core clock.
double KernelCounterMHz() {
  std::ifstream khz("/sys/devices/system/cpu/cpu0/tsc_freq_khz");
  double value = 0;
  if (khz >> value) return value / 1000;
  std::ifstream in("/proc/cpuinfo");
  std::string line, flags;
  double mhz = 0;
  while (std::getline(in, line) && !line.empty()) {
    if (line.rfind("cpu MHz", 0) == 0) mhz = std::stod(line.substr(line.find(':') + 1));
    if (line.rfind("flags", 0) == 0) flags = line + " ";
  }
  const bool known = flags.find(" tsc_known_freq ") != std::string::npos;
  const bool scaled = std::ifstream("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq").good();
  return known || !scaled ? mhz : 0;
}

TEST(CpuSpeed, AgreesWithTheKernelsCounterFrequency) {
#ifdef _WIN32
  GTEST_SKIP() << "/proc/cpuinfo is the Linux kernel's report";
#endif
#if !(defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86))
  GTEST_SKIP() << "no time-stamp counter on this processor: the monotonic clock stands in";
#endif
  const double kernel = KernelCounterMHz();
  if (kernel <= 0) GTEST_SKIP() << "the kernel reports no counter frequency here";
  const double ours = CPU_Speed(500);
  EXPECT_NEAR(ours, kernel, kernel * 0.05);
}

}  // namespace
}  // namespace Cpuid
