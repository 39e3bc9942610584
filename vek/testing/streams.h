// Stream fixtures for tests and fuzz targets.
#ifndef VEK_TESTING_STREAMS_H_
#define VEK_TESTING_STREAMS_H_

#include <string>

#include "vek/platform/stream.h"

namespace vek::testing {

// A string stream without a read window, so that a routine must read it through Read: the
// byte-at-a-time path of the scanners.
class PlainStream : public platform::TStringStream {
 public:
  using platform::TStringStream::TStringStream;
  const uint8_t* ReadWindow(int64_t& Count) override {
    Count = 0;
    return nullptr;
  }
};

// A windowless string stream whose reads give at most `most` bytes each, as a pipe may.
class ShortReadStream : public PlainStream {
 public:
  ShortReadStream(const std::string& data, int32_t most) : PlainStream(data), most_(most) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    return PlainStream::Read(Buffer, Count < most_ ? Count : most_);
  }

 private:
  int32_t most_;
};

// What is left to read in `s`, read one byte at a time.
inline std::string Rest(platform::TStream& s) {
  std::string out;
  char c;
  while (s.Read(&c, 1) == 1) out += c;
  return out;
}

}  // namespace vek::testing

#endif  // VEK_TESTING_STREAMS_H_
