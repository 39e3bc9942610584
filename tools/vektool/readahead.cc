#include "tools/vektool/readahead.h"

#include "vek/platform/affinity.h"

namespace vektool {

bool ReadAheadPays() {
  static const bool pays = vek::platform::UsableProcessors() > 1;
  return pays;
}

ReadAhead::ReadAhead(vek::platform::THandle file, size_t size) : file_(file), size_(size) {
  for (Slot& s : slots_) s.buf.reset(new char[size]);
  thread_ = std::thread([this] { Run(); });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  free_cv_.notify_one();
  thread_.join();
}

ReadAhead::Block ReadAhead::Take() {
  std::unique_lock<std::mutex> lock(mu_);
  if (last_) return {nullptr, last_n_, last_err_};
  const size_t want = ++taken_;
  free_cv_.notify_one();  // the chunk taken before is free (a notice no one waits for is cheap)
  if (filled_.load(std::memory_order_acquire) < want) {
    // The reader runs on another processor (there is no reader otherwise) and a chunk takes
    // it some microseconds: waiting that long awake costs less wall time than being put to
    // sleep and woken for every chunk. A reader that takes longer is waited for asleep.
    lock.unlock();
    for (int i = 0; i < kSpins && filled_.load(std::memory_order_acquire) < want; ++i)
      std::this_thread::yield();
    lock.lock();
  }
  filled_cv_.wait(lock, [this, want] { return filled_ >= want; });
  const Slot& s = slots_[(want - 1) % kSlots];
  if (s.n <= 0) {
    last_ = true;
    last_n_ = s.n;
    last_err_ = s.err;
  }
  return {s.buf.get(), s.n, s.err};
}

void ReadAhead::Run() {
  for (;;) {
    size_t k;
    {
      std::unique_lock<std::mutex> lock(mu_);
      // The consumer holds chunk taken_ - 1; those before it are free again.
      free_cv_.wait(lock,
                    [this] { return stop_ || filled_ - (taken_ > 0 ? taken_ - 1 : 0) < kSlots; });
      if (stop_) return;
      k = filled_ % kSlots;
    }
    Slot& s = slots_[k];  // the reader's own until it is counted as filled
    s.n = vek::platform::FileRead(file_, s.buf.get(), static_cast<int32_t>(size_));
    s.err = s.n < 0 ? vek::platform::LastOSError() : 0;
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++filled_;
    }
    filled_cv_.notify_one();
    if (s.n <= 0) return;
  }
}

}  // namespace vektool
