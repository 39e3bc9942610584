#include "vek/platform/strutil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vek::platform {
namespace {

// Every byte value, at every offset of a block-sized run, so that both the many-bytes-at-a-time
// body and the byte-by-byte tail see each value.
TEST(StrUtil, CaseChangesOnlyAsciiLetters) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  for (size_t shift = 0; shift < 17; ++shift) {
    const std::string text = std::string(shift, '.') + all;
    const std::string lower = LowerCase(text), upper = UpperCase(text);
    ASSERT_EQ(lower.size(), text.size());
    ASSERT_EQ(upper.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<uint8_t>(text[i]);
      const bool is_upper = c >= 'A' && c <= 'Z', is_lower = c >= 'a' && c <= 'z';
      ASSERT_EQ(static_cast<uint8_t>(lower[i]), is_upper ? c + 32 : c) << "byte " << int{c};
      ASSERT_EQ(static_cast<uint8_t>(upper[i]), is_lower ? c - 32 : c) << "byte " << int{c};
      ASSERT_EQ(LowerAscii(c), static_cast<uint8_t>(lower[i]));
      ASSERT_EQ(LowerAscii(text[i]), lower[i]);
    }
  }
  EXPECT_TRUE(SameTextAscii("Ab\xC4", "aB\xC4"));
  EXPECT_FALSE(SameTextAscii("\xC4", "\xE4"));
}

TEST(StrUtil, HexDigitValue) {
  const std::string digits = "0123456789abcdef", capitals = "ABCDEF";
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const size_t d = digits.find(ch), u = capitals.find(ch);
    const int want = d != std::string::npos   ? static_cast<int>(d)
                     : u != std::string::npos ? static_cast<int>(u) + 10
                                              : -1;
    EXPECT_EQ(HexDigitValue(ch), want) << "byte " << c;
  }
}

// The search against the plain form: fold the whole text, then find.
TEST(StrUtil, FindFoldedAgreesWithSearchingAFoldedCopy) {
  std::mt19937 rng(7);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  // Letters in both cases, their 0x20 neighbours ('@', '`', '[', '{') and bytes above 127
  // that are 0x20 apart.
  const std::string alphabet = "aAbB@`[{\xC4\xE4\xFF\xDF";
  for (int round = 0; round < 3000; ++round) {
    std::string hay(pick(round % 50 == 0 ? 2000 : 90), ' ');
    const size_t letters = 2 + pick(alphabet.size() - 1);
    for (char& c : hay) c = alphabet[pick(letters)];
    std::string needle(1 + pick(round % 7 == 0 ? 40 : 4), ' ');
    for (char& c : needle) c = alphabet[pick(letters)];
    const std::string folded = LowerCase(needle);
    if (round % 3 == 0 && hay.size() >= needle.size()) {  // plant it, in the other case
      hay.replace(pick(hay.size() - needle.size() + 1), needle.size(), UpperCase(folded));
    }
    const size_t from = pick(hay.size() + 2);
    const size_t want = from > hay.size() ? std::string::npos : LowerCase(hay).find(folded, from);
    ASSERT_EQ(FindFolded(hay, folded, from), want)
        << "needle " << needle << " from " << from << " in " << hay;
  }
  EXPECT_EQ(FindFolded("abc", ""), std::string_view::npos);
  EXPECT_EQ(FindFolded("ab\xC4z", "\xE4z"), std::string_view::npos);
  EXPECT_EQ(FindFolded("xAB\xC4Z", "ab\xC4z"), 1u);
}

}  // namespace
}  // namespace vek::platform
