// Drawing with any coordinates, sizes, pens and marks stays inside the bitmap: the bytes are
// read as a list of operations with 32-bit arguments.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/vekbase/drawing.h"
#include "vek/vekbase/marks.h"

namespace {

// Turns the input into arguments. Once the bytes run out, both readers return 0 instead of reading
// on, so an operation cut short still gets all its arguments.
struct Reader {
  const uint8_t* p;
  size_t n;
  // With bit 30 set the value passes unchanged; otherwise the remainder gives -39 to 39, so 100
  // becomes 20.
  int32_t Int() {
    int32_t v = 0;
    if (n >= 4) {
      std::memcpy(&v, p, 4);
      p += 4;
      n -= 4;
    } else {
      // Drops a tail of fewer than four bytes, which also ends the main loop.
      n = 0;
    }
    // Mostly small values near the bitmap, sometimes anything.
    return (v & 0x40000000) ? v : (v % 40);
  }
  uint8_t Byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek::platform;
  Reader r{data, size};
  // Sides run from 0 to 32, so empty bitmaps are tried too.
  TBitmap bmp(r.Byte() % 33, r.Byte() % 33);
  TCanvas& c = *bmp.Canvas();
  // Each round takes at least the operation byte, so the loop ends. Pen, brush and position
  // settings carry over to later operations.
  while (r.n > 0) {
    switch (r.Byte() % 12) {
      case 0:
        c.MoveTo(r.Int(), r.Int());
        break;
      case 1:
        c.LineTo(r.Int(), r.Int());
        break;
      case 2:
        c.Rectangle(r.Int(), r.Int(), r.Int(), r.Int());
        break;
      case 3:
        c.Ellipse(r.Int(), r.Int(), r.Int(), r.Int());
        break;
      case 4: {
        TPoint pts[5];
        // At most 5, the size of pts; 0 tries a polygon without points.
        const int n = r.Byte() % 6;
        for (int i = 0; i < n; ++i) pts[i] = {r.Int(), r.Int()};
        c.Polygon(pts, n);
        break;
      }
      case 5:
        c.Pen().SetWidth(r.Byte() % 9);
        break;
      case 6:
        c.Pen().SetStyle(static_cast<TPenStyle>(r.Byte() % 7));
        break;
      case 7:
        c.Brush().SetStyle(static_cast<TBrushStyle>(r.Byte() % 2));
        break;
      case 8:
        Vekbase::DrawMarkOnCanvas(c, static_cast<uint8_t>(r.Byte() % 48), r.Int(), r.Int());
        break;
      case 9:
        Vekbase::DrawFrame(c, static_cast<Vekbase::TFrameStyle>(r.Byte() % 7), r.Int(), r.Int(),
                           r.Int(), r.Int(), clRed, clLime, clBlue, clBlack, clYellow);
        break;
      case 10:
        c.SetPixels(r.Int(), r.Int(), r.Int());
        break;
      case 11:
        c.FillRect(Rect(r.Int(), r.Int(), r.Int(), r.Int()));
        break;
    }
  }
  return 0;
}
