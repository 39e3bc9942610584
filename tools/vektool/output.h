// The one way the jobs write standard output. Every write is checked, and so are the last
// flush and the close at the end of the run: a failure raises Failure("cannot write standard
// output: REASON"), REASON being the system's text ("No space left on device").
#ifndef VEKTOOL_OUTPUT_H_
#define VEKTOOL_OUTPUT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "vek/platform/files.h"
#include "vek/platform/stream.h"

namespace vektool {

// Writes bytes to standard output (as they are, on every host), after what Output streams
// left behind when they ended.
void WriteOut(std::string_view bytes);

// Writes what is still held for standard output and closes it, raising Failure when either
// fails. The last thing a run does; nothing is written to standard output after it.
void FinishOutput();

// Writes all of `bytes` to the open file `file` at its offset, raising Failure("cannot write
// NAME: REASON") when the system takes fewer.
void WriteAllTo(vek::platform::THandle file, const std::string& name, std::string_view bytes);

// Standard output as a stream, collected and written in large blocks (Flush, or at the end);
// a piece of kDirectAt bytes or more is written at once, behind what was collected before it.
// What is still collected when the stream ends is written by the next WriteOut or by
// FinishOutput, so that its failure is reported too.
//
// Given a sink, the same collecting writes to it instead (a file, say); what such a stream
// still holds when it ends is dropped: its owner flushes it when the output is complete.
class Output : public vek::platform::TStream {
 public:
  using Sink = std::function<void(std::string_view)>;
  Output() = default;
  explicit Output(Sink sink) : sink_(std::move(sink)) {}
  ~Output() override;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  void Add(std::string_view bytes);
  void Add(const uint8_t* p, size_t n) {
    Add(std::string_view(reinterpret_cast<const char*>(p), n));
  }
  void Flush();

  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t, vek::platform::TSeekOrigin) override { return written_; }

 private:
  static constexpr size_t kFlushAt = size_t{1} << 20;
  // Pieces from this size on are written straight from the caller's memory.
  static constexpr size_t kDirectAt = size_t{1} << 16;
  void Put(std::string_view bytes) { sink_ ? sink_(bytes) : WriteOut(bytes); }

  Sink sink_;
  std::string buf_;
  int64_t written_ = 0;
};

}  // namespace vektool

#endif  // VEKTOOL_OUTPUT_H_
