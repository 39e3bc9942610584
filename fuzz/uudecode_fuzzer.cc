// UUDecodeStr on any bytes: never more bytes than announced; a valid line decodes back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vek/stringl/uucode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  std::string decoded = Stringl::UUDecodeStr(line);
  if (!line.empty() && decoded.size() > static_cast<size_t>(std::max(0, data[0] - 32))) {
    std::abort();
  }
  std::string piece = line.substr(0, 95);
  if (Stringl::UUDecodeStr(Stringl::UUEncodeStr(piece)) != piece) std::abort();
  return 0;
}
