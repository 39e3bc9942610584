// The stream routines beside their peers on a 256 MiB text of 80-byte lines, written to a
// temporary file at start-up and removed at the end:
//   CountLinesInStream over a TFileStream   beside  wc -l on the same file;
//   ReadLnStream (mode 0) over a TFileStream beside  std::getline on an std::ifstream;
//   StreamAsString of a TMemoryStream        beside  memcpy of the same bytes.
// Throughput (bytes per second) is the figure to compare; ours/peer is the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "vek/platform/filestream.h"
#include "vek/streams/primitives.h"

namespace {

// The 64-bit type keeps the later byte sums out of int range. This is a lower bound for the text
// file, not its exact size, because WriteTextFile writes whole blocks until it is reached.
constexpr int64_t kBig = int64_t{256} << 20;
constexpr int kLineLength = 80;  // 79 characters and the LF

// main fills in this name before any benchmark runs; the writer's size query, the benchmarks and
// the final removal all read it from here.
std::string& TextFileName() {
  static std::string name;
  return name;
}

// The fixed seed makes every run write the same text, so figures from different runs compare.
void WriteTextFile(const std::string& name) {
  std::mt19937 gen(3);
  const char words[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789,.;";
  std::string block;
  block.reserve(1 << 20);
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  // A block holds 13,107 lines, or 1,048,560 bytes, which is 16 short of 1 MiB. It therefore takes
  // 257 blocks to reach kBig, and the file ends at 269,479,920 bytes and 3,368,499 lines.
  for (int64_t written = 0; written < kBig;) {
    block.clear();
    // The test looks one line ahead, so a line is never split between blocks and the block stays
    // within its reserved capacity.
    while (block.size() + kLineLength <= (1 << 20)) {
      // The -1 leaves out the literal's terminating NUL, which would otherwise turn up in the
      // text.
      for (int i = 0; i < kLineLength - 1; ++i) block += words[gen() % (sizeof words - 1)];
      block += '\n';
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += static_cast<int64_t>(block.size());
  }
  if (!out) throw std::runtime_error("cannot write " + name);
}

// Throughput is worked out from the size on disk, since the file is somewhat longer than kBig.
int64_t FileSize() { return static_cast<int64_t>(std::filesystem::file_size(TextFileName())); }

void BM_CountLinesInStream_FileStream(benchmark::State& state) {
  int32_t lines = 0;
  for (auto _ : state) {
    // Opening inside the loop starts each pass at the first byte; the cost of opening is part of
    // the time, as it is for the peers.
    vek::platform::TFileStream in(TextFileName(), vek::platform::fmOpenRead);
    lines = Streams::CountLinesInStream(in);
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = lines;
  state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(BM_CountLinesInStream_FileStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_peer_wc_l(benchmark::State& state) {
  long lines = 0;
  // Redirecting the input makes wc print the number alone, without a file name. The quotes keep a
  // path with blanks in one piece.
  std::string command = "wc -l < '" + TextFileName() + "'";
  for (auto _ : state) {
    // Each iteration starts a shell and wc, so their start-up is timed too. It weighs little
    // against a file of this size.
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr || std::fscanf(p, "%ld", &lines) != 1) state.SkipWithError("wc failed");
    if (p != nullptr) pclose(p);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(state.iterations() * FileSize());
}
// The counting happens in a child process, whose work this process's CPU time does not show.
// Wall-clock time is used here and for the other file benchmarks so that the rates stay
// comparable.
BENCHMARK(BM_peer_wc_l)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadLnStream_FileStream(benchmark::State& state) {
  int64_t lines = 0;
  for (auto _ : state) {
    vek::platform::TFileStream in(TextFileName(), vek::platform::fmOpenRead);
    bool end = false;
    // Reset for each pass, so the counter reports the lines of one pass and not the sum over the
    // iterations.
    lines = 0;
    size_t bytes = 0;
    // The end flag is known only after a read, so each call counts as one line, including the one
    // that sets the flag.
    while (!end) {
      std::string line = Streams::ReadLnStream(in, end, 0);
      bytes += line.size();
      ++lines;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(BM_ReadLnStream_FileStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_peer_getline_ifstream(benchmark::State& state) {
  int64_t lines = 0;
  for (auto _ : state) {
    std::ifstream in(TextFileName(), std::ios::binary);
    // Declared outside the inner loop, so getline reuses its buffer from line to line, while the
    // loop over ReadLnStream receives a new string from each call.
    std::string line;
    lines = 0;
    size_t bytes = 0;
    while (std::getline(in, line)) {
      bytes += line.size();
      ++lines;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(state.iterations() * FileSize());
}
BENCHMARK(BM_peer_getline_ifstream)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loaded on the first call and then shared by both in-memory benchmarks, which call this ahead of
// their timed loops. The text file must exist by then. The object is deliberately left to live
// until the process ends.
vek::platform::TMemoryStream& BigMemoryStream() {
  static vek::platform::TMemoryStream* m = [] {
    auto* s = new vek::platform::TMemoryStream;
    s->LoadFromFile(TextFileName());
    return s;
  }();
  return *m;
}

void BM_StreamAsString_MemoryStream(benchmark::State& state) {
  auto& m = BigMemoryStream();
  for (auto _ : state) {
    std::string s = Streams::StreamAsString(m);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(state.iterations() * m.GetSize());
}
BENCHMARK(BM_StreamAsString_MemoryStream)->Unit(benchmark::kMillisecond);

void BM_peer_memcpy(benchmark::State& state) {
  auto& m = BigMemoryStream();
  std::vector<uint8_t> target(static_cast<size_t>(m.GetSize()), 1);  // touched beforehand
  for (auto _ : state) {
    std::memcpy(target.data(), m.Memory(), target.size());
    benchmark::DoNotOptimize(target.data());
    // Makes the compiler treat the copied bytes as observed, so it cannot drop or merge the
    // repeated copies.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * m.GetSize());
}
BENCHMARK(BM_peer_memcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Leaving here comes before the file is written, so there is nothing to remove.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The random number in the name keeps runs going on at the same time from sharing a file.
  std::random_device rd;
  TextFileName() = (std::filesystem::temp_directory_path() /
                    ("vekbench-streams-" + std::to_string(rd()) + ".txt"))
                       .string();
  // Has to precede the benchmarks, which open the file by name and ask for its size.
  WriteTextFile(TextFileName());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(TextFileName());
  return 0;
}
