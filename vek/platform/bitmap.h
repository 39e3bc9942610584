// TBitmap: a picture of 32-bit pixels in memory with a canvas to draw on, saved to and loaded
// from PNG and BMP files.
//
// A pixel is stored as a 32-bit device-independent pixel, 0x00RRGGBB (bytes blue, green, red,
// 0 in memory); PixelOf and ColorOfPixel convert between that and a TColor (0x00BBGGRR).
#ifndef VEK_PLATFORM_BITMAP_H_
#define VEK_PLATFORM_BITMAP_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vek/platform/graphics.h"
#include "vek/platform/object.h"

namespace vek::platform {

class TCanvas;
class TStream;

// The largest number of pixels a bitmap may hold (1 GiB of pixel data).
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;

enum TImageFileFormat : uint8_t { iffBMP, iffPNG };

// The stored pixel of an RGB colour (its top byte is ignored) and back.
inline constexpr uint32_t PixelOf(TColor rgb) {
  return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}
inline constexpr TColor ColorOfPixel(uint32_t pixel) { return PixelOf(pixel); }

class TBitmap : public TPersistent {
 public:
  // An empty bitmap (0 x 0).
  TBitmap();
  // A bitmap of that size, all white. Raises as SetSize does.
  TBitmap(int32_t AWidth, int32_t AHeight);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  void SetWidth(int32_t Value) { SetSize(Value, FHeight); }
  void SetHeight(int32_t Value) { SetSize(FWidth, Value); }
  // Resizes the bitmap, keeping the pixels that stay inside it; new pixels are white. A negative
  // size raises EInvalidGraphic, more than kMaxBitmapPixels pixels EOutOfMemory; the bitmap is
  // then unchanged.
  void SetSize(int32_t AWidth, int32_t AHeight);

  // The canvas that draws on this bitmap (owned by it).
  TCanvas* Canvas() const { return FCanvas.get(); }

  // Row `Y` (0 … Height-1) of stored pixels, Width() of them; no range check.
  uint32_t* ScanLine(int32_t Y) { return FPixels.data() + static_cast<size_t>(Y) * FWidth; }
  const uint32_t* ScanLine(int32_t Y) const {
    return FPixels.data() + static_cast<size_t>(Y) * FWidth;
  }
  // Whether the two bitmaps have the same size and the same pixels.
  bool SamePixels(const TBitmap& Other) const;

  // Copies size and pixels of another bitmap.
  void Assign(const TPersistent* Source) override;

  // Writes the picture: PNG when the name ends in ".png" (any case), BMP otherwise. A file that
  // cannot be created raises EFCreateError naming it; a failed write EWriteError.
  void SaveToFile(const std::string& FileName) const;
  // Writes the picture in the given format (PNG as 8-bit RGB, BMP as 24-bit uncompressed).
  void SaveToStream(TStream& Stream, TImageFileFormat Format = iffBMP) const;
  // Reads a PNG or BMP picture (told apart by its signature). A file that cannot be opened
  // raises EFOpenError naming it; data that is no picture EInvalidGraphic.
  void LoadFromFile(const std::string& FileName);
  void LoadFromStream(TStream& Stream);

  const TClassInfo* ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:
  void LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& what);

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<uint32_t> FPixels;
  std::unique_ptr<TCanvas> FCanvas;
};

}  // namespace vek::platform

#endif  // VEK_PLATFORM_BITMAP_H_
