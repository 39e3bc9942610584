// The windows a regular file is mapped in, and mapping them ahead of the job on a second
// thread.
#ifndef VEKTOOL_READAHEAD_H_
#define VEKTOOL_READAHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "vek/platform/filemap.h"

namespace vektool {

// Whether mapping ahead can shorten a job here: only when the process may run on more than
// one processor. On one, the second thread's work is paid for in full by the job and the
// hand-over costs on top.
bool ReadAheadPays();

// The window that holds the block at `block` (a multiple of `block_size`) of a file of `size`
// bytes: it starts at the block's page and holds `window` bytes or the block whole, whichever
// is more, and no more than the file.
struct WindowRange {
  int64_t start;
  size_t length;
};
WindowRange WindowAt(int64_t block, int64_t size, size_t block_size, size_t window);
// Whether the window holds the block at `block` whole.
bool Holds(const vek::platform::TFileWindow& w, int64_t block, int64_t size, size_t block_size);

// Maps the windows of a file front to back, each WindowAt the first block the one before does
// not hold, into a ring of kSlots: the mapping thread fills (populates) the free ones in order
// while the consumer works on the one it holds, and gives back the windows it is done with,
// so that the system's work of mapping and unmapping pages is done beside the job.
class WindowAhead {
 public:
  // Starts mapping `file` (`size` bytes) from its start. Raises std::system_error when no
  // thread can be had.
  WindowAhead(vek::platform::THandle file, int64_t size, size_t block_size, size_t window);
  // Stops the mapping thread and waits for it; the windows are unmapped.
  ~WindowAhead();
  WindowAhead(const WindowAhead&) = delete;
  WindowAhead& operator=(const WindowAhead&) = delete;

  // Gives the window taken before back and waits for the next one: nullptr after the last
  // window, or when a window could not be mapped (then the file is to be read from the first
  // block that no window gave).
  const vek::platform::TFileWindow* Take();

 private:
  static constexpr size_t kSlots = 2;
  struct Slot {
    vek::platform::TFileWindow window;
    bool mapped = false;  // false: the end, or a window that could not be mapped
  };

  void Run();

  const vek::platform::THandle file_;
  const int64_t size_;
  const size_t block_size_, window_;
  Slot slots_[kSlots];
  std::mutex mu_;
  std::condition_variable filled_cv_;  // the consumer waits here for a window
  std::condition_variable free_cv_;    // the mapping thread waits here for a free slot
  size_t filled_ = 0;                  // windows mapped so far (the last may be an end)
  size_t taken_ = 0;                   // windows handed to the consumer
  bool stop_ = false;
  bool last_ = false;   // the end has been handed over
  std::thread thread_;  // last: it starts once the rest is in place
};

}  // namespace vektool

#endif  // VEKTOOL_READAHEAD_H_
