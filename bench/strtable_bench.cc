// TStringArray beside the standard library:
//  - Sort of 1,000,000 random 8-letter mixed-case texts beside std::sort of the same texts in
//    a std::vector<std::string> with a case-insensitive comparison;
//  - the heap memory of a table of 1,000 rows × 1,000 columns of 8-letter cells beside a
//    std::vector<std::vector<std::string>> of the same (glibc's mallinfo2 before and after);
//  - SaveAsXMLFile and LoadFromXMLFile of that table beside writing and reading the same bytes
//    with stdio (bytes counted are those of the file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "vek/dstruct/strtable.h"

namespace {

using Dstruct::TStringArray;

// Values 0 to 25 give 'a' to 'z' and 26 to 51 give 'A' to 'Z'; 27, for example, becomes 'B'. Equal
// generator states give equal words, which the benchmarks rely on to build the same data twice.
std::string RandomWord(std::mt19937& rng) {
  std::string s(8, ' ');
  for (char& c : s) {
    const uint32_t v = rng() % 52;
    c = static_cast<char>(v < 26 ? 'a' + v : 'A' + (v - 26));
  }
  return s;
}

// Made once and shared, so both sorts start from the same million words in the same order.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = [] {
    std::mt19937 rng(42);
    std::vector<std::string> w(1000000);
    for (auto& s : w) s = RandomWord(rng);
    return w;
  }();
  return words;
}

// Folds only ASCII letters: 'B' (66) becomes 'b' (98). Words that differ in case alone compare as
// equal, with false returned both ways round, as std::sort requires of its comparison. Bytes are
// taken as unsigned, so those above 127 sort after the letters.
bool LessFolded(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return x < y;
  }
  // All shared characters match here, so the shorter text comes first and equal texts give false.
  return a.size() < b.size();
}

void BM_TStringArraySort(benchmark::State& state) {
  const auto& words = Words();
  // The first argument is the number of the last column, so 0 makes a table of one column.
  TStringArray t(0, static_cast<int32_t>(words.size()), 1024);
  // Rows are numbered from 1 and the vector from 0, hence the + 1.
  for (size_t i = 0; i < words.size(); ++i) t.SetString(0, static_cast<int32_t>(i) + 1, words[i]);
  for (auto _ : state) {
    state.PauseTiming();
    // Brings back the unsorted order with the clock stopped; otherwise every pass after the first
    // would sort rows already in order.
    t.UnSort();
    state.ResumeTiming();
    t.Sort(0, true);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}

void BM_StdSortFolded(benchmark::State& state) {
  const auto& words = Words();
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh copy for each pass, made off the clock, because std::sort reorders the vector in
    // place.
    std::vector<std::string> v = words;
    state.ResumeTiming();
    std::sort(v.begin(), v.end(), LessFolded);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}

constexpr int32_t kRows = 1000;
// Columns are numbered from 0, so this last number means 1,000 columns, while rows run from 1 to
// kRows.
constexpr int32_t kLastCol = 999;

// Adds the bytes in use in the ordinary heap to those in separately mapped blocks, since glibc may
// serve large requests by mapping and these are missing from the first figure. Without glibc the
// result is 0, and the heap counters then show 0.
size_t HeapInUse() {
#if defined(__GLIBC__)
  struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
#else
  return 0;
#endif
}

// Fills column by column from a fixed seed. BM_VectorOfStringsMemory uses the same seed and order,
// so both hold the same words in the same cells; a change to one must be made in the other.
std::unique_ptr<TStringArray> BigTable() {
  std::mt19937 rng(7);
  auto t = std::make_unique<TStringArray>(kLastCol, kRows, 1000);
  for (int32_t c = 0; c <= kLastCol; ++c) {
    for (int32_t r = 1; r <= kRows; ++r) t->SetString(c, r, RandomWord(rng));
  }
  return t;
}

void BM_TStringArrayMemory(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto t = BigTable();
    // Measured while the table is still alive, so the difference is what it holds and not what
    // building it used for a time.
    bytes = static_cast<double>(HeapInUse() - before);
    benchmark::DoNotOptimize(t.get());
  }
  state.counters["heap_MiB"] = bytes / (1 << 20);
}

void BM_VectorOfStringsMemory(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    std::mt19937 rng(7);
    const size_t before = HeapInUse();
    // Every column gets its full number of rows at once, so no spare capacity from growing vectors
    // enters the figure.
    std::vector<std::vector<std::string>> grid(kLastCol + 1, std::vector<std::string>(kRows));
    for (auto& column : grid) {
      for (auto& cell : column) cell = RandomWord(rng);
    }
    bytes = static_cast<double>(HeapInUse() - before);
    benchmark::DoNotOptimize(grid.data());
  }
  state.counters["heap_MiB"] = bytes / (1 << 20);
}

// An unset or empty TMPDIR falls back to /tmp. The names passed in are fixed, so two runs at once
// in the same directory would use the same files.
std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

// Built on first use and kept to the end of the program; the save, load and stdio benchmarks all
// take their data from it.
const TStringArray& SharedBigTable() {
  static const std::unique_ptr<TStringArray> t = BigTable();
  return *t;
}

// Finds the size by seeking to the end; a file that cannot be opened counts as 0 bytes.
int64_t FileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long n = std::ftell(f);
  std::fclose(f);
  return n;
}

void BM_SaveAsXMLFile(benchmark::State& state) {
  const TStringArray& t = SharedBigTable();
  const std::string path = TempPath("strtable_bench_save.xml");
  for (auto _ : state) t.SaveAsXMLFile(path, "bench");
  // The size has to be read before the file is removed on the next line.
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  std::remove(path.c_str());
}

void BM_LoadFromXMLFile(benchmark::State& state) {
  const std::string path = TempPath("strtable_bench_load.xml");
  // Written once outside the loop, so only reading is timed below.
  SharedBigTable().SaveAsXMLFile(path, "bench");
  TStringArray t(1, 1, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    // Empties the table off the clock, so each load starts from the same state and does not pay
    // for dropping the previous contents.
    t.Clear();
    state.ResumeTiming();
    if (!t.LoadFromXMLFile(path, "bench")) state.SkipWithError("block not read");
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  std::remove(path.c_str());
}

// The peer of both: the same bytes written with fwrite and read back with fread.
void BM_StdioWrite(benchmark::State& state) {
  // The text is built before the loop, leaving only the file work in the timed part.
  const std::string bytes = SharedBigTable().XMLBlock(true, "bench");
  const std::string path = TempPath("strtable_bench_stdio.xml");
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  std::remove(path.c_str());
}

void BM_StdioRead(benchmark::State& state) {
  const std::string bytes = SharedBigTable().XMLBlock(true, "bench");
  const std::string path = TempPath("strtable_bench_stdio.xml");
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  // Sized in advance, so fread fills existing memory and no allocation is timed.
  std::string back(bytes.size(), '\0');
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  std::remove(path.c_str());
}

BENCHMARK(BM_TStringArraySort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortFolded)->Unit(benchmark::kMillisecond);
// The result is the heap_MiB counter and not the time, so one build is enough.
BENCHMARK(BM_TStringArrayMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VectorOfStringsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveAsXMLFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromXMLFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
