#include "vek/stringl/internal/grep_literal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vek/platform/strutil.h"

namespace Stringl::internal {
namespace {

// The literal compared at every start in turn.
const uint8_t* PlainFind(const TLiteral& lit, const uint8_t* hay, size_t n) {
  for (size_t i = 0; i + lit.len <= n; ++i) {
    size_t j = 0;
    while (j < lit.len &&
           (lit.fold ? vek::platform::LowerAscii(hay[i + j]) : hay[i + j]) == lit.str[j])
      ++j;
    if (j == lit.len) return hay + i;
  }
  return nullptr;
}

std::string RandomBytes(std::mt19937& rng, const std::string& alphabet, size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = alphabet[rng() % alphabet.size()];
  return s;
}

// Haystacks of every length up to a few vector steps, at every alignment, with the literal
// planted (in either case) near the ends, in the middle and nowhere, and literals whose two
// filter bytes are found far more often than the whole: the first start is the plain one.
TEST(GrepLiteral, FindsTheFirstStartAsTheTestAtEveryStartDoes) {
  std::mt19937 rng(20261225);
  const std::string kAlphabets[] = {"ab", "abAB", std::string("aZz\0\xFF-", 6), "needl- NEDL"};
  std::vector<uint8_t> buffer(1024 + 64);
  const int kRounds = 6000;
  int found = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string& alphabet = kAlphabets[round % std::size(kAlphabets)];
    const bool fold = round % 3 == 0;
    std::string needle = RandomBytes(rng, alphabet, 1 + rng() % (round % 5 == 0 ? 40 : 6));
    if (fold) needle = vek::platform::LowerCase(needle);
    const size_t n = rng() % 2 == 0 ? rng() % 300 : rng() % 1024;
    std::string hay = RandomBytes(rng, alphabet, n);
    if (n >= needle.size() && rng() % 2 == 0) {
      std::string planted = fold && rng() % 2 == 0 ? vek::platform::UpperCase(needle) : needle;
      const size_t room = n - needle.size();
      const size_t spots[] = {0, room, room / 2, rng() % (room + 1),
                              room - std::min<size_t>(room, 33)};
      hay.replace(spots[rng() % std::size(spots)], planted.size(), planted);
    }
    const size_t align = rng() % 64;
    std::copy(hay.begin(), hay.end(), buffer.begin() + static_cast<ptrdiff_t>(align));
    const uint8_t* at = buffer.data() + align;
    const TLiteral lit =
        MakeLiteral(reinterpret_cast<const uint8_t*>(needle.data()), needle.size(), fold);
    const uint8_t* want = PlainFind(lit, at, n);
    ASSERT_EQ(FindLiteral(lit, at, n), want)
        << "needle '" << needle << "' in '" << hay << "'" << (fold ? " folded" : "");
    ASSERT_EQ(FindLiteralScalar(lit, at, n), want)
        << "needle '" << needle << "' in '" << hay << "'" << (fold ? " folded" : "");
    found += want != nullptr;
  }
  EXPECT_GT(found, kRounds / 4);  // both outcomes in good number
  EXPECT_GT(kRounds - found, kRounds / 8);
}

// The filter tests the literal's rarest bytes, and two different bytes where it has them; an
// upper-case letter searched with folding matches nothing.
TEST(GrepLiteral, FiltersOnRareBytesAndFoldsOnlySmallLetters) {
  const std::string qz = "qqqzz", nd = "needle-absent", aa = "aaaa";
  auto make = [](const std::string& s, bool fold) {
    return MakeLiteral(reinterpret_cast<const uint8_t*>(s.data()), s.size(), fold);
  };
  TLiteral lit = make(qz, false);
  EXPECT_EQ(qz[lit.rare[0]], 'z');
  EXPECT_EQ(qz[lit.rare[1]], 'q');
  lit = make(nd, false);
  EXPECT_EQ(nd[lit.rare[0]], '-');
  EXPECT_EQ(nd[lit.rare[1]], 'b');
  lit = make(aa, false);
  EXPECT_NE(lit.rare[0], lit.rare[1]);

  const std::string hay = std::string(200, 'x') + "Needle-ABSENT" + std::string(100, 'x');
  const auto* h = reinterpret_cast<const uint8_t*>(hay.data());
  EXPECT_EQ(FindLiteral(make(nd, true), h, hay.size()), h + 200);
  EXPECT_EQ(FindLiteral(make(nd, false), h, hay.size()), nullptr);
  const std::string upper = "Needle";
  EXPECT_EQ(FindLiteral(make(upper, true), h, hay.size()), nullptr);
  EXPECT_EQ(FindLiteral(make(upper, false), h, hay.size()), h + 200);
}

}  // namespace
}  // namespace Stringl::internal
