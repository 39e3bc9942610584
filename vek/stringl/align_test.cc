/*
 * Checks the alignment, capitalising, abbreviation and code page functions, mostly through tables
 * whose rows hold an input and its expected results. The tests share no state and can run in any
 * order.
 */
#include "vek/stringl/align.h"

#include <gtest/gtest.h>

#include "vek/platform/codepage.h"

namespace Stringl {
namespace {

TEST(Align, RunsAndWidths) {
  EXPECT_EQ(MultiChar('-', 3), "---");
  EXPECT_EQ(MultiChar('-', 0), "-");
  EXPECT_EQ(MultiChar('-', -5), "-");
  EXPECT_EQ(MultiChar('-', 1000), std::string(255, '-'));
  // One row drives all three alignments, so they are compared on the same text and width. The
  // widths 4, 5 and 6 for "ab" show the centring with an even and an odd number of blanks, and
  // "abcdef" in 3 shows that even right alignment keeps the beginning of a text that is too long.
  struct Case {
    std::string text;
    uint8_t width;
    const char *left, *right, *center;
  } cases[] = {
      {"ab", 4, "ab  ", "  ab", " ab "},
      {"ab", 5, "ab   ", "   ab", " ab  "},
      {"ab", 6, "ab    ", "    ab", "  ab  "},
      {"abcdef", 3, "abc", "abc", "abc"},
      {"abc", 0, "", "", ""},
      {"", 2, "  ", "  ", "  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeftString(c.text, c.width), c.left) << c.text;
    EXPECT_EQ(RightString(c.text, c.width), c.right) << c.text;
    EXPECT_EQ(CenterString(c.text, c.width), c.center) << c.text;
  }
  EXPECT_EQ(LeftString("x", 255).size(), 255u);
  EXPECT_EQ(AbbrevString("abcdefghij", 5), "abc..");
  EXPECT_EQ(AbbrevString("abc", 5), "abc");
  // Maxima of 1 and 2 both leave no room for text, so the dots alone come back.
  EXPECT_EQ(AbbrevString("abcdef", 1), "..");
  EXPECT_EQ(AbbrevString("abcdef", 2), "..");
  EXPECT_EQ(AbbrevString("abcdef", -4), "..");
  EXPECT_EQ(AbbrevString("", -4), "..");  // even the empty text is longer than a negative maximum
}

TEST(Align, CaseAndOrder) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"hello world", "Hello World"},
      {"x1y", "X1y"},
      {"3rd place", "3rd Place"},
      {"hELLO", "HELLO"},
      {"neil-smith", "Neil-Smith"},
      {"o'neil", "O'Neil"},
      {"\xE9lan vital", "\xE9lan Vital"},
      {"a\xE9z b", "A\xE9z B"},
      {"", ""},
      {"\tx\x7Fy", "\tX\x7FY"},
  };
  for (const Case& c : cases) EXPECT_EQ(CapitalizeString(c.in), c.out) << c.in;
  EXPECT_EQ(ReverseString("abc"), "cba");
  EXPECT_EQ(ReverseString(""), "");
  // The explicit length keeps the NUL inside the string; without it the literal would end after
  // "a".
  EXPECT_EQ(ReverseString(std::string("a\0b", 3)), std::string("b\0a", 3));
  // "ABc" and "ABcd" sit on either side of the limit: a run of 2 beats one other character but not
  // two. In "AB-CD-e" the hyphens break the run yet are not counted against it.
  struct Abbrev {
    const char* text;
    bool yes;
  } abbrevs[] = {{"USA", true}, {"Usa", false},      {"ABcd", false},
                 {"ABc", true}, {"NASDAQ100", true}, {"A", false},
                 {"", false},   {"AB-CD-e", true},   {"\xC4\xD6\xDC", false}};
  for (const Abbrev& a : abbrevs) EXPECT_EQ(IsAbbreviation(a.text), a.yes) << a.text;
}

TEST(Align, CodePagesOnShortStrings) {
  EXPECT_EQ(WinAnsiString(""), "");
  EXPECT_EQ(OEMString(""), "");
  std::string text = "Gr\xFC\xDF Gott, \xC4pfel";
  EXPECT_EQ(OEMString(text), vek::platform::AnsiToOem(text));
  // The round trip holds for this text because its letters exist in both code pages; it is not a
  // property of arbitrary bytes.
  EXPECT_EQ(WinAnsiString(OEMString(text)), text);
  std::string long_text(300, 'x');
  EXPECT_EQ(OEMString(long_text), std::string(255, 'x'));  // a short string holds 255 bytes
  EXPECT_EQ(WinAnsiString(long_text).size(), 255u);
}

}  // namespace
}  // namespace Stringl
