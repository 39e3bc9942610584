/*
 * Checks that descramble undoes scramble under the same key, and that the tool and the library
 * produce equal bytes.
 */
#include <gtest/gtest.h>

#include "vek/stringl/scramble.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolScramble, RoundTripsWithAndWithoutAKey) {
  // Eleven letters and spaces, then a zero byte at index 11 and two bytes above 127; the explicit
  // length 14 keeps what follows the zero.
  const std::string text("Secret text\0\xFF\x80", 14);
  // No key, a negative decimal one, and a hexadecimal one written with $.
  for (std::vector<std::string> key :
       {std::vector<std::string>{}, {"--key", "-12345"}, {"--key", "$7FFFFFFF"}}) {
    std::vector<std::string> s = {"scramble"}, d = {"descramble"};
    s.insert(s.end(), key.begin(), key.end());
    d.insert(d.end(), key.begin(), key.end());
    auto scrambled = RunVektool(s, text);
    ASSERT_EQ(scrambled.exit_code, 0) << scrambled.err;
    EXPECT_EQ(scrambled.out.size(), text.size());
    EXPECT_NE(scrambled.out, text);
    // A zero byte stays zero when scrambled.
    EXPECT_EQ(scrambled.out[11], '\0');
    EXPECT_EQ(RunVektool(d, scrambled.out).out, text);
  }
  // The tool uses the library's tables: the same key gives the same bytes.
  Stringl::InitScramble(77);
  // InitScramble must come first, as it sets the key that Scramble then works with.
  EXPECT_EQ(RunVektool({"scramble", "--key", "77"}, text).out, Stringl::Scramble(text));
  auto bad = RunVektool({"scramble", "--key", "12x"}, text);
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("12x"), std::string::npos);
}

}  // namespace
