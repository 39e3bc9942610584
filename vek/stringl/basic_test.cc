/*
 * Tests the basic string routines and the internal number readers. Most cases are tables of inputs
 * and expected results, while replacement is also compared with a plain, slow model on random
 * texts. The character tests and the file-name reduction are run over all 256 byte values. Strings
 * with NUL bytes are written with the `s` suffix, which keeps the full literal length.
 */
#include "vek/stringl/basic.h"

#include <gtest/gtest.h>

#include <random>

#include "vek/platform/strutil.h"
#include "vek/stringl/internal/numread.h"

namespace Stringl {
namespace {

using namespace std::string_literals;

TEST(CharClasses, AsciiOnly) {
  // Counting in int lets the loop reach 255 and end; the expected classes are computed from the
  // int, so they do not depend on whether char is signed.
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool hex = digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    EXPECT_EQ(IsDigit(ch), digit) << c;
    EXPECT_EQ(IsLetter(ch), letter) << c;
    EXPECT_EQ(IsDigitLetter(ch), digit || letter) << c;
    EXPECT_EQ(IsHexChar(ch), hex) << c;
  }
}

// The tab row proves that a tab is not a blank and also stops the stripping of blanks behind it.
// The NUL row proves that stripping does not treat NUL as the end of the text.
TEST(Blanks, OnlySpacesAreStripped) {
  struct Case {
    std::string in, lt, leading, trailing;
  } cases[] = {
      {"  ab c  ", "ab c", "ab c  ", "  ab c"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"\tx ", "\tx", "\tx ", "\tx"},
      {" \0 "s, "\0"s, "\0 "s, " \0"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripLTBlanks(c.in), c.lt);
    EXPECT_EQ(StripLeadingBlanks(c.in), c.leading);
    EXPECT_EQ(StripTrailingBlanks(c.in), c.trailing);
  }
  // Code 127 survives because only codes below 32 are deleted; the tab, CR, LF and NUL all go.
  EXPECT_EQ(RemoveControlChars("a\tb\r\n\x7f\xc8\0z"s), "ab\x7f\xc8z");
}

TEST(CharReplace, ReplaceRemoveCount) {
  EXPECT_EQ(ReplaceCharInString("a.b.c", '.', '\0'), "a\0b\0c"s);
  EXPECT_EQ(RemoveCharInString("banana", 'a'), "bnn");
  EXPECT_EQ(CountCharInString('a', "Banana", false), 3);
  EXPECT_EQ(CountCharInString('a', "Banana", true), 3);
  EXPECT_EQ(CountCharInString('A', "Banana", true), 0);
  EXPECT_EQ(CountCharInString('b', "Banana", false), 1);
  EXPECT_EQ(CountCharInString('\xe4', "\xc4\xe4", false), 1);  // accents keep their case
  EXPECT_TRUE(TestAllChar("aaa", 'a'));
  EXPECT_FALSE(TestAllChar("aab", 'a'));
  EXPECT_FALSE(TestAllChar("", 'a'));
}

// The rows cover counting from a later start, too few occurrences, a number of 0, matches that
// could overlap, and starts before and behind the text. In "xabyabzab" the matches lie at 1-based
// positions 2, 5 and 8, so starting at 3 makes the second one 8.
TEST(NumberedPos, Cases) {
  struct Case {
    const char* sub;
    const char* text;
    int32_t start, number;
    bool ignore_case;
    int32_t want;
  } cases[] = {
      {"ab", "xabyabzab", 1, 2, false, 5}, {"ab", "xabyabzab", 3, 2, false, 8},
      {"ab", "xabyabzab", 1, 4, false, 0}, {"ab", "xabyabzab", 1, 0, false, 0},
      {"aa", "aaaa", 1, 2, false, 3},      {"AB", "xab", 0, 1, true, 2},
      {"AB", "xab", 1, 1, false, 0},       {"", "abc", 1, 1, false, 0},
      {"c", "abc", 4, 1, false, 0},        {"c", "abc", 1000, 1, false, 0},
      {"b", "abc", -5, 1, false, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberedPos(c.sub, c.text, c.start, c.number, c.ignore_case), c.want)
        << c.sub << " in " << c.text << " from " << c.start << " #" << c.number;
}

// The replacement written out the way it is described: find (in lower-cased copies when
// ignoring case), delete, insert, resume after the inserted text.
std::string ReplaceOracle(std::string text, const std::string& old_sub, const std::string& new_sub,
                          bool ignore_case) {
  // Without this return an empty search string would match at every position and the loop would
  // not end as described.
  if (old_sub.empty()) return text;
  const std::string wanted = ignore_case ? vek::platform::LowerCase(old_sub) : old_sub;
  size_t pos = 0;
  for (;;) {
    // The text is folded again in each round because the edits have changed it. Folding leaves
    // lengths alone, so an offset found in the folded copy is valid in `text`.
    const size_t at = (ignore_case ? vek::platform::LowerCase(text) : text).find(wanted, pos);
    if (at == std::string::npos) return text;
    text.erase(at, old_sub.size());
    text.insert(at, new_sub);
    // Skips the inserted text, which must not be searched; otherwise replacing "a" by "aa" would
    // never finish.
    pos = at + new_sub.size();
  }
}

TEST(ReplaceStringInString, Cases) {
  EXPECT_EQ(ReplaceStringInString("aXbxc", "x", "yy", true), "ayybyyc");
  EXPECT_EQ(ReplaceStringInString("aXbxc", "x", "yy", false), "aXbyyc");
  // The replacement contains the search string, so this would loop or grow further if inserted
  // text were searched again.
  EXPECT_EQ(ReplaceStringInString("aa", "a", "aa", false), "aaaa");
  EXPECT_EQ(ReplaceStringInString("abc", "", "x", false), "abc");
  EXPECT_EQ(ReplaceStringInString("AbAB", "ab", "", true), "");
  EXPECT_EQ(ReplaceStringInString("a\0b\0"s, "\0"s, "--", false), "a--b--");
}

TEST(ReplaceStringInString, MatchesFindDeleteInsertOnRandomTexts) {
  // The fixed seed gives the same sequence of texts in every run, so a failure can be reproduced.
  std::mt19937 rng(7);
  auto random_text = [&](size_t max_len) {
    std::string s(rng() % (max_len + 1), ' ');
    // The index runs from 0 to 4, where 4 is the NUL written in the literal. So few different
    // bytes, in both cases, make matches with and without folding frequent.
    for (char& c : s) c = "aAbB\0"[rng() % 5];
    return s;
  };
  for (int i = 0; i < 3000; ++i) {
    // Some texts long enough for the many-places-at-a-time search.
    std::string text = random_text(i % 10 == 0 ? 200 : 20), old_sub = random_text(3),
                new_sub = random_text(4);
    bool ic = rng() % 2;
    ASSERT_EQ(ReplaceStringInString(text, old_sub, new_sub, ic),
              ReplaceOracle(text, old_sub, new_sub, ic));
  }
}

TEST(PosLast, NonOverlappingFromTheLeft) {
  EXPECT_EQ(PosLast("bc", "abcabc"), 5);
  // Shows that matches are taken from the left: a search from the right would find "aa" at 2.
  EXPECT_EQ(PosLast("aa", "aaa"), 1);
  EXPECT_EQ(PosLast("aa", "aaaa"), 3);
  EXPECT_EQ(PosLast("x", "abc"), 0);
  EXPECT_EQ(PosLast("", "abc"), 0);
  EXPECT_EQ(PosLast("B", "abc"), 0);
}

TEST(TrailingChars, AppendedUnlessPresent) {
  EXPECT_EQ(EnsureTrailingBkSlash(""), "");
  EXPECT_EQ(EnsureTrailingBkSlash("c:"), "c:\\");
  EXPECT_EQ(EnsureTrailingBkSlash("c:\\"), "c:\\");
  EXPECT_EQ(EnsureTrailingChar('/', "a"), "a/");
  EXPECT_EQ(EnsureTrailingChar('/', ""), "");
}

TEST(Reductions, Cases) {
  EXPECT_EQ(ReduceStringToAZ09("a-b c.1"), "a_b_c_1");
  EXPECT_EQ(ReduceStringToAZ09("\xe4\0Z"s), "__Z");
  EXPECT_EQ(ReduceStringToFN83CompliantChars("my file?.txt"), "my_file_.txt");
  EXPECT_EQ(ReduceStringToFN83CompliantChars("a+b"), "a_b");
  EXPECT_EQ(ReduceStringToFN83CompliantChars("(1)~x"), "(1)~x");
  // Sends each byte value through the reduction once and then compares what survived with the
  // complete set.
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string reduced = ReduceStringToFN83CompliantChars(all);
  std::string kept;
  // Dropping '_' removes the replaced bytes and the genuine underscore alike, which is why none
  // stands between '^' and '`' in the expected text.
  for (char c : reduced)
    if (c != '_') kept += c;
  EXPECT_EQ(kept, "!#$%&'()-.0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^`abcdefghijklmnopqrstuvwxyz{}~");
}

TEST(ExpandDiphthongs, Cases) {
  EXPECT_EQ(ExpandDiphthongs("\xc4pfel"), "Aepfel");
  EXPECT_EQ(ExpandDiphthongs("\xc4RGER"), "AERGER");
  EXPECT_EQ(ExpandDiphthongs("\xc4"), "AE");
  // The literal is split because a hex escape takes as many hex digits as follow; written in one
  // piece, the "e" would become part of the escape.
  EXPECT_EQ(ExpandDiphthongs("Stra\xdf"
                             "e"),
            "Strasse");
  EXPECT_EQ(ExpandDiphthongs("\xb5m"), "um");
  EXPECT_EQ(ExpandDiphthongs("\xd6\xdc\xe4\xf6\xfc"), "OEUEaeoeue");  // 'U' after Ö is not a-z
  EXPECT_EQ(ExpandDiphthongs("\xdc\xe4"), "UEae");
}

// `end` is the 1-based position after the last byte consumed. For "  " it is 2, not 3, because
// skipping stops on a final blank. "12" from 2 reads only the second digit, and "G1" in hex
// consumes nothing.
TEST(NumberReaders, DecimalAndHex) {
  struct Case {
    const char* text;
    int32_t start;
    bool hex;
    int32_t value, end;
  } cases[] = {
      {"  -42x", 1, false, -42, 6}, {"+7", 1, false, 7, 3},       {"", 1, false, 0, 1},
      {"  ", 1, false, 0, 2},       {"x", 1, false, 0, 1},        {"12", 2, false, 2, 3},
      {"1f", 1, true, 31, 3},       {"G1", 1, true, 0, 1},        {" FFz", 1, true, 255, 4},
      {"-1", 1, true, 0, 1},        {"ffffffff", 1, true, -1, 9},
  };
  for (const Case& c : cases) {
    int32_t pos = c.start;
    int32_t v = c.hex ? internal::ReadHex(c.text, pos) : internal::ReadDecimal(c.text, pos);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
  int32_t pos = 1;
  // 99999999999 less 23 times 2^32 is 1215752191.
  EXPECT_EQ(internal::ReadDecimal("99999999999", pos), static_cast<int32_t>(1215752191));  // wraps
}

}  // namespace
}  // namespace Stringl
