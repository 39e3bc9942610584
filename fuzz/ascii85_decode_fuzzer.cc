// DecodeASCII85 on any bytes: no crash, no overrun, at most 4 output bytes per input byte,
// and the input left no further than its end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vek/dstruct/ascii85.h"
#include "vek/platform/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::platform::TStringStream in(std::string(reinterpret_cast<const char*>(data), size)), out;
  int32_t r = Dstruct::DecodeASCII85(in, out);
  if (r != 0 && r != -1 && r != -2) std::abort();
  if (out.GetSize() > 4 * static_cast<int64_t>(size)) std::abort();
  if (in.GetPosition() > static_cast<int64_t>(size)) std::abort();
  return 0;
}
