/*
 * Checks the conversions from both ends: whole-string calls against fixed byte strings, and the
 * piecewise decoder against its own result for uncut input. One table of sound and faulty inputs
 * serves two tests, which first compare each row with its expected text and problem list, then cut
 * the same inputs at every position and demand the same result. A recording substitute turns each
 * problem into a '?' and a kind@offset entry, so the order and place of problems compare as plain
 * strings.
 */
#include "vek/platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vek/testing/bytes.h"

namespace vek::platform {
namespace {

using vek::testing::AllBytes;

// The round trip alone would pass if both directions shared the same wrong mapping, so the table
// below pins the UTF-8 form of single bytes independently.
TEST(Utf8, EveryByteGoesThereAndBack) {
  const std::string utf8 = Cp1252ToUtf8(AllBytes());
  std::string back;
  Utf8Error e;
  ASSERT_TRUE(Utf8ToCp1252(utf8, back, &e)) << DescribeUtf8Error(e);
  EXPECT_EQ(back, AllBytes());
  struct Case {
    uint8_t byte;
    const char* utf8;
  };
  const Case kCases[] = {
      {0x41, "A"},        {0x00, ""},         {0x7F, "\x7F"},         {0x80, "\xE2\x82\xAC"},
      {0x81, "\xC2\x81"}, {0x8D, "\xC2\x8D"}, {0x8F, "\xC2\x8F"},     {0x90, "\xC2\x90"},
      {0x9D, "\xC2\x9D"}, {0x83, "\xC6\x92"}, {0x99, "\xE2\x84\xA2"}, {0x9F, "\xC5\xB8"},
      {0xA0, "\xC2\xA0"}, {0xE9, "\xC3\xA9"}, {0xFF, "\xC3\xBF"},
  };
  for (const Case& c : kCases) {
    // A C string ends at its first NUL, so the table cannot carry the expected text of byte 0; a
    // string of length one is built for it instead.
    const std::string want = c.byte == 0 ? std::string(1, '\0') : c.utf8;
    EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), want) << int{c.byte};
  }
  EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80 5"), "caf\xC3\xA9 \xE2\x82\xAC 5");
}

// ASCII is passed on eight bytes at a time: a byte from 0x80 on is met at every place of a run.
TEST(Utf8, AHighByteIsMetAtEveryPlaceOfAnAsciiRun) {
  // Lengths up to 24 cover three full blocks of eight and every shorter remainder. With len 11 and
  // at 9, for example, the high byte is second in the tail of three that follows one full block.
  for (size_t len = 1; len <= 24; ++len) {
    for (size_t at = 0; at < len; ++at) {
      std::string cp1252(len, 'a');
      cp1252[at] = '\xE9';
      const std::string utf8 = Cp1252ToUtf8(cp1252);
      EXPECT_EQ(utf8, std::string(at, 'a') + "\xC3\xA9" + std::string(len - at - 1, 'a'));
      std::string back;
      ASSERT_TRUE(Utf8ToCp1252(utf8, back)) << len << " " << at;
      EXPECT_EQ(back, cp1252);
      std::string bad = std::string(len, 'a'), out;
      // FF can never begin a UTF-8 sequence, so without a substitute the decoder must stop exactly
      // at `at`, having written only the run before it.
      bad[at] = '\xFF';
      Utf8Error e;
      EXPECT_FALSE(Utf8ToCp1252(bad, out, &e));
      EXPECT_EQ(e.offset, at) << len;
      EXPECT_EQ(out, std::string(at, 'a'));
    }
  }
}

// Each problem the substitute sees, as kind@offset, and the text with '?' for each.
struct Seen {
  std::string out;
  std::string problems;
};

// `cuts` must be ascending offsets into `utf8`. Each ends one piece, the remainder is fed last,
// and Finish then reports a sequence left open. Without cuts the text goes in as a single piece.
Seen DecodeWithSubstitute(std::string_view utf8, const std::vector<size_t>& cuts = {}) {
  Seen s;
  Utf8ToCp1252Decoder d([&s](const Utf8Error& e, std::string& out) {
    // Indexed by the numeric value of Utf8Problem, so the names must stay in the order of the
    // enumerators.
    static const char* kNames[] = {"none", "bad", "cut", "foreign"};
    s.problems += std::string(s.problems.empty() ? "" : " ") + kNames[static_cast<int>(e.problem)] +
                  "@" + std::to_string(e.offset);
    out += '?';
    // Taking every problem keeps the decoder running, which is why each Feed and the Finish below
    // are expected to succeed.
    return true;
  });
  size_t at = 0;
  for (size_t cut : cuts) {
    EXPECT_TRUE(d.Feed(utf8.substr(at, cut - at), s.out));
    at = cut;
  }
  EXPECT_TRUE(d.Feed(utf8.substr(at), s.out));
  EXPECT_TRUE(d.Finish(s.out));
  return s;
}

struct BadCase {
  const char* name;
  std::string utf8;
  std::string out;
  const char* problems;
};

// Built once, on first use, and shared by two tests. In the row "lead without continuation", E2 82
// is a valid start broken by 'x', hence one problem at 0; the final C3 at offset 3 is still open
// when the input ends, hence cut@3.
const std::vector<BadCase>& BadCases() {
  static const std::vector<BadCase> kCases = {
      {"valid mix", "a\xC3\xA9\xE2\x82\xAC\xC5\x93", "a\xE9\x80\x9C", ""},
      {"stray continuation", "a\x80z", "a?z", "bad@1"},
      {"C0 overlong", "\xC0\xAF", "??", "bad@0 bad@1"},
      {"C1 overlong", "\xC1\xBF.", "??.", "bad@0 bad@1"},
      {"E0 overlong", "\xE0\x80\xAF", "???", "bad@0 bad@1 bad@2"},
      {"F0 overlong", "\xF0\x8F\xBF\xBF", "????", "bad@0 bad@1 bad@2 bad@3"},
      {"surrogate", "\xED\xA0\x80x", "???x", "bad@0 bad@1 bad@2"},
      {"last before surrogates", "\xED\x9F\xBF", "?", "foreign@0"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????", "bad@0 bad@1 bad@2 bad@3"},
      {"F5 lead", "\xF5\x80", "??", "bad@0 bad@1"},
      {"FF", "\xFF\xFE", "??", "bad@0 bad@1"},
      {"lead without continuation", "\xE2\x82x\xC3", "?x?", "bad@0 cut@3"},
      {"cut at the end", "ok\xF0\x9F\x98", "ok?", "cut@2"},
      {"lead after lead", "\xC3\xC3\xA9", "?\xE9", "bad@0"},
      {"U+0080 is not 0x80", "\xC2\x80", "?", "foreign@0"},
      {"outside Windows-1252", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "??", "foreign@0 foreign@3"},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", "?", "foreign@0"},
      {"NUL passes", std::string("a\0b", 3), std::string("a\0b", 3), ""},
  };
  return kCases;
}

TEST(Utf8, ProblemsAreFoundWhereTheyStart) {
  for (const BadCase& c : BadCases()) {
    const Seen s = DecodeWithSubstitute(c.utf8);
    EXPECT_EQ(s.out, c.out) << c.name;
    EXPECT_EQ(s.problems, c.problems) << c.name;
  }
}

TEST(Utf8, WithoutSubstituteTheFirstProblemStops) {
  std::string out;
  Utf8Error e;
  // The offset counts input bytes, not output bytes: "caf", C3 A9 and the space take six bytes, so
  // E4 stands at 6 although only five bytes have been written.
  EXPECT_FALSE(Utf8ToCp1252("caf\xC3\xA9 \xE4\xB8\xAD rest", out, &e));
  EXPECT_EQ(out, "caf\xE9 ");
  EXPECT_EQ(e.problem, Utf8Problem::kNotInCp1252);
  EXPECT_EQ(e.offset, 6u);
  EXPECT_EQ(e.code_point, U'\u4E2D');
  EXPECT_EQ(DescribeUtf8Error(e), "offset 6: U+4E2D has no Windows-1252 form");

  struct Case {
    std::string utf8;
    const char* message;
  };
  // After E0 a continuation must be at least A0, so E0 80 blames E0 alone and the message uses the
  // singular. F0 9F 98 is a valid start, so all three bytes are named together.
  const Case kCases[] = {
      {"ab\xE0\x80", "offset 2: the byte E0 is not UTF-8"},
      {"\xF0\x9F\x98z", "offset 0: the bytes F0 9F 98 are not UTF-8"},
      {"x\xE4\xB8", "offset 1: the input ends inside a UTF-8 sequence (E4 B8)"},
      {"\xF0\x9F\x98\x80", "offset 0: U+1F600 has no Windows-1252 form"},
  };
  for (const Case& c : kCases) {
    out.clear();
    EXPECT_FALSE(Utf8ToCp1252(c.utf8, out, &e)) << c.message;
    EXPECT_EQ(DescribeUtf8Error(e), c.message);
  }

  // A stopped decoder stays stopped.
  Utf8ToCp1252Decoder d;
  out.clear();
  EXPECT_FALSE(d.Feed("a\x80", out));
  // An ASCII piece would convert in a fresh decoder, so this refusal can come only from the
  // earlier stop.
  EXPECT_FALSE(d.Feed("b", out));
  EXPECT_FALSE(d.Finish(out));
  EXPECT_EQ(out, "a");
}

// A sequence cut between two pieces, or fed a byte at a time, converts as if it came whole,
// with the same offsets.
TEST(Utf8, PiecesConvertAsTheWhole) {
  std::vector<std::string> inputs;
  for (const BadCase& c : BadCases()) inputs.push_back(c.utf8);
  inputs.push_back(Cp1252ToUtf8(AllBytes()));
  for (const std::string& in : inputs) {
    const Seen whole = DecodeWithSubstitute(in);
    // Both ends are included, so an empty first piece and an empty last piece are tried too.
    for (size_t cut = 0; cut <= in.size(); ++cut) {
      const Seen two = DecodeWithSubstitute(in, {cut});
      EXPECT_EQ(two.out, whole.out) << cut;
      EXPECT_EQ(two.problems, whole.problems) << cut;
    }
    std::vector<size_t> every;
    // The cuts 1 to size - 1 make every piece one byte long: three bytes of input give cuts 1 and
    // 2, and the last byte goes in as the remainder.
    for (size_t i = 1; i < in.size(); ++i) every.push_back(i);
    const Seen bytes = DecodeWithSubstitute(in, every);
    EXPECT_EQ(bytes.out, whole.out);
    EXPECT_EQ(bytes.problems, whole.problems);
  }
}

TEST(Utf8, CodePointsAndTheirBytes) {
  // Every code point that has a byte maps back to it, and no other does.
  int mapped = 0;
  // The bound lies above U+2122, the highest character of the code page.
  for (char32_t u = 0; u < 0x2200; ++u) {
    uint8_t b = 0;
    if (CodePointToCp1252(u, b)) {
      ++mapped;
      EXPECT_EQ(Cp1252ToCodePoint(b), u);
    }
  }
  // Each mapped code point was recovered from its byte, so no two share one; a count of 256
  // therefore means that every byte is reached.
  EXPECT_EQ(mapped, 256);
  struct Case {
    char32_t u;
    const char* utf8;
  };
  // These sit at the length limits: U+07FF is the last two-byte form, U+0800 the first of three,
  // U+10000 the first of four and U+10FFFF the last of all.
  const Case kCases[] = {{U'\u07FF', "\xDF\xBF"},
                         {U'\u0800', "\xE0\xA0\x80"},
                         {U'\uFFFD', "\xEF\xBF\xBD"},
                         {U'\U00010000', "\xF0\x90\x80\x80"},
                         {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"}};
  for (const Case& c : kCases) {
    std::string out;
    AppendUtf8(c.u, out);
    EXPECT_EQ(out, c.utf8);
  }
}

}  // namespace
}  // namespace vek::platform
