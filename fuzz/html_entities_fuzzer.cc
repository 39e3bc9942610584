// ResolveHTMLEntities and HTMLEntityToAnsi on any bytes: a replacement only ever shortens the
// text, and escaping then resolving gives the text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vek/stringl/html.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string resolved = Stringl::ResolveHTMLEntities(text);
  if (resolved.size() > text.size()) std::abort();
  (void)Stringl::HTMLEntityToAnsi(text);
  // Escaping writes no '&' of its own except in references that resolve back, so a text
  // without '&' comes back whole.
  if (text.find('&') == std::string::npos &&
      Stringl::ResolveHTMLEntities(Stringl::MakeStringHTMLCompatible(text)) != text) {
    std::abort();
  }
  return 0;
}
