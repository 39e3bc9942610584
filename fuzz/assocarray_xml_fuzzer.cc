// TAssocArray::ReadFromXMLStream on any bytes: no crash, no overrun and no unbounded
// allocation; a value that does not convert may raise the conversion error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vek/dstruct/assocarray.h"
#include "vek/platform/exception.h"
#include "vek/platform/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Dstruct::TAssocArray a(nullptr);
  a.SetGranularity(16);  // keeps each run cheap; the limit on numentries bounds the rest
  vek::platform::TStringStream in(bytes);
  try {
    a.ReadFromXMLStream(in, size % 2 ? "" : "t");
  } catch (const vek::platform::EConvertError&) {
  }
  if (a.NumEntries() > a.Capacity() || a.NumEntries() > Dstruct::kMaxXMLEntries) std::abort();
  for (int32_t i = 1; i <= a.NumEntries() && i <= 64; ++i) {
    (void)a.GetKeys(i);
    (void)vek::platform::VarToStr(a.GetValues(i));
  }
  vek::platform::TStringStream out;
  a.WriteToXMLStream(out, true, "t");
  return 0;
}
