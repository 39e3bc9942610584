// PNG and BMP reading: any bytes give a picture or EInvalidGraphic, never a crash or overrun.
#include <cstddef>
#include <cstdint>

#include "vek/platform/bitmap.h"
#include "vek/platform/exception.h"
#include "vek/platform/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::platform::TMemoryStream m;
  m.Write(data, static_cast<int32_t>(size));
  m.SetPosition(0);
  vek::platform::TBitmap b;
  try {
    b.LoadFromStream(m);
  } catch (const vek::platform::Exception&) {
    return 0;
  }
  // A picture that was read can be written again.
  vek::platform::TMemoryStream out;
  b.SaveToStream(out, vek::platform::iffBMP);
  return 0;
}
