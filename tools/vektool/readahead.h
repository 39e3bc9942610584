// Reading a regular file ahead of the job on a second thread.
#ifndef VEKTOOL_READAHEAD_H_
#define VEKTOOL_READAHEAD_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "vek/platform/files.h"

namespace vektool {

// Whether reading ahead can shorten a job here: only when the process may run on more than
// one processor. On one, the reader's work is paid for in full by the job and the hand-over
// costs on top.
bool ReadAheadPays();

// Reads a file ahead of its consumer into a ring of kSlots chunks: the reader thread fills
// the free ones in order while the consumer holds the one it works on. The consumer waits for
// a chunk awake for a moment, then asleep; the reader waits for a free slot asleep. Each chunk
// carries what its one read returned (bytes, 0 at the end, or the read's error), and the reader
// stops after an end or an error, so nothing is read past the place the consumer is told about.
class ReadAhead {
 public:
  struct Block {
    const char* data;
    long n;   // bytes; 0 at the end; -1 for an error
    int err;  // the error's code (LastOSError)
  };

  // Starts reading `file` from its offset on, `size` bytes a read. Raises std::system_error
  // when no thread can be had.
  ReadAhead(vek::platform::THandle file, size_t size);
  // Stops the reader, which is at most inside one read of a regular file, and waits for it.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Gives the chunk taken before back to the reader and waits for the next one. After the
  // end or an error, every further call returns that same end or error.
  Block Take();

 private:
  static constexpr size_t kSlots = 3;
  static constexpr int kSpins = 200;
  struct Slot {
    std::unique_ptr<char[]> buf;
    long n = 0;
    int err = 0;
  };

  void Run();

  const vek::platform::THandle file_;
  const size_t size_;
  Slot slots_[kSlots];
  std::mutex mu_;
  std::condition_variable filled_cv_;  // the consumer waits here for a chunk
  std::condition_variable free_cv_;    // the reader waits here for a free slot
  // Both change under mu_ only; filled_ is also watched without it.
  std::atomic<size_t> filled_{0};  // chunks read so far
  size_t taken_ = 0;               // chunks handed to the consumer
  bool stop_ = false;
  bool last_ = false;  // the end or an error has been handed over
  long last_n_ = 0;
  int last_err_ = 0;
  std::thread thread_;  // last: it starts once the rest is in place
};

}  // namespace vektool

#endif  // VEKTOOL_READAHEAD_H_
