#include "tools/vektool/readahead.h"

#include <algorithm>

#include "vek/platform/affinity.h"

namespace vektool {

namespace p = vek::platform;

bool ReadAheadPays() {
  static const bool pays = p::UsableProcessors() > 1;
  return pays;
}

WindowRange WindowAt(int64_t block, int64_t size, size_t block_size, size_t window) {
  const auto page = static_cast<int64_t>(p::TFileWindow::Granularity());
  const int64_t start = block / page * page;
  const int64_t want = std::min(static_cast<int64_t>(block_size), size - block);
  const int64_t length =
      std::min(std::max(static_cast<int64_t>(window), block - start + want), size - start);
  return {start, static_cast<size_t>(length)};
}

bool Holds(const p::TFileWindow& w, int64_t block, int64_t size, size_t block_size) {
  const int64_t want = std::min(static_cast<int64_t>(block_size), size - block);
  return w.Data() != nullptr && block >= w.Offset() &&
         block + want <= w.Offset() + static_cast<int64_t>(w.Size());
}

WindowAhead::WindowAhead(p::THandle file, int64_t size, size_t block_size, size_t window)
    : file_(file), size_(size), block_size_(block_size), window_(window) {
  thread_ = std::thread([this] { Run(); });
}

WindowAhead::~WindowAhead() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  free_cv_.notify_one();
  thread_.join();
}

const p::TFileWindow* WindowAhead::Take() {
  std::unique_lock<std::mutex> lock(mu_);
  if (last_) return nullptr;
  const size_t want = ++taken_;
  free_cv_.notify_one();  // the window taken before is free
  filled_cv_.wait(lock, [this, want] { return filled_ >= want; });
  Slot& s = slots_[(want - 1) % kSlots];
  if (!s.mapped) {
    last_ = true;
    return nullptr;
  }
  return &s.window;
}

void WindowAhead::Run() {
  int64_t block = 0;  // the first block no window mapped so far holds
  for (;;) {
    size_t k;
    {
      std::unique_lock<std::mutex> lock(mu_);
      // The consumer holds window taken_ - 1; those before it are free again.
      free_cv_.wait(lock,
                    [this] { return stop_ || filled_ - (taken_ > 0 ? taken_ - 1 : 0) < kSlots; });
      if (stop_) return;
      k = filled_ % kSlots;
    }
    Slot& s = slots_[k];  // the mapping thread's own until it is counted as filled
    s.mapped = false;
    if (block < size_) {
      const WindowRange r = WindowAt(block, size_, block_size_, window_);
      s.mapped = s.window.Map(file_, r.start, r.length);  // in place of the window given back
      const int64_t end = r.start + static_cast<int64_t>(r.length);
      block = end / static_cast<int64_t>(block_size_) * static_cast<int64_t>(block_size_);
    } else {
      s.window.Unmap();
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      ++filled_;
    }
    filled_cv_.notify_one();
    if (!s.mapped) return;
  }
}

}  // namespace vektool
