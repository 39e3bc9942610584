// ScanStreamDecimal on arbitrary bytes, number after number to the end of the stream, checked
// against the rule written out: spaces, one sign, digits, the value modulo 2^32, the stop byte
// consumed. The memory stream and a stream without a read window must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vek/platform/stream.h"
#include "vek/streams/numscan.h"
#include "vek/testing/streams.h"

namespace {

using vek::platform::TStringStream;
using vek::testing::PlainStream;

// The expected value and the position after the scan.
int32_t Reference(const std::string& s, size_t& pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) negative = s[pos++] == '-';
  uint32_t v = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
  if (pos < s.size()) ++pos;  // the stop byte
  return static_cast<int32_t>(negative ? 0u - v : v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TStringStream mem(text);
  PlainStream plain(text);
  size_t pos = 0;
  while (pos < text.size()) {
    int32_t expect = Reference(text, pos);
    if (Streams::ScanStreamDecimal(mem) != expect || Streams::ScanStreamDecimal(plain) != expect)
      std::abort();
    if (mem.GetPosition() != static_cast<int64_t>(pos) ||
        plain.GetPosition() != static_cast<int64_t>(pos))
      std::abort();
  }
  return 0;
}
