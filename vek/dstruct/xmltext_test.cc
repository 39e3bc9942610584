#include "vek/dstruct/xmltext.h"

#include <gtest/gtest.h>

namespace {

using Dstruct::NthOccurrence;
using Dstruct::ReadInteger;
using Dstruct::TrimBlanks;

TEST(TrimBlanks, RemovesOnlySpacesAtBothEnds) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""}, {"   ", ""}, {"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {" \t x", "\t x"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << '"' << c.in << '"';
}

TEST(NthOccurrence, CountsNonOverlappingFromTheStart) {
  const struct {
    const char* pattern;
    const char* text;
    int32_t start;
    bool ignore_case;
    int32_t n;
    int32_t want;
  } cases[] = {
      {"ab", "xabyab", 1, false, 1, 2},
      {"ab", "xabyab", 1, false, 2, 5},
      {"ab", "xabyab", 1, false, 3, 0},
      {"ab", "xabyab", 3, false, 1, 5},   // start inside the first occurrence
      {"ab", "xabyab", -5, false, 1, 2},  // start below 1 counts as 1
      {"ab", "xabyab", 99, false, 1, 0},
      {"aa", "aaaa", 1, false, 2, 3},  // no overlap: 1, then 3
      {"aa", "aaa", 1, false, 2, 0},
      {"AB", "xabyAb", 1, true, 2, 5},
      {"AB", "xabyAb", 1, false, 1, 0},
      {"\"", "k=\"v\"", 1, false, 2, 5},
      {"ab", "ab", 1, false, 0, 0},  // n <= 0
      {"", "ab", 1, false, 1, 0},    // empty pattern
      {"ab", "", 1, false, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NthOccurrence(c.pattern, c.text, c.start, c.ignore_case, c.n), c.want)
        << c.pattern << " in " << c.text << " from " << c.start << " n=" << c.n;
  }
}

TEST(ReadInteger, ReadsSignAndDigitsAndMovesThePosition) {
  const struct {
    const char* text;
    int32_t pos;
    int32_t want;
    int32_t pos_after;
  } cases[] = {
      {"42", 1, 42, 3},
      {"  -17x", 1, -17, 6},
      {"+8", 1, 8, 3},
      {"ix=\"12\" iy", 5, 12, 7},
      {"abc", 1, 0, 1},  // no digit: 0, the position stays on the first other byte
      {"- 5", 1, 0, 2},  // a sign must be followed by the digits at once
      {"   ", 1, 0, 3},  // spaces are skipped only up to the last byte
      {"", 1, 0, 1},
      {"12", 5, 0, 5},           // beyond the text: untouched
      {"4294967297", 1, 1, 11},  // wraps around in 32 bits
      {"-2147483648", 1, INT32_MIN, 12},
      {"007", 0, 7, 4},  // a position below 1 counts as 1
  };
  for (const auto& c : cases) {
    int32_t pos = c.pos;
    EXPECT_EQ(ReadInteger(c.text, pos), c.want) << '"' << c.text << "\" at " << c.pos;
    EXPECT_EQ(pos, c.pos_after) << '"' << c.text << "\" at " << c.pos;
  }
}

}  // namespace
