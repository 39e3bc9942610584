// strff and FormatData beside snprintf with the matching format, on the same values.
// Peer: the C library's snprintf into a stack buffer (no string built), "%*.*Lf" / "%.*LE" on
// long double for strff, "%*.*f" / "%.*E" on double for FormatData.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "vek/stringl/format.h"

namespace {

constexpr size_t kValues = 4096;

// Values of mixed magnitude in [-range, range] with about `digits` significant decimal digits
// beyond the point (the typical table cell).
std::vector<long double> Values(double lo_exp, double hi_exp) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> e(lo_exp, hi_exp);
  std::vector<long double> v(kValues);
  for (auto& x : v) {
    x = std::pow(10.0L, static_cast<long double>(e(rng))) * ((rng() & 1) ? -1 : 1);
  }
  return v;
}

const std::vector<long double>& FixedValues() {  // 0.001 .. 99999
  static const std::vector<long double> v = Values(-3, 5);
  return v;
}
const std::vector<long double>& WideValues() {  // 1e-30 .. 1e30
  static const std::vector<long double> v = Values(-30, 30);
  return v;
}

void Ours_strff_Fixed(benchmark::State& state) {
  const auto& v = FixedValues();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Stringl::strff(v[i++ % kValues], 12, 4));
  }
  state.SetItemsProcessed(state.iterations());
}
void Peer_snprintf_Lf(benchmark::State& state) {
  const auto& v = FixedValues();
  size_t i = 0;
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%*.*Lf", 12, 4, v[i++ % kValues]));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void Ours_strff_Scientific(benchmark::State& state) {
  const auto& v = WideValues();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Stringl::strff(v[i++ % kValues], 12, -2));
  }
  state.SetItemsProcessed(state.iterations());
}
void Peer_snprintf_LE(benchmark::State& state) {
  const auto& v = WideValues();
  size_t i = 0;
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.*LE", 5, v[i++ % kValues]));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void Ours_FormatData_Fixed(benchmark::State& state) {
  const auto& v = FixedValues();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Stringl::FormatData(static_cast<double>(v[i++ % kValues]), 10, 2));
  }
  state.SetItemsProcessed(state.iterations());
}
void Peer_snprintf_f(benchmark::State& state) {
  const auto& v = FixedValues();
  size_t i = 0;
  char buf[64];
  for (auto _ : state) {
    double x = static_cast<double>(v[i++ % kValues]);
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%*.*f", 10, 2, x));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void Ours_FormatData_Scientific(benchmark::State& state) {
  const auto& v = WideValues();
  size_t i = 0;
  for (auto _ : state) {  // 2 decimals: most of these values fall outside the fixed range
    benchmark::DoNotOptimize(Stringl::FormatData(static_cast<double>(v[i++ % kValues]), 10, 2));
  }
  state.SetItemsProcessed(state.iterations());
}
void Peer_snprintf_E(benchmark::State& state) {
  const auto& v = WideValues();
  size_t i = 0;
  char buf[64];
  for (auto _ : state) {
    double x = static_cast<double>(v[i++ % kValues]);
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.*E", 9, x));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Ours_strff_Fixed);
BENCHMARK(Peer_snprintf_Lf);
BENCHMARK(Ours_strff_Scientific);
BENCHMARK(Peer_snprintf_LE);
BENCHMARK(Ours_FormatData_Fixed);
BENCHMARK(Peer_snprintf_f);
BENCHMARK(Ours_FormatData_Scientific);
BENCHMARK(Peer_snprintf_E);

}  // namespace

BENCHMARK_MAIN();
