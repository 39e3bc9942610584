#include "vek/platform/canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "vek/platform/bitmap.h"
#include "vek/platform/exception.h"
#include "vek/platform/internal/fontface.h"

namespace vek::platform {

// ---------------------------------------------------------------------------------------------
// Pen, brush, font.

void TPen::Assign(const TPersistent* Source) {
  if (auto* p = dynamic_cast<const TPen*>(Source)) {
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    return;
  }
  TPersistent::Assign(Source);
}

void TBrush::Assign(const TPersistent* Source) {
  if (auto* b = dynamic_cast<const TBrush*>(Source)) {
    FColor = b->FColor;
    FStyle = b->FStyle;
    return;
  }
  TPersistent::Assign(Source);
}

namespace {

// a * b / c rounded to the nearest, as the home platform's MulDiv (in 64 bits, no overflow).
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return -1;
  int64_t p = a * b;
  int64_t q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN + 1, INT32_MAX));
}

}  // namespace

int32_t TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(int32_t Value) { FHeight = -MulDiv(Value, FPixelsPerInch, 72); }

void TFont::SetPixelsPerInch(int32_t Value) {
  if (Value <= 0) return;
  int32_t size = GetSize();
  FPixelsPerInch = Value;
  SetSize(size);
}

void TFont::Assign(const TPersistent* Source) {
  if (auto* f = dynamic_cast<const TFont*>(Source)) {
    FName = f->FName;
    FColor = f->FColor;
    FStyle = f->FStyle;
    // The size carries over in points, as between a screen and a printer font.
    int32_t size = f->GetSize();
    SetSize(size);
    return;
  }
  TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------------------------
// Raster helpers. All coordinates are 64-bit so that 32-bit inputs and their offsets never
// overflow; everything is clipped to the surface before a pixel is touched.

struct TCanvas::Surface {
  uint32_t* px = nullptr;
  int64_t w = 0;
  int64_t h = 0;
};

namespace {

using Surface = TCanvas::Surface;

void Span(const Surface& s, int64_t y, int64_t x0, int64_t x1, uint32_t px) {
  if (y < 0 || y >= s.h) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, s.w - 1);
  if (x0 > x1) return;
  uint32_t* row = s.px + y * s.w;
  std::fill(row + x0, row + x1 + 1, px);
}

void Block(const Surface& s, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t px) {
  t = std::max<int64_t>(t, 0);
  b = std::min<int64_t>(b, s.h - 1);
  for (int64_t y = t; y <= b; ++y) Span(s, y, l, r, px);
}

inline void Plot(const Surface& s, int64_t x, int64_t y, uint32_t px) {
  if (x >= 0 && y >= 0 && x < s.w && y < s.h) s.px[y * s.w + x] = px;
}

uint32_t Resolve(TColor c) { return PixelOf(ColorToRGB(c)); }

// A scratch array that lives on the stack while it is small (the usual case for marks and
// short polylines) and on the heap beyond.
template <class T, size_t N>
class Scratch {
 public:
  explicit Scratch(size_t n) : size_(n) {
    if (n > N) heap_.resize(n);
  }
  T* data() { return size_ > N ? heap_.data() : local_; }
  T& operator[](size_t i) { return data()[i]; }

 private:
  size_t size_;
  T local_[N];
  std::vector<T> heap_;
};

// Dash patterns of a one-pixel styled pen, as runs of on and off pixels.
struct DashPattern {
  uint8_t runs[6];
  uint8_t count;
  uint8_t period;
};
constexpr DashPattern kDash{{18, 6}, 2, 24};
constexpr DashPattern kDot{{3, 3}, 2, 6};
constexpr DashPattern kDashDot{{9, 6, 3, 6}, 4, 24};
constexpr DashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6, 24};

const DashPattern* PatternOf(TPenStyle style) {
  switch (style) {
    case psDash:
      return &kDash;
    case psDot:
      return &kDot;
    case psDashDot:
      return &kDashDot;
    case psDashDotDot:
      return &kDashDotDot;
    default:
      return nullptr;
  }
}

bool DashOn(const DashPattern& p, int64_t pos) {
  int64_t at = pos % p.period;
  for (int i = 0; i < p.count; ++i) {
    if (at < p.runs[i]) return i % 2 == 0;
    at -= p.runs[i];
  }
  return false;
}

// Ceiling and floor as integers, inline (the library calls are a good part of a small
// figure's cost). Values are held to +-1e15 first, far beyond any bitmap.
inline int64_t CeilInt(double v) {
  v = std::clamp(v, -1e15, 1e15);
  const int64_t t = static_cast<int64_t>(v);
  return t + (v > static_cast<double>(t));
}
inline int64_t FloorInt(double v) {
  v = std::clamp(v, -1e15, 1e15);
  const int64_t t = static_cast<int64_t>(v);
  return t - (v < static_cast<double>(t));
}

// The span [lo, hi] of row `y` inside the ellipse of centre (cx, cy) and semi-axes (a, b),
// sampled at pixel centres; false when the row misses it.
bool EllipseSpan(double cx, double cy, double a, double b, int64_t y, int64_t& lo, int64_t& hi) {
  if (a <= 0 || b <= 0) return false;
  double v = (static_cast<double>(y) - cy) / b;
  double q = 1.0 - v * v;
  if (q < -1e-12) return false;
  double half = a * std::sqrt(std::max(q, 0.0)) + 1e-9;
  lo = CeilInt(cx - half);
  hi = FloorInt(cx + half);
  return lo <= hi;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Canvas.

TCanvas::TCanvas(TBitmap* Target) : FTarget(Target) {}
TCanvas::~TCanvas() = default;

void TCanvas::SetTarget(TBitmap* Target, const char* NoTargetMessage) {
  FTarget = Target;
  FNoTargetMessage = NoTargetMessage;
}

TCanvas::Surface TCanvas::Acquire() const {
  if (FTarget == nullptr) {
    if (FNoTargetMessage != nullptr) throw EPrinter(FNoTargetMessage);
    return {};
  }
  return {FTarget->Width() > 0 && FTarget->Height() > 0 ? FTarget->ScanLine(0) : nullptr,
          FTarget->Width(), FTarget->Height()};
}

void TCanvas::MoveTo(int32_t X, int32_t Y) {
  FPenPos = {X, Y};
  FStylePos = 0;
}

namespace {

// The steps lo … hi of a line that land inside the surface: along the major axis the
// coordinate is m0 + sm * i, across it n0 + sn * k(i) with k never decreasing. False when no
// step does.
template <class K>
bool ClipSteps(const K& k, int64_t n, int64_t m0, int64_t sm, int64_t mlim, int64_t n0, int64_t sn,
               int64_t nlim, int64_t& lo, int64_t& hi) {
  lo = 0;
  hi = n - 1;
  if (sm > 0) {
    lo = std::max(lo, -m0);
    hi = std::min(hi, mlim - 1 - m0);
  } else {
    lo = std::max(lo, m0 - (mlim - 1));
    hi = std::min(hi, m0);
  }
  if (lo > hi) return false;
  const int64_t kmin = sn > 0 ? -n0 : n0 - (nlim - 1);
  const int64_t kmax = sn > 0 ? nlim - 1 - n0 : n0;
  if (k(lo) < kmin) {  // first step whose minor coordinate is inside
    int64_t a = lo, b = hi + 1;
    while (a < b) {
      int64_t mid = a + (b - a) / 2;
      if (k(mid) >= kmin)
        b = mid;
      else
        a = mid + 1;
    }
    lo = a;
  }
  if (lo > hi) return false;
  if (k(hi) > kmax) {  // last step whose minor coordinate is inside
    int64_t a = lo - 1, b = hi;
    while (a < b) {
      int64_t mid = b - (b - a) / 2;
      if (k(mid) <= kmax)
        a = mid;
      else
        b = mid - 1;
    }
    hi = a;
  }
  return lo <= hi && k(lo) <= kmax && k(hi) >= kmin;
}

// A one-pixel line without its end point. Along the major axis every step paints one pixel;
// the minor coordinate of step i is the nearest to the ideal line, i * minor / major rounded
// half up. The steps outside the surface are cut off before walking, so a line between far
// away points costs only its visible pixels.
void ThinLine(const Surface& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t px,
              const DashPattern* dash, int64_t& style_pos) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int64_t n = std::max(adx, ady);
  if (n == 0) return;
  const int64_t start_style = style_pos;
  style_pos += n;
  const bool xmajor = adx >= ady;
  const int64_t m0 = xmajor ? x0 : y0, n0 = xmajor ? y0 : x0;
  const int64_t sm = (xmajor ? dx : dy) < 0 ? -1 : 1, sn = (xmajor ? dy : dx) < 0 ? -1 : 1;
  const uint64_t major = static_cast<uint64_t>(n),
                 minor = static_cast<uint64_t>(xmajor ? ady : adx);
  const int64_t mlim = xmajor ? s.w : s.h, nlim = xmajor ? s.h : s.w;
  auto k = [&](int64_t i) {
    return static_cast<int64_t>((static_cast<uint64_t>(i) * minor + major / 2) / major);
  };

  int64_t lo = 0, hi = n - 1;
  const bool inside =
      x0 >= 0 && y0 >= 0 && x0 < s.w && y0 < s.h && x1 >= 0 && y1 >= 0 && x1 < s.w && y1 < s.h;
  if (inside && dash == nullptr && (minor == 0 || minor == major)) {
    // Straight across, up or diagonal: a fixed step from pixel to pixel.
    const int64_t step = (xmajor ? sm : sm * s.w) + (minor == 0 ? 0 : (xmajor ? sn * s.w : sn));
    uint32_t* at = s.px + y0 * s.w + x0;
    for (int64_t i = 0; i < n; ++i, at += step) *at = px;
    return;
  }
  if (!inside) {  // every pixel lies between the end points: nothing to cut when both are in
    if (!ClipSteps(k, n, m0, sm, mlim, n0, sn, nlim, lo, hi)) return;
  }
  uint64_t acc = static_cast<uint64_t>(lo) * minor + major / 2;
  uint64_t rem = lo == 0 ? acc : acc % major;
  int64_t mc = m0 + sm * lo, nc = n0 + sn * (lo == 0 ? 0 : static_cast<int64_t>(acc / major));
  int64_t x = xmajor ? mc : nc, y = xmajor ? nc : mc;
  int64_t idx = y * s.w + x;
  const int64_t step_major = xmajor ? sm : sm * s.w, step_minor = xmajor ? sn * s.w : sn;
  for (int64_t i = lo; i <= hi; ++i) {
    if (dash == nullptr || DashOn(*dash, start_style + i)) s.px[idx] = px;
    idx += step_major;
    rem += minor;
    if (rem >= major) {
      rem -= major;
      idx += step_minor;
    }
  }
}

// A pen wider than one pixel paints every pixel whose centre lies closer than half the width
// to the segment (round ends); an even width is centred half a pixel down and right, so that
// a horizontal line of width w covers exactly w rows.
void WideLine(const Surface& s, double x0, double y0, double x1, double y1, uint32_t px,
              int32_t width) {
  const double w = width;
  const double r = w / 2, off = width % 2 == 0 ? 0.5 : 0.0;
  const double ax = x0 + off, ay = y0 + off, bx = x1 + off, by = y1 + off;
  const double len = std::hypot(bx - ax, by - ay);
  const double ux = len > 0 ? (bx - ax) / len : 0, uy = len > 0 ? (by - ay) / len : 0;
  const int64_t top = std::max<int64_t>(0, static_cast<int64_t>(std::floor(std::min(ay, by) - r)));
  const int64_t bottom =
      std::min<int64_t>(s.h - 1, static_cast<int64_t>(std::ceil(std::max(ay, by) + r)));
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (int64_t y = top; y <= bottom; ++y) {
    const double fy = static_cast<double>(y);
    double lo = kInf, hi = -kInf;
    for (auto [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      double d = fy - cy;
      if (d * d < r * r) {
        double half = std::sqrt(r * r - d * d);
        lo = std::min(lo, cx - half);
        hi = std::max(hi, cx + half);
      }
    }
    if (len > 0) {
      // Along the segment: 0 <= (X-ax)*ux + (fy-ay)*uy <= len; across: |-(X-ax)*uy + (fy-ay)*ux| <
      // r.
      double a = -kInf, b = kInf;
      auto clip = [&](double coef, double base, double vmin, double vmax) {
        // vmin <= coef * (X - ax) + base <= vmax
        if (std::fabs(coef) < 1e-12) {
          if (base < vmin || base > vmax) {
            a = kInf;
            b = -kInf;
          }
          return;
        }
        double p = (vmin - base) / coef + ax, q = (vmax - base) / coef + ax;
        if (p > q) std::swap(p, q);
        a = std::max(a, p);
        b = std::min(b, q);
      };
      clip(ux, (fy - ay) * uy, 0, len);
      clip(-uy, (fy - ay) * ux, -r, r);
      if (a < b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
      }
    }
    if (lo < hi) {
      double l = std::max(std::floor(lo) + 1, -1.0), h = std::min(std::ceil(hi) - 1, 1e12);
      Span(s, y, static_cast<int64_t>(l), static_cast<int64_t>(h), px);
    }
  }
}

// One stretch of the pen's path.
inline void PenSegment(const Surface& s, const TPen& pen, int64_t& style_pos, int64_t x0,
                       int64_t y0, int64_t x1, int64_t y1, uint32_t px) {
  if (pen.GetWidth() > 1)
    WideLine(s, static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1),
             static_cast<double>(y1), px, pen.GetWidth());
  else
    ThinLine(s, x0, y0, x1, y1, px, PatternOf(pen.GetStyle()), style_pos);
}

}  // namespace

void TCanvas::LineTo(int32_t X, int32_t Y) {
  Surface s = Acquire();
  if (FPen.GetStyle() != psClear && s.px != nullptr)
    PenSegment(s, FPen, FStylePos, FPenPos.X, FPenPos.Y, X, Y, Resolve(FPen.GetColor()));
  FPenPos = {X, Y};
}

void TCanvas::Polyline(const TPoint* Points, int32_t Count) {
  if (Points == nullptr || Count <= 0) return;
  MoveTo(Points[0].X, Points[0].Y);
  for (int32_t i = 1; i < Count; ++i) LineTo(Points[i].X, Points[i].Y);
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  Surface s = Acquire();
  if (s.px == nullptr) return;
  const int64_t l = std::min(X1, X2), r = std::max(X1, X2);
  const int64_t t = std::min(Y1, Y2), b = std::max(Y1, Y2);
  if (l == r || t == b) return;
  const bool pen = FPen.GetStyle() != psClear;
  if (FBrush.GetStyle() == bsSolid) {
    uint32_t fill = Resolve(FBrush.GetColor());
    if (pen)
      Block(s, l + 1, t + 1, r - 2, b - 2, fill);
    else
      Block(s, l, t, r - 2, b - 2, fill);
  }
  if (!pen) return;
  uint32_t px = Resolve(FPen.GetColor());
  if (FPen.GetWidth() == 1 && PatternOf(FPen.GetStyle()) == nullptr) {
    Span(s, t, l, r - 1, px);
    Span(s, b - 1, l, r - 1, px);
    Block(s, l, t, l, b - 1, px);
    Block(s, r - 1, t, r - 1, b - 1, px);
    return;
  }
  const int64_t pts[5][2] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}, {l, t}};
  FStylePos = 0;
  for (int i = 0; i < 4; ++i)
    PenSegment(s, FPen, FStylePos, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], px);
  if (FPen.GetWidth() == 1 && l == r - 1 && t == b - 1) Plot(s, l, t, px);
}

// The ellipse inscribed in the box's pixels: a pixel belongs to it when its centre lies in the
// ellipse through the box's outer edges. The outline is the figure's pixels that touch a pixel
// outside it along a row or column; the rest is the inside.
void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  Surface s = Acquire();
  if (s.px == nullptr) return;
  const int64_t l = std::min(X1, X2), r = std::max(X1, X2);
  const int64_t t = std::min(Y1, Y2), b = std::max(Y1, Y2);
  if (l == r || t == b) return;
  const bool pen = FPen.GetStyle() != psClear;
  const bool brush = FBrush.GetStyle() == bsSolid;
  const uint32_t pen_px = Resolve(FPen.GetColor()), fill_px = Resolve(FBrush.GetColor());
  const int64_t rr = pen ? r : r - 1, bb = pen ? b : b - 1;  // a clear pen: one pixel smaller
  // Spans are worked out relative to the box, so that a box of a given size gives the same
  // pixels wherever it stands.
  const int64_t bw = rr - l, bh_px = bb - t;
  const double cx = static_cast<double>(bw - 1) / 2, cy = static_cast<double>(bh_px - 1) / 2;
  const double a = static_cast<double>(bw) / 2, bh = static_cast<double>(bh_px) / 2;
  const int64_t y_first = std::max<int64_t>(t, 0), y_last = std::min<int64_t>(bb - 1, s.h - 1);
  const int64_t width = FPen.GetWidth();
  auto span = [&](double ea, double eb, int64_t y, int64_t& lo, int64_t& hi) {
    if (!EllipseSpan(cx, cy, ea, eb, y - t, lo, hi)) return false;
    lo += l;
    hi += l;
    return true;
  };

  if (!pen || width > 1) {
    // Fill, then (for a wide pen) the ring between two ellipses around the path.
    const double inner = pen ? static_cast<double>(width) / 2 : 0;
    const double outer = pen ? static_cast<double>(width - 1) / 2 : 0;
    for (int64_t y = std::max<int64_t>(y_first - (pen ? width : 0), 0);
         y <= std::min<int64_t>(y_last + (pen ? width : 0), s.h - 1); ++y) {
      int64_t il = 0, ih = -1, ol = 0, oh = -1;
      bool in = span(a - inner, bh - inner, y, il, ih);
      bool out = pen && span(a + outer, bh + outer, y, ol, oh);
      if (brush && in) Span(s, y, il, ih, fill_px);
      if (out) {
        if (!in) {
          Span(s, y, ol, oh, pen_px);
        } else {
          Span(s, y, ol, il - 1, pen_px);
          Span(s, y, ih + 1, oh, pen_px);
        }
      }
    }
    return;
  }

  if (y_first > y_last) return;
  // The figure's span of each visible row and of the rows just above and below them; a small
  // box keeps all its rows for the next ellipse of the same size.
  struct Row {
    int64_t lo = 0, hi = -1;
  };
  const int64_t first = std::max(y_first - 1, t), last = std::min(y_last + 1, bb - 1);
  const bool cached = bw <= 4096 && bh_px <= 256;
  if (cached && (FEllipseW != bw || FEllipseH != bh_px)) {
    FEllipseRows.assign(static_cast<size_t>(bh_px), {0, -1});
    for (int64_t y = 0; y < bh_px; ++y) {
      int64_t lo, hi;
      if (EllipseSpan(cx, cy, a, bh, y, lo, hi))
        FEllipseRows[static_cast<size_t>(y)] = {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
    }
    FEllipseW = bw;
    FEllipseH = bh_px;
  }
  Scratch<Row, 16> rows(cached ? 0 : static_cast<size_t>(last - first + 1));
  if (!cached)
    for (int64_t y = first; y <= last; ++y) {
      Row& r = rows[static_cast<size_t>(y - first)];
      if (!span(a, bh, y, r.lo, r.hi)) r = Row{};
    }
  auto row = [&](int64_t y) -> Row {
    if (y < first || y > last) return Row{};
    if (!cached) return rows[static_cast<size_t>(y - first)];
    const auto& [lo, hi] = FEllipseRows[static_cast<size_t>(y - t)];
    return lo > hi ? Row{} : Row{l + lo, l + hi};
  };
  for (int64_t y = y_first; y <= y_last; ++y) {
    const Row r = row(y);
    if (r.lo > r.hi) continue;
    // The inside of this row: away from the row's ends and covered by both neighbour rows.
    const Row up = row(y - 1), down = row(y + 1);
    const int64_t in_lo = std::max({r.lo + 1, up.lo, down.lo});
    const int64_t in_hi = std::min({r.hi - 1, up.hi, down.hi});
    if (up.lo > up.hi || down.lo > down.hi || in_lo > in_hi) {
      Span(s, y, r.lo, r.hi, pen_px);
      continue;
    }
    if (brush) Span(s, y, in_lo, in_hi, fill_px);
    Span(s, y, r.lo, in_lo - 1, pen_px);
    Span(s, y, in_hi + 1, r.hi, pen_px);
  }
}

void TCanvas::Polygon(const TPoint* Points, int32_t Count) {
  Surface s = Acquire();
  if (s.px == nullptr || Points == nullptr || Count < 2) return;
  if (FBrush.GetStyle() == bsSolid) {
    // The edges that cross rows, each as its row range [y0, y1) and the x where it meets a row.
    struct Edge {
      int64_t y0, y1;
      double x, slope;  // x at row y0, and per row
    };
    Scratch<Edge, 16> edges(static_cast<size_t>(Count));
    size_t ne = 0;
    int64_t ymin = INT64_MAX, ymax = INT64_MIN;
    for (int32_t i = 0; i < Count; ++i) {
      const TPoint& p = Points[i];
      const TPoint& q = Points[i + 1 == Count ? 0 : i + 1];
      if (p.Y == q.Y) continue;
      const TPoint& top = p.Y < q.Y ? p : q;
      const TPoint& low = p.Y < q.Y ? q : p;
      const double slope =
          static_cast<double>(int64_t{low.X} - top.X) / static_cast<double>(int64_t{low.Y} - top.Y);
      edges[ne++] = {top.Y, low.Y, static_cast<double>(top.X), slope};
      ymin = std::min<int64_t>(ymin, top.Y);
      ymax = std::max<int64_t>(ymax, low.Y);
    }
    const uint32_t fill = Resolve(FBrush.GetColor());
    Scratch<double, 16> xs(ne);
    for (int64_t y = std::max<int64_t>(ymin, 0); y < std::min<int64_t>(ymax, s.h); ++y) {
      size_t nx = 0;
      for (size_t e = 0; e < ne; ++e) {
        const Edge& ed = edges[e];
        // Each row counts an edge's upper end, not its lower one.
        if (y < ed.y0 || y >= ed.y1) continue;
        const double x = ed.x + static_cast<double>(y - ed.y0) * ed.slope;
        size_t j = nx++;
        for (; j > 0 && xs[j - 1] > x; --j) xs[j] = xs[j - 1];
        xs[j] = x;
      }
      for (size_t i = 0; i + 1 < nx; i += 2) {
        const int64_t xl = CeilInt(xs[i]), xr = CeilInt(xs[i + 1]) - 1;
        if (xl <= xr) Span(s, y, xl, xr, fill);
      }
    }
  }
  if (FPen.GetStyle() != psClear) {
    const uint32_t px = Resolve(FPen.GetColor());
    FStylePos = 0;
    for (int32_t i = 0; i < Count; ++i) {
      const TPoint& p = Points[i];
      const TPoint& q = Points[i + 1 == Count ? 0 : i + 1];
      PenSegment(s, FPen, FStylePos, p.X, p.Y, q.X, q.Y, px);
    }
  }
}

void TCanvas::FillRect(const TRect& R) {
  Surface s = Acquire();
  if (s.px == nullptr || FBrush.GetStyle() != bsSolid) return;
  Block(s, R.Left, R.Top, int64_t{R.Right} - 1, int64_t{R.Bottom} - 1, Resolve(FBrush.GetColor()));
}

TColor TCanvas::GetPixels(int32_t X, int32_t Y) const {
  Surface s = Acquire();
  if (s.px == nullptr || X < 0 || Y < 0 || X >= s.w || Y >= s.h) return 0xFFFFFFFFu;
  return ColorOfPixel(s.px[Y * s.w + X]);
}

void TCanvas::SetPixels(int32_t X, int32_t Y, TColor Color) {
  Surface s = Acquire();
  if (s.px != nullptr) Plot(s, X, Y, Resolve(Color));
}

void TCanvas::SetPixelRows(int32_t Left, int32_t Top, const uint8_t* Rows, int32_t Count,
                           int32_t Bits, TColor Color) {
  Surface s = Acquire();
  if (s.px == nullptr || Rows == nullptr || Bits < 1 || Bits > 8) return;
  const uint32_t px = Resolve(Color);
  const int64_t l = Left;
  const bool inside_x = l >= 0 && l + Bits <= s.w;
  for (int32_t i = 0; i < Count; ++i) {
    const int64_t y = int64_t{Top} + i;
    if (y < 0 || y >= s.h) continue;
    uint32_t* row = s.px + y * s.w;
    const unsigned bits = Rows[i];
    if (inside_x) {
      // Only the set bits, lowest first (the rightmost pixel).
      uint32_t* at = row + l + (Bits - 1);
      for (unsigned b = bits & ((1u << Bits) - 1); b != 0; b &= b - 1)
        at[-std::countr_zero(b)] = px;
      continue;
    }
    for (int32_t j = 0; j < Bits; ++j) {
      const int64_t x = l + j;
      if (((bits >> (Bits - 1 - j)) & 1u) && x >= 0 && x < s.w) row[x] = px;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Text.

int32_t TCanvas::TextWidth(std::string_view Text) { return TextExtent(Text).cx; }
int32_t TCanvas::TextHeight(std::string_view Text) { return TextExtent(Text).cy; }

TSize TCanvas::TextExtent(std::string_view Text) {
  internal::TFontFace& face = internal::AcquireFontFace(FFont);
  int64_t w = 0;
  for (char c : Text) w += face.Glyph(static_cast<uint8_t>(c)).Advance;
  return {static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)), face.Ascent + face.Descent};
}

void TCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
  Surface s = Acquire();
  internal::TFontFace& face = internal::AcquireFontFace(FFont);
  if (s.px == nullptr) return;
  const int64_t width = TextExtent(Text).cx, height = face.Ascent + face.Descent;
  if (FBrush.GetStyle() == bsSolid)
    Block(s, X, Y, X + width - 1, Y + height - 1, Resolve(FBrush.GetColor()));
  const uint32_t color = Resolve(FFont.GetColor());
  const uint32_t cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
  const int64_t baseline = int64_t{Y} + face.Ascent;
  int64_t pen_x = X;
  for (char ch : Text) {
    if (pen_x >= s.w) break;
    const internal::TGlyph& g = face.Glyph(static_cast<uint8_t>(ch));
    const int64_t gx = pen_x + g.Left, gy = baseline - g.Top;
    for (int32_t row = 0; row < g.Rows; ++row) {
      const int64_t y = gy + row;
      if (y < 0 || y >= s.h) continue;
      uint32_t* dst = s.px + y * s.w;
      const uint8_t* cov = g.Coverage.data() + static_cast<size_t>(row) * g.Width;
      for (int32_t col = 0; col < g.Width; ++col) {
        const int64_t x = gx + col;
        const uint32_t a = cov[col];
        if (a == 0 || x < 0 || x >= s.w) continue;
        uint32_t d = dst[x];
        auto mix = [a](uint32_t src, uint32_t old) {
          return (src * a + old * (255 - a) + 127) / 255;
        };
        dst[x] =
            (mix(cr, (d >> 16) & 0xFF) << 16) | (mix(cg, (d >> 8) & 0xFF) << 8) | mix(cb, d & 0xFF);
      }
    }
    pen_x += g.Advance;
  }
  if (FFont.GetStyle() & FontStyleBit(fsUnderline))
    Block(s, X, baseline + face.UnderlineOffset, X + width - 1,
          baseline + face.UnderlineOffset + face.UnderlineThickness - 1, color);
  if (FFont.GetStyle() & FontStyleBit(fsStrikeOut)) {
    const int64_t sy = baseline - face.Ascent / 3;
    Block(s, X, sy, X + width - 1, sy + face.UnderlineThickness - 1, color);
  }
}

// ---------------------------------------------------------------------------------------------
// Bitmaps.

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Graphic) {
  StretchDraw(
      Rect(X, Y, static_cast<int32_t>(std::min<int64_t>(int64_t{X} + Graphic.Width(), INT32_MAX)),
           static_cast<int32_t>(std::min<int64_t>(int64_t{Y} + Graphic.Height(), INT32_MAX))),
      Graphic);
}

void TCanvas::StretchDraw(const TRect& R, const TBitmap& Graphic) {
  Surface s = Acquire();
  const int64_t dw = int64_t{R.Right} - R.Left, dh = int64_t{R.Bottom} - R.Top;
  if (s.px == nullptr || dw <= 0 || dh <= 0 || Graphic.Width() <= 0 || Graphic.Height() <= 0)
    return;
  const int64_t sw = Graphic.Width(), sh = Graphic.Height();
  const int64_t y0 = std::max<int64_t>(R.Top, 0), y1 = std::min<int64_t>(R.Bottom, s.h);
  const int64_t x0 = std::max<int64_t>(R.Left, 0), x1 = std::min<int64_t>(R.Right, s.w);
  for (int64_t y = y0; y < y1; ++y) {
    const uint32_t* src = Graphic.ScanLine(static_cast<int32_t>((y - R.Top) * sh / dh));
    uint32_t* dst = s.px + y * s.w;
    if (dw == sw) {
      std::copy(src + (x0 - R.Left), src + (x1 - R.Left), dst + x0);
    } else {
      for (int64_t x = x0; x < x1; ++x) dst[x] = src[(x - R.Left) * sw / dw];
    }
  }
}

}  // namespace vek::platform
