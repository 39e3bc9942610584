// TCanvas: drawing on a bitmap's pixels with a pen, a brush and a font, by the rules of the
// Windows graphics interface:
//
// - LineTo paints the pixels from the current position up to, but not including, the end
//   point, which becomes the new current position.
// - Rectangle and Ellipse take a bounding box whose right and bottom edges are exclusive; the
//   outline is drawn with the pen, the inside filled with the brush. With a clear pen the
//   filled figure is one pixel smaller in width and height.
// - Polygon closes the figure, fills the pixels whose centres lie inside it (alternate rule,
//   right and bottom edges excluded) with the brush and outlines it with the pen.
// - Everything is clipped to the bitmap: coordinates anywhere in the 32-bit range are taken,
//   and nothing is ever written outside the pixels.
//
// Colours are resolved (system colours through the host table) once per operation; pixels are
// written straight into the bitmap's rows.
#ifndef VEK_PLATFORM_CANVAS_H_
#define VEK_PLATFORM_CANVAS_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vek/platform/graphics.h"
#include "vek/platform/object.h"

namespace vek::platform {

class TBitmap;

class TPen : public TPersistent {
 public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  // The width in pixels; values below 1 are taken as 1.
  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value < 1 ? 1 : Value; }
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value; }
  void Assign(const TPersistent* Source) override;

 private:
  TColor FColor = clBlack;
  int32_t FWidth = 1;
  TPenStyle FStyle = psSolid;
};

class TBrush : public TPersistent {
 public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }
  void Assign(const TPersistent* Source) override;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// A font by family name and size. Height below 0 is the character (em) height in pixels, above
// 0 the cell height (ascent plus descent); Size is the character height in points at
// PixelsPerInch. The family is looked up when text is drawn or measured; a family the host does
// not have raises EInvalidGraphic naming it.
class TFont : public TPersistent {
 public:
  static constexpr const char* kDefaultName = "DejaVu Sans";

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  // -Height in points (rounded), as Height = -Size * PixelsPerInch / 72 (rounded).
  int32_t GetSize() const;
  void SetSize(int32_t Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }
  int32_t GetPixelsPerInch() const { return FPixelsPerInch; }
  // Keeps Size: the height is recomputed for the new resolution.
  void SetPixelsPerInch(int32_t Value);
  void Assign(const TPersistent* Source) override;

 private:
  std::string FName = kDefaultName;
  int32_t FHeight = -11;  // 8 points at 96 pixels per inch
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
  int32_t FPixelsPerInch = 96;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
};

class TCanvas : public TPersistent {
 public:
  // A canvas drawing on `Target` (may be null: see SetTarget).
  explicit TCanvas(TBitmap* Target);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }
  const TPen& Pen() const { return FPen; }
  const TBrush& Brush() const { return FBrush; }
  const TFont& Font() const { return FFont; }

  TPoint GetPenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  // Where a styled pen's dash pattern stands: steps drawn since the last MoveTo or figure.
  int64_t GetStylePos() const { return FStylePos; }
  // Host layer, for figures set from a record of their pixels (the marks): leaves the pen where
  // drawing the figure would have left it.
  void SetPenState(TPoint Pos, int64_t StylePos) {
    FPenPos = Pos;
    FStylePos = StylePos;
  }

  void MoveTo(int32_t X, int32_t Y);
  // Paints from the current position to (X, Y), the end point excluded, and moves there.
  void LineTo(int32_t X, int32_t Y);
  // Lines through the points in turn (the current position is not used; it ends at the last).
  void Polyline(const TPoint* Points, int32_t Count);
  void Polyline(std::initializer_list<TPoint> Points) {
    Polyline(Points.begin(), static_cast<int32_t>(Points.size()));
  }
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void Polygon(const TPoint* Points, int32_t Count);
  void Polygon(std::initializer_list<TPoint> Points) {
    Polygon(Points.begin(), static_cast<int32_t>(Points.size()));
  }
  // Fills Left … Right-1, Top … Bottom-1 with the brush (nothing when the brush is clear or the
  // rectangle is empty).
  void FillRect(const TRect& R);

  // The colour of a pixel; 0xFFFFFFFF outside the bitmap.
  TColor GetPixels(int32_t X, int32_t Y) const;
  // Sets one pixel (nothing outside the bitmap).
  void SetPixels(int32_t X, int32_t Y, TColor Color);
  // Sets the pixels of a one-bit stamp to `Color`: row i (0 … Count-1) lies at Top + i, and
  // in its byte bit (Bits-1-j) stands for the pixel at Left + j (Bits 1 … 8; higher bits are
  // ignored). Clear bits leave their pixels alone.
  void SetPixelRows(int32_t Left, int32_t Top, const uint8_t* Rows, int32_t Count, int32_t Bits,
                    TColor Color);

  // Text of Windows-1252 characters in the current font. TextOut puts the text cell's top-left
  // corner at (X, Y); with a solid brush the cell is first filled with the brush colour. The
  // current position is not used or moved.
  void TextOut(int32_t X, int32_t Y, std::string_view Text);
  int32_t TextWidth(std::string_view Text);
  int32_t TextHeight(std::string_view Text);
  TSize TextExtent(std::string_view Text);

  // Copies a bitmap with its top-left corner at (X, Y).
  void Draw(int32_t X, int32_t Y, const TBitmap& Graphic);
  // Copies a bitmap scaled (nearest pixel) into Left … Right-1, Top … Bottom-1.
  void StretchDraw(const TRect& R, const TBitmap& Graphic);

  // The bitmap drawn on (null when there is none).
  TBitmap* Target() const { return FTarget; }
  // Host layer: points the canvas at another bitmap. With no bitmap, drawing raises EPrinter
  // with `NoTargetMessage` (the printer's canvas between print jobs).
  void SetTarget(TBitmap* Target, const char* NoTargetMessage = nullptr);

  // The pixels being drawn on (host layer internals).
  struct Surface;

 private:
  Surface Acquire() const;

  TBitmap* FTarget;
  const char* FNoTargetMessage = nullptr;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FPenPos;
  // Where a styled pen's dash pattern stands; restarted by MoveTo.
  int64_t FStylePos = 0;
  // The row spans (relative to the box) of the last small ellipse box drawn, for marks and
  // other repeated figures of one size.
  std::vector<std::pair<int32_t, int32_t>> FEllipseRows;
  int64_t FEllipseW = -1, FEllipseH = -1;
};

}  // namespace vek::platform

#endif  // VEK_PLATFORM_CANVAS_H_
