// A program of one "find" for an absent text over a 256 MiB TFileStream, beside `grep -c` for
// the same fixed text on the same file. The file (lines of words) is made in /tmp for the run
// and deleted afterwards.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "vek/platform/filestream.h"
#include "vek/platform/stream.h"
#include "vek/platform/stringlist.h"
#include "vek/streams/extract.h"

namespace {

constexpr int64_t kFileSize = int64_t{256} << 20;
constexpr const char* kText = "needle-absent";

// Words of English-like text, so that the text's first and last letters are common.
class BigFile {
 public:
  BigFile() : path_("/tmp/vek_extract_bench_" + std::to_string(std::random_device{}()) + ".txt") {
    static const char* const kWords[] = {
        "the", "needle",  "of", "absent", "and", "stream", "lines", "a",    "text",   "in",
        "to",  "extract", "it", "is",     "not", "here",   "then",  "sent", "Needles"};
    std::mt19937 rng(7);
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (f == nullptr) std::abort();
    std::string line;
    int64_t written = 0;
    while (written < kFileSize) {
      line.clear();
      for (int w = 0; w < 12; ++w) {
        line += kWords[rng() % (sizeof kWords / sizeof *kWords)];
        line += w == 11 ? '\n' : ' ';
      }
      std::fwrite(line.data(), 1, line.size(), f);
      written += static_cast<int64_t>(line.size());
    }
    std::fclose(f);
    size_ = written;
  }
  ~BigFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }
  int64_t size() const { return size_; }

 private:
  std::string path_;
  int64_t size_ = 0;
};

const BigFile& File() {
  static const BigFile file;
  return file;
}

void BM_ExtractFindAbsent(benchmark::State& state) {
  const BigFile& file = File();
  const vek::platform::TStringList program = {std::string("find ") + kText};
  for (auto _ : state) {
    vek::platform::TFileStream in(file.path(), vek::platform::fmOpenRead);
    vek::platform::TMemoryStream out;
    Streams::ExtractFromStream(in, out, program);
    benchmark::DoNotOptimize(in.GetPosition());
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_GrepCountAbsent(benchmark::State& state) {
  const BigFile& file = File();
  const std::string command =
      std::string("LC_ALL=C grep -c -F '") + kText + "' '" + file.path() + "' > /dev/null";
  for (auto _ : state) {
    const int rc = std::system(command.c_str());
    if (rc == -1) state.SkipWithError("grep did not run");
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

BENCHMARK(BM_ExtractFindAbsent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrepCountAbsent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
