// Reads any text as a stored component: it must be read or refused with EReadError (or an
// error a property setter raises), never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vek/platform/textform.h"
#include "vek/testing/sample_component.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (vek::testing::RegisterSampleComponent(), true);
  (void)registered;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<vek::platform::TComponent> c;
  try {
    c = vek::platform::TextToComponent(text);
  } catch (const vek::platform::Exception&) {
    return 0;
  }
  // What was read must write out and read back to the same text.
  std::string again = vek::platform::ComponentToText(*c);
  if (vek::platform::ComponentToText(*vek::platform::TextToComponent(again)) != again)
    __builtin_trap();
  return 0;
}
