// Processor and clock services of the host layer: the identification instruction, the
// time-stamp counter, a millisecond tick, process and thread priority, and the processor count.
//
// Module Cpuid reaches all of them through CpuServices(), so that a test can put a fake in
// place (SetCpuServices) and feed chosen register words, counter values and ticks to the
// library's decoding on any machine.
#ifndef VEK_PLATFORM_CPU_H_
#define VEK_PLATFORM_CPU_H_

#include <cstdint>

namespace vek::platform {

// The four words of one identification query, in this order.
struct TCpuidRegs {
  uint32_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
};

// The time-stamp counter as its two 32-bit halves.
struct TTimeStamp {
  uint32_t Low = 0, High = 0;
};

// The priorities of the process and of the calling thread, as the host keeps them. On Windows
// `Process` is the priority class and `Thread` the thread priority; on Linux `Process` is the
// nice value of the calling thread and `Thread` its scheduling policy with `ThreadParam` the
// policy's priority.
struct TPriorityState {
  int32_t Process = 0;
  int32_t Thread = 0;
  int32_t ThreadParam = 0;
  bool operator==(const TPriorityState&) const = default;
};

class TCpuServices {
 public:
  virtual ~TCpuServices() = default;

  // Whether the identification instruction can be executed: the ID flag (bit 21) of the flags
  // register can be toggled on 32-bit x86, always on x86-64, never on other processors.
  virtual bool CpuidAvailable();
  // Executes the identification instruction for `Level` (sub-level 0). All words are 0 on a
  // processor without it.
  virtual TCpuidRegs Cpuid(uint32_t Level);
  // Reads the time-stamp counter; on a processor without one, a monotonic clock in
  // nanoseconds.
  virtual TTimeStamp TimeStampCounter();
  // Milliseconds since some fixed moment (system start on Windows, a monotonic clock
  // elsewhere), as an unsigned 32-bit number that wraps after about 49.7 days.
  virtual uint32_t TickCount();

  // The priorities now in force.
  virtual TPriorityState GetPriority();
  // Raises the process and the calling thread to the highest priority the host allows: on
  // Windows the real-time class and time-critical thread priority; on Linux the FIFO real-time
  // policy at its top priority where permitted, else the lowest nice value the resource limit
  // permits, else nothing changes. Refusals are absorbed.
  virtual void RaisePriority();
  // Puts back priorities read by GetPriority: the thread's first, then the process's.
  virtual void RestorePriority(const TPriorityState& State);

  // The number of processors the operating system reports (at least 1).
  virtual int32_t ProcessorCount();
};

// The services in use: the host's own unless a test has set others.
TCpuServices& CpuServices();
// Puts `Services` in place of the host's (nullptr restores the host's). Meant for tests; not
// safe while another thread uses the services.
void SetCpuServices(TCpuServices* Services);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_CPU_H_
