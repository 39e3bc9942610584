// TGrep beside RE2 and std::regex on a 64 MiB text of words, numbers and line breaks:
//   literal  a missing word ("needle"), one search over the whole text;
//   set      "[0-9]+$" and "[0-9]+q", which every run of digits starts but none finishes
//            (a peer may answer the first by reading from the end);
//   dotstar  "h.*o" (the shortest span), every match in the text counted;
//   repeats  "a*a*a*a*a*b" on 100,000 'a's, the case a plain backtracker cannot finish.
// The peers get the equivalent patterns ("(?s)h.*?o", "h[\s\S]*?o" for the lazy span).
// Whole-command figure (not here): `vektool replace ab X` beside `sed 's/ab/X/g'`.
#include <benchmark/benchmark.h>
#include <re2/re2.h>

#include <random>
#include <regex>
#include <string>
#include <string_view>

#include "vek/stringl/grep.h"

namespace {

const std::string& Text() {
  static const std::string text = [] {
    static const char* const kWords[] = {
        "the",   "of",   "and",  "to",   "in",     "is",    "that",    "for",     "it",
        "as",    "with", "was",  "on",   "be",     "at",    "by",      "this",    "had",
        "not",   "are",  "but",  "from", "or",     "have",  "an",      "they",    "which",
        "one",   "you",  "were", "her",  "all",    "she",   "there",   "would",   "their",
        "we",    "him",  "been", "has",  "when",   "who",   "will",    "more",    "no",
        "if",    "out",  "so",   "said", "what",   "up",    "its",     "about",   "into",
        "than",  "them", "can",  "only", "other",  "new",   "some",    "could",   "time",
        "these", "two",  "may",  "then", "do",     "first", "any",     "my",      "now",
        "such",  "like", "our",  "over", "man",    "me",    "even",    "most",    "made",
        "after", "also", "did",  "many", "before", "must",  "through", "back",    "years",
        "where", "much", "your", "way",  "well",   "down",  "should",  "because", "each"};
    std::mt19937 rng(7);
    std::string s;
    s.reserve((64u << 20) + 64);
    size_t line = 0;
    while (s.size() < (64u << 20)) {
      if (rng() % 16 == 0) {
        s += std::to_string(rng() % 100000);
      } else {
        s += kWords[rng() % std::size(kWords)];
      }
      if (s.size() - line > 72) {
        s += '\n';
        line = s.size();
      } else {
        s += ' ';
      }
    }
    s += "end";
    return s;
  }();
  return text;
}

void Bytes(benchmark::State& state, size_t n) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

// --- a missing literal --------------------------------------------------------------------
void BM_Literal_Vek(benchmark::State& state) {
  Stringl::TGrep g(nullptr);
  g.SetRegExp("needle");
  for (auto _ : state) benchmark::DoNotOptimize(g.MatchString(Text()));
  Bytes(state, Text().size());
}
void BM_Literal_RE2(benchmark::State& state) {
  RE2 re("needle");
  for (auto _ : state) benchmark::DoNotOptimize(RE2::PartialMatch(Text(), re));
  Bytes(state, Text().size());
}
void BM_Literal_StdRegex(benchmark::State& state) {
  std::regex re("needle");
  for (auto _ : state) benchmark::DoNotOptimize(std::regex_search(Text(), re));
  Bytes(state, Text().size());
}

// --- a set run that must reach the end ----------------------------------------------------
void BM_SetEol_Vek(benchmark::State& state) {
  Stringl::TGrep g(nullptr);
  g.SetRegExp("[0-9]+$");
  for (auto _ : state) benchmark::DoNotOptimize(g.MatchString(Text()));
  Bytes(state, Text().size());
}
void BM_SetEol_RE2(benchmark::State& state) {
  RE2 re("[0-9]+$");
  for (auto _ : state) benchmark::DoNotOptimize(RE2::PartialMatch(Text(), re));
  Bytes(state, Text().size());
}
void BM_SetEol_StdRegex(benchmark::State& state) {
  std::regex re("[0-9]+$");
  for (auto _ : state) benchmark::DoNotOptimize(std::regex_search(Text(), re));
  Bytes(state, Text().size());
}

// --- set runs that never finish a match (the peers cannot read this one backwards) -------
void BM_SetMiss_Vek(benchmark::State& state) {
  Stringl::TGrep g(nullptr);
  g.SetRegExp("[0-9]+q");
  for (auto _ : state) benchmark::DoNotOptimize(g.MatchString(Text()));
  Bytes(state, Text().size());
}
void BM_SetMiss_RE2(benchmark::State& state) {
  RE2 re("[0-9]+q");
  for (auto _ : state) benchmark::DoNotOptimize(RE2::PartialMatch(Text(), re));
  Bytes(state, Text().size());
}
void BM_SetMiss_StdRegex(benchmark::State& state) {
  std::regex re("[0-9]+q");
  for (auto _ : state) benchmark::DoNotOptimize(std::regex_search(Text(), re));
  Bytes(state, Text().size());
}

// --- every shortest h...o span --------------------------------------------------------------
void BM_DotStar_Vek(benchmark::State& state) {
  Stringl::TGrep g(nullptr);
  g.SetRegExp("h.*o");
  int64_t count = 0;
  for (auto _ : state) {
    count = 0;
    g.SetSearchStartPos(1);
    while (g.MatchString(Text())) {
      ++count;
      g.SetSearchStartPos(g.MatchEnd() + 1);
    }
  }
  state.counters["matches"] = static_cast<double>(count);
  Bytes(state, Text().size());
}
void BM_DotStar_RE2(benchmark::State& state) {
  RE2 re("(?s)h.*?o");
  int64_t count = 0;
  for (auto _ : state) {
    count = 0;
    re2::StringPiece in(Text());
    while (RE2::FindAndConsume(&in, re)) ++count;
  }
  state.counters["matches"] = static_cast<double>(count);
  Bytes(state, Text().size());
}
void BM_DotStar_StdRegex(benchmark::State& state) {
  std::regex re("h[\\s\\S]*?o");
  int64_t count = 0;
  for (auto _ : state) {
    count = std::distance(std::sregex_iterator(Text().begin(), Text().end(), re),
                          std::sregex_iterator());
  }
  state.counters["matches"] = static_cast<double>(count);
  Bytes(state, Text().size());
}

// --- nested repeats without a match -------------------------------------------------------
const std::string& Aaa() {
  static const std::string s(100000, 'a');
  return s;
}
void BM_Repeats_Vek(benchmark::State& state) {
  Stringl::TGrep g(nullptr);
  g.SetRegExp("a*a*a*a*a*b");
  for (auto _ : state) benchmark::DoNotOptimize(g.MatchString(Aaa()));
  Bytes(state, Aaa().size());
}
void BM_Repeats_RE2(benchmark::State& state) {
  RE2 re("a*a*a*a*a*b");
  for (auto _ : state) benchmark::DoNotOptimize(RE2::PartialMatch(Aaa(), re));
  Bytes(state, Aaa().size());
}

BENCHMARK(BM_Literal_Vek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal_RE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal_StdRegex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetEol_Vek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetEol_RE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetEol_StdRegex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetMiss_Vek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetMiss_RE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetMiss_StdRegex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DotStar_Vek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DotStar_RE2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DotStar_StdRegex)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Repeats_Vek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repeats_RE2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Text();  // built before any timing starts
  Aaa();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
