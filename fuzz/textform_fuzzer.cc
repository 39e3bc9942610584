// The text form both ways. Any text is read as a stored component: it must be read or refused
// with EReadError (or an error a property setter raises), never crash, hang or leak, and what
// was read must write out and read back to the same text. The same bytes also set a sample
// component through its setters, which accept any value of their type (an enumeration ordinal
// without an identifier among them): writing it, reading that back and writing again must give
// the same text byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "vek/platform/textform.h"
#include "vek/testing/sample_component.h"

namespace {

// Sets the sample's properties from the front of the bytes (mode, mark, flags, then count,
// ratio and font size of 8 bytes each), the caption from the rest.
void SetFromBytes(vek::testing::TSample& s, const uint8_t* data, size_t size) {
  uint8_t head[27] = {};
  std::memcpy(head, data, std::min(size, sizeof head));
  int64_t count, font_size;
  double ratio;  // a double, so that every bit pattern is a valid extended value
  std::memcpy(&count, head + 3, 8);
  std::memcpy(&ratio, head + 11, 8);
  std::memcpy(&font_size, head + 19, 8);
  s.SetMode(static_cast<vek::testing::TSampleMode>(head[0]));
  s.SetMark(static_cast<char>(head[1]));
  s.SetActive(head[2] & 1);
  if (head[2] & 2) s.OnPing = [](vek::platform::TObject*) {};
  s.SetCount(count);
  s.SetRatio(ratio);
  s.GetFont()->SetSize(font_size);
  if (size > sizeof head)
    s.SetCaption(
        std::string(reinterpret_cast<const char*>(data) + sizeof head, size - sizeof head));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (vek::testing::RegisterSampleComponent(), true);
  (void)registered;

  vek::testing::TSample sample(nullptr);
  sample.SetName("Sample");
  SetFromBytes(sample, data, size);
  const std::string written = vek::platform::ComponentToText(sample);
  if (vek::platform::ComponentToText(*vek::platform::TextToComponent(written)) != written)
    __builtin_trap();

  std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<vek::platform::TComponent> c;
  try {
    c = vek::platform::TextToComponent(text);
  } catch (const vek::platform::Exception&) {
    return 0;
  }
  std::string again = vek::platform::ComponentToText(*c);
  if (vek::platform::ComponentToText(*vek::platform::TextToComponent(again)) != again)
    __builtin_trap();
  return 0;
}
