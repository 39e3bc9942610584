#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vek/stringl/grep.h"
#include "vek/testing/env.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

const std::string kText = "hello world\r\nHELLO again\nnothing\nsay hello";

TEST(VektoolGrep, PrintsMatchingLinesOrPositions) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  } cases[] = {
      {{"grep", "h.*o"}, 0, "hello world\nsay hello\n"},
      {{"grep", "-i", "^hel"}, 0, "hello world\nHELLO again\n"},
      {{"grep", "--positions", "l+o"}, 0, "1:3-5\n4:7-9\n"},
      {{"grep", "--positions", "d$"}, 0, "1:11-11\n"},  // the CR before the LF is dropped
      {{"grep", "xyz"}, 1, ""},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args, kText);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args.back() << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
}

TEST(VektoolGrep, ReadsAFileAndRejectsBadPatterns) {
  vek::testing::TempDir dir;
  std::string path = dir.Write("in.txt", "a1\nb22\n\nc333\n");
  auto r = RunVektool({"grep", "--positions", "[0-9][0-9]+", path});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "2:2-3\n4:2-4\n");
  auto bad = RunVektool({"grep", "a**", path});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("*, ?, + have to be applied to groups or sets only"), std::string::npos);
  EXPECT_EQ(RunVektool({"grep", "a", dir.File("missing.txt")}).exit_code, 2);
}

TEST(VektoolGrep, FlagsSeveralFilesAndBinaryInput) {
  vek::testing::TempDir dir;
  const std::string a = dir.Write("a.txt", "one\ntwo\nthree\n");
  const std::string b = dir.Write("b.txt", "four\nfive");
  const std::string bin = dir.Write("c.bin", std::string("tw\0o\ntwo\n", 9));
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  } cases[] = {
      {{"grep", "-v", "o"}, 0, "three\n"},
      {{"grep", "-c", "o"}, 0, "2\n"},
      {{"grep", "-c", "-v", "e"}, 0, "1\n"},
      {{"grep", "-n", "t"}, 0, "2:two\n3:three\n"},
      {{"grep", "-vn", "t"}, 0, "1:one\n"},
      {{"grep", "-q", "e"}, 0, ""},
      {{"grep", "-q", "x"}, 1, ""},
      {{"grep", "-c", "x"}, 1, "0\n"},
      {{"grep", "-i", "T[HW]"}, 0, "two\nthree\n"},
      {{"grep", "^t"}, 0, "two\nthree\n"},  // ^ and $ hold at every line
      {{"grep", "e$"}, 0, "one\nthree\n"},
      {{"grep", "-n", "f", a, b}, 0, b + ":1:four\n" + b + ":2:five\n"},
      {{"grep", "-c", "o", a, b}, 0, a + ":2\n" + b + ":1\n"},
      {{"grep", "o", "-", b}, 0, "(standard input):one\n(standard input):two\n" + b + ":four\n"},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args, "one\ntwo\nthree\n");
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[1] << " " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1] << " " << c.args[2];
  }
  auto binary = RunVektool({"grep", "two", bin});
  EXPECT_EQ(binary.exit_code, 0);
  EXPECT_EQ(binary.out, "");
  EXPECT_EQ(binary.err.rfind("vektool grep: " + bin + ": binary file matches", 0), 0u)
      << binary.err;
  EXPECT_EQ(RunVektool({"grep", "-c", "two", bin}).out, "1\n");
  // A missing file among others is named; the others are still searched.
  auto some = RunVektool({"grep", "f", dir.File("none"), b});
  EXPECT_EQ(some.exit_code, 2);
  EXPECT_EQ(some.out, b + ":four\n" + b + ":five\n");
  EXPECT_NE(some.err.find("none"), std::string::npos);
}

// A NUL ends a line, and from the first one on a file's selected lines are one "binary file
// matches" (a NUL far beyond the first block, in the middle of a line that matches, too); a CR
// with no LF after it is kept; escaped letters match as written ones under -i.
TEST(VektoolGrep, NulBytesFinalCrAndEscapedLetters) {
  const std::string far =
      std::string(70000, 'a') + std::string(1, '\0') + std::string(70000, 'b') + "foo\n";
  const std::string nul(1, '\0');
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exit_code;
    std::string out;
    bool binary;
  } cases[] = {
      {{"grep", "foo"}, far, 0, "", true},
      {{"grep", "-c", "foo"}, far, 0, "1\n", false},
      {{"grep", "-c", "b"}, "ab\n" + nul + "b" + nul + "b" + nul, 0, "3\n", false},
      {{"grep", "a"}, "a1\nb\na2" + nul + "a3\n", 0, "a1\n", true},
      {{"grep", "x"}, "a1\nb" + nul + "a3\n", 1, "", false},
      {{"grep", "a"}, "a\r", 0, "a\r\n", false},
      {{"grep", "a\r"}, "a\r\na\r", 0, "a\r\n", false},
      {{"grep", "-i", "\\#41"}, "xa\nb\nA\n", 0, "xa\nA\n", false},
      {{"grep", "-i", "[\\#41-\\#43]x"}, "bX\ndx\n", 0, "bX\n", false},
  };
  for (const auto& c : cases) {
    auto r = RunVektool(c.args, c.input);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args.back() << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
    EXPECT_EQ(r.err.find("binary file matches") != std::string::npos, c.binary) << r.err;
  }
  EXPECT_EQ(RunVektool({"replace", "-i", "\\#41", "X"}, "aAb").out, "XXb");
}

// Line numbers count every line end passed over, in runs of empty lines far longer than the
// counters of a run (255 per byte place) and among NUL ends.
TEST(VektoolGrep, LineNumbersCountEveryLineEnd) {
  const std::string nul(1, '\0');
  const struct {
    std::string input;
    std::string out;
  } cases[] = {
      {std::string(70000, '\n') + "abc\n", "70001:abc\n"},
      {"x\n" + std::string(9000, '\n') + "x" + std::string(9000, '\n') + "abc", "18002:abc\n"},
      {std::string(5000, '\r') + "\n" + std::string(3000, '\n') + "abc\r\n", "3002:abc\n"},
  };
  for (const auto& c : cases) {
    auto r = RunVektool({"grep", "-n", "abc"}, c.input);
    EXPECT_EQ(r.out, c.out) << r.err;
  }
  auto r =
      RunVektool({"grep", "-c", "-n", "abc"}, std::string(9000, '\0') + "abc" + nul + "x\nabc\n");
  EXPECT_EQ(r.out, "2\n");
  r = RunVektool({"grep", "-v", "-n", "x"}, "x" + nul + std::string(600, '\n') + "abc");
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("binary file matches"), std::string::npos);
}

// Several MiB of lines of random lengths (some far longer than a read block, some ending in
// CR LF, the last without LF): the block search selects exactly the lines that matching each
// line alone selects.
TEST(VektoolGrep, BlockSearchSelectsWhatLineByLineMatchingSelects) {
  std::mt19937 rng(7);
  std::string input;
  while (input.size() < (size_t{5} << 20)) {
    size_t len = rng() % 16 == 0 ? rng() % 1500000 : rng() % 80;
    for (size_t i = 0; i < len; ++i) input += "abcx\r."[rng() % (i % 97 == 0 ? 6 : 4)];
    input += rng() % 3 == 0 ? "\r\n" : "\n";
  }
  input += "tail abx";
  std::vector<std::string> lines;  // split plainly: at LF, one CR before it dropped
  for (size_t at = 0; at < input.size();) {
    size_t lf = std::min(input.find('\n', at), input.size());
    std::string line = input.substr(at, lf - at);
    if (lf < input.size() && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = lf + 1;
  }
  for (const char* pattern : {"abx", "x.c", "c[.\r]", "a+b+c", "ab?x$", "^ab", ".*", "xc*\\."}) {
    for (bool ignore_case : {false, true}) {
      Stringl::TGrep grep(nullptr);
      grep.SetIgnoreCase(ignore_case);
      grep.SetRegExp(pattern);
      std::string want;
      for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        grep.SetSearchStartPos(1);
        if (grep.MatchString(line))
          want += std::to_string(n + 1) + ":" + std::to_string(grep.MatchStart()) + "\n";
      }
      std::vector<std::string> args = {"grep", "--positions", pattern};
      if (ignore_case) args.insert(args.begin() + 1, "-i");
      auto r = RunVektool(args, input);
      EXPECT_EQ(r.out.size() > 0, !want.empty()) << pattern;
      std::string got;  // LINE:START of each selected line
      for (size_t at = 0; at < r.out.size();) {
        size_t lf = r.out.find('\n', at);
        std::string item = r.out.substr(at, lf - at);
        got += item.substr(0, item.find('-')) + "\n";
        at = lf + 1;
      }
      EXPECT_TRUE(got == want) << pattern << (ignore_case ? " -i" : "");
    }
  }
}

// What grep gives when every line is matched alone: lines end at LF or NUL, a CR before an LF
// is no part of its line, and from the first line a NUL ends on, a selected line is one
// "binary file matches" that ends the output.
struct PlainGrep {
  std::string out;
  bool binary = false;
  int exit_code = 1;
};

PlainGrep GrepLineByLine(const std::string& input, const std::string& pattern,
                         const std::vector<std::string>& flags) {
  auto has = [&flags](const char* f) {
    return std::find(flags.begin(), flags.end(), f) != flags.end();
  };
  const bool invert = has("-v"), count = has("-c"), quiet = has("-q"), numbers = has("-n"),
             positions = has("--positions");
  Stringl::TGrep grep(nullptr);
  grep.SetIgnoreCase(has("-i"));
  grep.SetRegExp(pattern);
  PlainGrep r;
  int64_t selected = 0, number = 0;
  bool after_nul = false;
  for (size_t at = 0; at < input.size();) {
    const size_t end = std::min(input.find_first_of(std::string("\n\0", 2), at), input.size());
    std::string line = input.substr(at, end - at);
    const bool lf = end < input.size() && input[end] == '\n';
    const bool at_nul = end < input.size() && input[end] == '\0';
    if (lf && !line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    ++number;
    grep.SetSearchStartPos(1);
    const bool match = grep.MatchString(line);
    if (match == invert) {
      after_nul = after_nul || at_nul;
      continue;
    }
    ++selected;
    r.exit_code = 0;
    if (quiet) break;
    if (count) continue;
    if (after_nul || at_nul) {
      r.binary = true;
      break;
    }
    if (numbers || positions) r.out += std::to_string(number) + ":";
    if (positions && !invert)
      r.out += std::to_string(grep.MatchStart()) + "-" + std::to_string(grep.MatchEnd());
    else
      r.out += line;
    r.out += "\n";
  }
  if (count && !quiet) r.out = std::to_string(selected) + "\n";
  return r;
}

// Random lines (a few longer than the blocks read, CR LF and LF ends, some with NUL ends),
// literals planted in them in both cases, at block edges too: the block search with each flag
// gives what matching every line alone gives, literals and fixed-length patterns (which are
// not searched again in their line) and the other patterns alike.
TEST(VektoolGrep, BlockSearchGivesWhatLineByLineMatchingGives) {
  std::mt19937 rng(20261225);
  auto text = [&rng](bool nul) {
    static const char* const kPieces[] = {"ab", "abc", "AbC", "x", " ", "c", "needle", "B"};
    std::string t;
    while (t.size() < 100000) {
      const size_t pieces = rng() % 40 == 0 ? 9000 : rng() % 12;
      for (size_t i = 0; i < pieces; ++i) t += kPieces[rng() % std::size(kPieces)];
      const unsigned end = rng() % 20;
      t += end == 0 ? "\r\n" : end == 1 ? "\r" : nul && end == 2 ? std::string(1, '\0') : "\n";
    }
    return t;
  };
  const std::string inputs[] = {text(false), text(false) + text(true) + "tail abc"};
  const char* const patterns[] = {"abc", "needle", "ABC", "c\\#0D", "b\\#0Ac", "qqqzz",
                                  "a.c", "[ab]c",  "x ",  "b+c",    "^ab",     "c$"};
  const std::vector<std::vector<std::string>> flags = {
      {}, {"-c"}, {"-v"}, {"-n"}, {"--positions"}, {"-c", "-v"}, {"-q"}, {"-n", "-v"}};
  const char* const blocks[] = {"4096", "65536", "333"};
  // Each pattern with several flag sets in turn, each set with and without -i over the rounds;
  // fewer under Wine, where starting a process is slow.
#ifdef _WIN32
  constexpr size_t kFlagsEach = 2;
#else
  constexpr size_t kFlagsEach = 6;
#endif
  size_t round = 0;
  for (const std::string& input : inputs) {
    for (const char* pattern : patterns) {
      for (size_t k = 0; k < kFlagsEach; ++k, ++round) {
        std::vector<std::string> f = flags[round % flags.size()];
        if (round / flags.size() % 2 == 1) f.push_back("-i");
        const PlainGrep want = GrepLineByLine(input, pattern, f);
        vek::testing::ScopedEnv block("VEKTOOL_BLOCK_SIZE", blocks[round % std::size(blocks)]);
        std::vector<std::string> args = {"grep"};
        args.insert(args.end(), f.begin(), f.end());
        args.push_back(pattern);
        const auto got = RunVektool(args, input);
        std::string name = pattern;
        for (const std::string& a : f) name += " " + a;
        EXPECT_EQ(got.exit_code, want.exit_code) << name << got.err;
        EXPECT_TRUE(got.out == want.out)
            << name << ": " << got.out.size() << " bytes, not " << want.out.size();
        EXPECT_EQ(got.err.find("binary file matches") != std::string::npos, want.binary) << name;
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
