// Internal helpers of the stream routines: a byte reader that takes bytes out of a stream's
// read window where the stream has one (memory and file streams) and one Read call per byte
// otherwise, and a matcher that finds a text in a stream of bytes without regard to the case
// of A-Z, one byte at a time.
#ifndef VEK_STREAMS_INTERNAL_BYTESOURCE_H_
#define VEK_STREAMS_INTERNAL_BYTESOURCE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/stream.h"
#include "vek/platform/strutil.h"

namespace Streams::internal {

using vek::platform::TStream;

// Reads a stream byte by byte as Read(&b, 1) would, leaving the stream's position just after
// the last byte taken. While the reader is alive, nothing else may use the stream.
class ByteSource {
 public:
  explicit ByteSource(TStream& s) : s_(s) {}
  ~ByteSource() { Commit(); }
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // The next byte; false when the stream delivers nothing (its end).
  bool Next(uint8_t& b) {
    if (cur_ != end_) {
      b = *cur_++;
      return true;
    }
    return Slow(b);
  }

  // The unread bytes of the current window, loading the next window when it is used up:
  // [*first, *first + n) with n 0 at the end of the stream. Nothing is consumed; Advance
  // consumes. Streams without windows give n 0 and must be read with Next.
  int64_t Window(const uint8_t** first);
  void Advance(int64_t n) { cur_ += n; }
  // Whether the stream has read windows (known after the first Next or Window).
  bool Windowed() const { return mode_ == Mode::kWindowed; }

  // Returns the last byte taken to the stream (the position moves one byte back).
  void Back();

 private:
  enum class Mode : uint8_t { kUnknown, kWindowed, kPlain };
  bool Slow(uint8_t& b);
  // Hands the bytes taken from the window to the stream as read.
  void Commit();

  TStream& s_;
  Mode mode_ = Mode::kUnknown;
  const uint8_t* begin_ = nullptr;
  const uint8_t* cur_ = nullptr;
  const uint8_t* end_ = nullptr;
};

// Finds the first end of an occurrence of a text in a byte stream fed one byte at a time,
// comparing with A-Z folded to a-z (the text is folded on construction). The text is held as
// bytes of the input's type, so that 128-255 compare as themselves. An empty text never
// occurs.
class FoldedMatcher {
 public:
  explicit FoldedMatcher(std::string_view text);
  // Feeds one byte; true when an occurrence of the text ends with it.
  bool Feed(uint8_t b) {
    if (pat_.empty()) return false;
    const uint8_t c = vek::platform::LowerAscii(b);
    while (k_ > 0 && pat_[k_] != c) k_ = fail_[k_ - 1];
    if (pat_[k_] == c) ++k_;
    if (k_ == pat_.size()) {
      k_ = fail_[k_ - 1];
      return true;
    }
    return false;
  }
  bool empty() const { return pat_.empty(); }
  size_t size() const { return pat_.size(); }

 private:
  std::vector<uint8_t> pat_;
  std::vector<size_t> fail_;
  size_t k_ = 0;
};

// The first byte below 32 in [p, end), or end.
const uint8_t* FindControl(const uint8_t* p, const uint8_t* end);
// The number of LF bytes in [p, end).
int64_t CountLF(const uint8_t* p, const uint8_t* end);

}  // namespace Streams::internal

#endif  // VEK_STREAMS_INTERNAL_BYTESOURCE_H_
