// File copying and tree operations beside the coreutils and findutils commands that do the
// same job, each run as a whole command: FileCopyFeedBk of a 1 GiB file beside `cp`,
// CopyFileTree of 20,000 files of 4 KiB in 200 directories beside `cp -r`, DelDirTree of such
// a tree beside `rm -rf`, ScanFilesToStrList (recursive) beside `find -type f`. Everything is
// made under the temporary directory and removed afterwards; the page cache is warm (every
// input is read once before it is measured).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "vek/filesys/filecopy.h"
#include "vek/platform/stringlist.h"

namespace {

namespace fs = std::filesystem;

// The directory is created on the first call and the same path is returned afterwards. The random
// suffix keeps concurrent runs apart, and main removes the whole directory at the end.
const std::string& Root() {
  static const std::string root = [] {
    fs::path p =
        fs::temp_directory_path() / ("vekbench-filesys-" + std::to_string(std::random_device()()));
    fs::create_directories(p);
    return p.string();
  }();
  return root;
}

// A failing command is only reported on stderr; the benchmark goes on and its figure still counts.
// The measured time of a peer includes starting the shell and the command.
void Run(const std::string& cmd) {
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", cmd.c_str());
}

// Single quotes keep the shell from splitting or expanding the path, provided the path itself
// contains no single quote.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Writes 1024 blocks of 1 MiB, refilled with fresh pseudo-random bytes each time, which makes
// exactly 1 GiB. Callers fetch it before their timed loop, so the building is not measured.
const std::string& BigFile() {
  static const std::string name = [] {
    std::string n = Root() + "/big.bin";
    std::ofstream out(n, std::ios::binary);
    std::string block(1 << 20, '\0');
    std::mt19937 g(1);
    for (int i = 0; i < 1024; ++i) {
      for (char& c : block) c = static_cast<char>(g());
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    // Closing flushes the buffered tail, so that cat reads the complete file.
    out.close();
    Run("cat " + Quote(n) + " > /dev/null");
    return n;
  }();
  return name;
}

// Sub-directories are grouped twenty to a parent: i = 45 gives dir2/sub45. That makes 10 parents,
// 200 sub-directories and 200 * 100 = 20,000 files, the count the benchmarks below rely on.
const std::string& Tree() {
  static const std::string dir = [] {
    std::string d = Root() + "/tree";
    std::string block(4096, 'x');
    for (int i = 0; i < 200; ++i) {
      std::string sub = d + "/dir" + std::to_string(i / 20) + "/sub" + std::to_string(i);
      fs::create_directories(sub);
      for (int j = 0; j < 100; ++j) {
        // The temporary stream is destroyed at the end of this statement, which closes each file
        // before the next is opened.
        std::ofstream(sub + "/file" + std::to_string(j) + ".dat", std::ios::binary)
            .write(block.data(), static_cast<std::streamsize>(block.size()));
      }
    }
    // The shell splits the output of find into arguments at white space, so the path of the root
    // must contain none.
    Run("cat $(find " + Quote(d) + " -type f) > /dev/null");
    return d;
  }();
  return dir;
}

void Ours_FileCopyFeedBk_1GiB(benchmark::State& state) {
  const std::string& src = BigFile();
  std::string dst = Root() + "/copy-ours.bin";
  int64_t calls = 0;
  for (auto _ : state) {
    int32_t r = Filesys::FileCopyFeedBk(src, dst, false, [&](int32_t, int32_t) { ++calls; });
    if (r != 0) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(state.iterations() * (int64_t{1} << 30));
  // The callback counts over all iterations; dividing gives the calls for one copy.
  state.counters["feedback_calls"] = static_cast<double>(calls / state.iterations());
  fs::remove(dst);
}
void Peer_cp_1GiB(benchmark::State& state) {
  const std::string& src = BigFile();
  std::string dst = Root() + "/copy-cp.bin";
  for (auto _ : state) Run("cp " + Quote(src) + " " + Quote(dst));
  state.SetBytesProcessed(state.iterations() * (int64_t{1} << 30));
  fs::remove(dst);
}

void Ours_CopyFileTree(benchmark::State& state) {
  const std::string& src = Tree();
  std::string dst = Root() + "/tree-ours";
  for (auto _ : state) {
    Filesys::CopyFileTree(src, dst, false);
    state.PauseTiming();
    fs::remove_all(dst);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
void Peer_cp_r(benchmark::State& state) {
  const std::string& src = Tree();
  std::string dst = Root() + "/tree-cp";
  for (auto _ : state) {
    Run("cp -r " + Quote(src) + " " + Quote(dst));
    // The copy must be gone before the next round, because cp -r into an existing directory would
    // put the tree inside it, as tree-cp/tree. The removal is kept out of the timing.
    state.PauseTiming();
    fs::remove_all(dst);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}

void Ours_DelDirTree(benchmark::State& state) {
  const std::string& src = Tree();
  std::string victim = Root() + "/victim-ours";
  for (auto _ : state) {
    // Each deletion uses up its tree, so a fresh copy is made with the clock stopped.
    state.PauseTiming();
    Run("cp -r " + Quote(src) + " " + Quote(victim));
    state.ResumeTiming();
    // An empty result counts as success.
    if (!Filesys::DelDirTree(victim).empty()) state.SkipWithError("deletion stopped");
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
void Peer_rm_rf(benchmark::State& state) {
  const std::string& src = Tree();
  std::string victim = Root() + "/victim-rm";
  for (auto _ : state) {
    state.PauseTiming();
    Run("cp -r " + Quote(src) + " " + Quote(victim));
    state.ResumeTiming();
    Run("rm -rf " + Quote(victim));
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}

void Ours_ScanFilesToStrList(benchmark::State& state) {
  const std::string& src = Tree();
  vek::platform::TStringList list;
  for (auto _ : state) {
    Filesys::ScanFilesToStrList(src + "/*", true, &list);
    // The list is reused, so this holds in every round only if the scan replaces the earlier
    // entries and leaves out directories.
    if (list.Count() != 20000) state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
void Peer_find_type_f(benchmark::State& state) {
  const std::string& src = Tree();
  for (auto _ : state) Run("find " + Quote(src) + " -type f > /dev/null");
  state.SetItemsProcessed(state.iterations() * 20000);
}

// Real time is needed because the peers work in child processes, whose CPU time is not charged to
// this one.
BENCHMARK(Ours_FileCopyFeedBk_1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Peer_cp_1GiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Ours_CopyFileTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Peer_cp_r)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Ours_DelDirTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Peer_rm_rf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Ours_ScanFilesToStrList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(Peer_find_type_f)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

// A main of its own, instead of BENCHMARK_MAIN, leaves room to clean up after the last benchmark.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // With the error code, a failed removal does not throw.
  fs::remove_all(Root(), ec);
  return 0;
}
