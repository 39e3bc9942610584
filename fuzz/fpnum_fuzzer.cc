// ScanStreamFPNum on arbitrary bytes, number after number to the end of the stream, over a
// memory stream and a stream without a read window (the two must agree to the bit and in
// their positions). Input: one byte of options (bit 0 exponent allowed, bits 1-2 the
// separator), then the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vek/platform/stream.h"
#include "vek/streams/numscan.h"
#include "vek/testing/streams.h"

namespace {

using vek::platform::TStringStream;
using vek::testing::PlainStream;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool exponent = data[0] & 1;
  int32_t separator = (data[0] >> 1) & 3;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TStringStream mem(text);
  PlainStream plain(text);
  while (mem.GetPosition() < mem.GetSize()) {
    int64_t before = mem.GetPosition();
    double a = Streams::ScanStreamFPNum(mem, exponent, separator);
    double b = Streams::ScanStreamFPNum(plain, exponent, separator);
    if (std::memcmp(&a, &b, sizeof a) != 0 || mem.GetPosition() != plain.GetPosition())
      std::abort();
    if (!std::isfinite(a) || std::fabs(a) > 1.7E308) std::abort();
    if (mem.GetPosition() < before) std::abort();
    // Step over the byte the scan gave back, as a caller moving on would.
    if (mem.GetPosition() < mem.GetSize()) {
      mem.Seek(1, vek::platform::soCurrent);
      plain.Seek(1, vek::platform::soCurrent);
    }
  }
  return 0;
}
