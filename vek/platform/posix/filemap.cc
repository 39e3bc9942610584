// File windows on POSIX hosts: mmap, guarded against files that shrink (see filemap.h).
#include "vek/platform/filemap.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace vek::platform {
namespace {

// The live windows of the process. A slot is claimed (used) by the window that holds it; its
// range changes only under an odd sequence count, so that the handler reads it whole or
// skips it.
struct Slot {
  std::atomic<bool> used{false};
  std::atomic<uintptr_t> seq{0};
  std::atomic<uintptr_t> begin{0}, end{0};
  std::atomic<bool> faulted{false};
};
// The handler reads them: they must not hide a lock.
static_assert(std::atomic<uintptr_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);
constexpr int kSlots = 64;
#ifdef MAP_POPULATE
constexpr int kPopulate = MAP_POPULATE;
#else
constexpr int kPopulate = 0;
#endif
Slot g_slots[kSlots];
struct sigaction g_previous;
uintptr_t g_page = 0;

void Publish(Slot& s, uintptr_t begin, uintptr_t end) {
  s.seq.fetch_add(1);
  s.begin.store(begin);
  s.end.store(end);
  s.seq.fetch_add(1);
}

// The live window that holds `at` gets zero pages from there to its end; false when no live
// window holds it (or the zero pages cannot be had).
bool ZeroTheRest(uintptr_t at) {
  for (Slot& s : g_slots) {
    const uintptr_t seq = s.seq.load();
    if (seq % 2 != 0) continue;
    const uintptr_t begin = s.begin.load(), end = s.end.load();
    if (s.seq.load() != seq || at < begin || at >= end) continue;
    const uintptr_t from = at & ~(g_page - 1);
    if (mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
      return false;
    s.faulted.store(true);
    return true;
  }
  return false;
}

void OnBusError(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  // si_code > 0: raised by a fault, not sent by another process.
  const bool fault = info != nullptr && info->si_code > 0;
  if (fault && ZeroTheRest(reinterpret_cast<uintptr_t>(info->si_addr))) {
    errno = saved;
    return;
  }
  errno = saved;
  if ((g_previous.sa_flags & SA_SIGINFO) != 0) {
    g_previous.sa_sigaction(sig, info, context);
    return;
  }
  if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(sig);
    return;
  }
  if (g_previous.sa_handler == SIG_IGN && !fault) return;
  // The default: ends the process once this returns, as the retried access faults again (a
  // fault cannot be ignored either) or the signal, raised again, is let through.
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGBUS, &dfl, nullptr);
  if (!fault) raise(SIGBUS);
}

bool InstallGuard() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    g_page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction act = {};
    act.sa_sigaction = OnBusError;
    act.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&act.sa_mask);
    installed = sigaction(SIGBUS, &act, &g_previous) == 0;
  });
  return installed;
}

int ClaimSlot() {
  for (int i = 0; i < kSlots; ++i) {
    bool free = false;
    if (g_slots[i].used.compare_exchange_strong(free, true)) return i;
  }
  return -1;
}

}  // namespace

size_t TFileWindow::Granularity() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

bool TFileWindow::Map(THandle Handle, int64_t Offset, size_t Length) {
  Unmap();
  if (!InstallGuard()) return false;
  if (Length == 0 || Offset < 0 || static_cast<int64_t>(static_cast<off_t>(Offset)) != Offset) {
    errno = EINVAL;
    return false;
  }
  const int slot = ClaimSlot();
  if (slot < 0) {
    errno = ENOMEM;
    return false;
  }
  void* p = mmap(nullptr, Length, PROT_READ, MAP_SHARED | kPopulate, static_cast<int>(Handle),
                 static_cast<off_t>(Offset));
  if (p == MAP_FAILED) {
    g_slots[slot].used.store(false);
    return false;
  }
  const auto at = reinterpret_cast<uintptr_t>(p);
  Publish(g_slots[slot], at, at + Length);
  data_ = static_cast<const uint8_t*>(p);
  size_ = Length;
  offset_ = Offset;
  slot_ = slot;
  return true;
}

void TFileWindow::Unmap() {
  if (data_ == nullptr) return;
  Slot& s = g_slots[slot_];
  Publish(s, 0, 0);
  munmap(const_cast<uint8_t*>(data_), size_);
  s.faulted.store(false);
  s.used.store(false);
  data_ = nullptr;
  size_ = 0;
  offset_ = 0;
  slot_ = -1;
}

bool TFileWindow::Faulted() const { return slot_ >= 0 && g_slots[slot_].faulted.load(); }

}  // namespace vek::platform
