// TAssocArray::AddXMLAttributes on any text: no crash, and never more entries than pairs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vek/dstruct/assocarray.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Dstruct::TAssocArray a(nullptr);
  a.SetIgnoreCase(size % 2 == 0);
  int32_t count = a.AddXMLAttributes(text);
  if (count < 0 || a.NumEntries() > count) std::abort();
  return 0;
}
