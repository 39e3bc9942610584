// ReplaceStringInString beside absl::StrReplaceAll: a 1 MiB text with 10,000 occurrences.
#include <benchmark/benchmark.h>

#include <absl/strings/str_replace.h>

#include <random>
#include <string>

#include "vek/stringl/basic.h"

namespace {

// 1 MiB of lower-case letters with "needle" planted 10,000 times at random places.
const std::string& Text() {
  // Built once from a fixed seed, so the three benchmarks search identical text.
  static const std::string text = [] {
    std::mt19937 rng(1);
    std::string s(1 << 20, ' ');
    for (char& c : s) c = static_cast<char>('a' + rng() % 20);
    // Six letters replace six, so the length stays at 1 MiB, and the modulus keeps the whole word
    // inside the string. A word may land on an earlier one and overwrite part of it.
    for (int i = 0; i < 10000; ++i) s.replace(rng() % (s.size() - 6), 6, "needle");
    return s;
  }();
  return text;
}

void BM_ReplaceStringInString(benchmark::State& state) {
  // Fetched ahead of the loop so that building the text is not timed.
  const std::string& t = Text();
  for (auto _ : state)
    benchmark::DoNotOptimize(Stringl::ReplaceStringInString(t, "needle", "pin", false));
  // The rate counts input bytes; the result is shorter, since each match shrinks from six letters
  // to three.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}

void BM_ReplaceStringInStringIgnoreCase(benchmark::State& state) {
  // The pattern is upper case and the text lower case, so matches arise only through case folding.
  const std::string& t = Text();
  for (auto _ : state)
    benchmark::DoNotOptimize(Stringl::ReplaceStringInString(t, "NEEDLE", "pin", true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}

void BM_AbslStrReplaceAll(benchmark::State& state) {
  const std::string& t = Text();
  for (auto _ : state) benchmark::DoNotOptimize(absl::StrReplaceAll(t, {{"needle", "pin"}}));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}

BENCHMARK(BM_ReplaceStringInString);
BENCHMARK(BM_ReplaceStringInStringIgnoreCase);
BENCHMARK(BM_AbslStrReplaceAll);

}  // namespace

BENCHMARK_MAIN();
