/*
 * Checks the UU line functions with fixed pairs and with random data of each length they accept,
 * then the scrambler. The scrambler's tables and default key are shared by the whole process, so
 * its tests set the key they need before they scramble.
 */
#include "vek/stringl/uucode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vek/platform/random.h"
#include "vek/stringl/scramble.h"

namespace Stringl {
namespace {

TEST(UUCode, EncodeAndDecodeLines) {
  struct Case {
    std::string data, line;
  } cases[] = {
      {"Cat", "#0V%T"},       {"a", "!80"}, {"", " "}, {std::string(3, '\0'), "#````"},
      {"\xFF\xFF", "\"__\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UUEncodeStr(c.data), c.line) << c.data;
    EXPECT_EQ(UUDecodeStr(c.line), c.data) << c.line;
  }
  // 95 bytes are 760 bits, which fill 126 groups and part of another: 127 characters after the
  // length.
  std::string max(95, 'x');
  EXPECT_EQ(UUEncodeStr(max)[0], '\x7F');
  EXPECT_EQ(UUEncodeStr(max).size(), 1u + 127u);
  EXPECT_EQ(UUDecodeStr(UUEncodeStr(max)), max);
  EXPECT_EQ(UUEncodeStr(std::string(96, 'x')), "");
}

TEST(UUCode, DecodeOfOddLines) {
  // In the last case code 16 counts as -16, of which the mask keeps the bits 110000; '0' adds
  // 010000, and the top eight of the twelve bits are 0xC1.
  struct Case {
    std::string line, data;
  } cases[] = {
      {"!80extra", "a"},  // stops at the announced length
      {"#0V", "C"},       // ends early: what the groups hold
      {"", ""},
      {" ", ""},
      {"\x1F"
       "abc",
       ""},
      {"!\x10"
       "0",
       "\xC1"},  // codes outside the alphabet are taken as they are
  };
  for (const Case& c : cases) EXPECT_EQ(UUDecodeStr(c.line), c.data) << c.line;
}

TEST(UUCode, RoundTripsEveryLength) {
  std::mt19937 rng(5);
  for (size_t n = 0; n <= 95; ++n) {
    std::string data(n, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    std::string line = UUEncodeStr(data);
    ASSERT_EQ(line.size(), 1 + (8 * n + 5) / 6);
    // A zero group is written as '`', so no blank may appear after the length character.
    for (char c : line.substr(1)) ASSERT_TRUE(c > ' ' && c <= '`') << n;
    ASSERT_EQ(UUDecodeStr(line), data);
  }
}

TEST(Scramble, PermutationOfTheKey) {
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  for (int32_t key : {0, 1, -7, 123456789, INT32_MIN}) {
    InitScramble(key);
    std::string s = Scramble(all);
    EXPECT_EQ(s[0], '\0');
    std::string sorted = s;
    // Compared as unsigned, since with a signed char the bytes from 128 up would sort before 0.
    std::sort(sorted.begin(), sorted.end(),
              [](char a, char b) { return static_cast<uint8_t>(a) < static_cast<uint8_t>(b); });
    EXPECT_EQ(sorted, all) << key;  // 1..255 onto themselves, no repetition
    EXPECT_EQ(DeScramble(s), all);
    InitScramble(key);
    EXPECT_EQ(Scramble(all), s);  // the same key, the same tables
  }
  // The permutation is the generator's: the first draw of seed 0 is Random(255) + 1 == 1.
  InitScramble(0);
  EXPECT_EQ(Scramble("\x01"), "\x01");
  vek::platform::RandSeed = 42;
  int32_t first = vek::platform::Random(255) + 1;
  InitScramble(42);
  EXPECT_EQ(static_cast<uint8_t>(Scramble("\x01")[0]), first);
}

TEST(Scramble, DefaultKeySetting) {
  // Holds whether or not other tests ran before, because InitScramble leaves the stored default
  // key alone.
  EXPECT_EQ(GetScrambleDefaultKey(), kStandardScrambleKey);
  std::string text = "Hello, world";
  InitScramble(kStandardScrambleKey);
  std::string standard = Scramble(text);
  SetScrambleDefaultKey(99);
  EXPECT_EQ(GetScrambleDefaultKey(), 99);
  EXPECT_NE(Scramble(text), standard);
  EXPECT_EQ(DeScramble(Scramble(text)), text);
  // Puts the setting back for whatever runs later in the process.
  SetScrambleDefaultKey(kStandardScrambleKey);
  EXPECT_EQ(Scramble(text), standard);
}

}  // namespace
}  // namespace Stringl
