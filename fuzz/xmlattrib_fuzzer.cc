// ScanForXMLAttrib on arbitrary attribute texts. Input: the attribute name, a NUL byte, the
// attribute text. A value found is always a piece of the text as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vek/streams/tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string name = nul == std::string::npos ? std::string("a") : input.substr(0, nul);
  std::string text = nul == std::string::npos ? input : input.substr(nul + 1);
  std::string value = Streams::ScanForXMLAttrib(text, name);
  if (value.size() > text.size() || text.find(value) == std::string::npos) std::abort();
  // Values never hold a double quote, and unquoted ones no space.
  if (value.find('"') != std::string::npos) std::abort();
  return 0;
}
