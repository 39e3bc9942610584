// Marks drawn through the canvas beside a plain loop that sets the same pixels directly.
//
// Each run draws every geometric mark (codes 0 … 47) 100,000 times at points spread over a
// 1024 x 1024 bitmap. The peer knows each mark's pixels beforehand (taken from one drawing of
// it) and only stores them: the difference is what the canvas spends on clipping, colour
// resolution and rasterising.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "vek/platform/bitmap.h"
#include "vek/platform/canvas.h"
#include "vek/vekbase/marks.h"

namespace {

using namespace vek::platform;

constexpr int kSide = 1024, kPerMark = 100000, kMargin = 12;

const std::vector<std::pair<int32_t, int32_t>>& Points() {
  static const std::vector<std::pair<int32_t, int32_t>> points = [] {
    std::vector<std::pair<int32_t, int32_t>> p;
    uint32_t s = 12345;
    for (int i = 0; i < kPerMark; ++i) {
      s = s * 134775813u + 1;
      int32_t x = kMargin + static_cast<int32_t>((s >> 8) % (kSide - 2 * kMargin));
      s = s * 134775813u + 1;
      int32_t y = kMargin + static_cast<int32_t>((s >> 8) % (kSide - 2 * kMargin));
      p.push_back({x, y});
    }
    return p;
  }();
  return points;
}

// The offsets each mark paints, from one drawing on a blank bitmap.
const std::vector<std::vector<int32_t>>& Offsets() {
  static const std::vector<std::vector<int32_t>> offsets = [] {
    std::vector<std::vector<int32_t>> all;
    for (int code = 0; code < Vekbase::kMarkCount; ++code) {
      TBitmap b(32, 32);
      b.Canvas()->Pen().SetColor(clNavy);
      Vekbase::DrawMarkOnCanvas(*b.Canvas(), static_cast<uint8_t>(code), 16, 16);
      std::vector<int32_t> o;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if (b.ScanLine(y)[x] != PixelOf(clWhite)) o.push_back((y - 16) * kSide + (x - 16));
      all.push_back(std::move(o));
    }
    return all;
  }();
  return offsets;
}

void Report(benchmark::State& state, int64_t marks) {
  state.counters["marks/s"] =
      benchmark::Counter(static_cast<double>(marks), benchmark::Counter::kIsRate);
}

void BM_Canvas(benchmark::State& state) {
  TBitmap bmp(kSide, kSide);
  TCanvas& c = *bmp.Canvas();
  c.Pen().SetColor(clNavy);
  const auto& points = Points();
  const int first = state.range(0), last = state.range(1);
  int64_t marks = 0;
  for (auto _ : state) {
    for (int code = first; code <= last; ++code)
      for (auto [x, y] : points) Vekbase::DrawMarkOnCanvas(c, static_cast<uint8_t>(code), x, y);
    marks += int64_t{last - first + 1} * kPerMark;
    benchmark::DoNotOptimize(bmp.ScanLine(0));
  }
  Report(state, marks);
}

void BM_PlainLoop(benchmark::State& state) {
  std::vector<uint32_t> buf(size_t{kSide} * kSide, PixelOf(clWhite));
  const auto& points = Points();
  const auto& offsets = Offsets();
  const uint32_t px = PixelOf(clNavy);
  const int first = state.range(0), last = state.range(1);
  int64_t marks = 0;
  for (auto _ : state) {
    for (int code = first; code <= last; ++code)
      for (auto [x, y] : points) {
        uint32_t* at = buf.data() + static_cast<size_t>(y) * kSide + x;
        for (int32_t o : offsets[code]) at[o] = px;
      }
    marks += int64_t{last - first + 1} * kPerMark;
    benchmark::DoNotOptimize(buf.data());
  }
  Report(state, marks);
}

// All 48 marks, then groups: the pattern marks, line marks, squares, polygons, circles.
void Ranges(benchmark::internal::Benchmark* b) {
  b->Args({0, 47})->Args({1, 6})->Args({10, 12})->Args({7, 9})->Args({29, 36})->Args({16, 17});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Canvas)->Apply(Ranges);
BENCHMARK(BM_PlainLoop)->Apply(Ranges);

}  // namespace

BENCHMARK_MAIN();
