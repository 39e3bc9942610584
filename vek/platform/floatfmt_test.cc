/*
 * Checks the renderings in two ways: tables of values with their expected text, and seeded random
 * values whose digit records are compared with a second source. The random tests share one
 * generator that assembles an Extended from a significand and a power of two. FloatToDigits is
 * held against internal::ExactDigits, and ExactDigits in turn against printf, so the fast path is
 * tied to the C library through the exact algorithm. The printf comparison is compiled only where
 * Extended is not the soft type.
 */
#include "vek/platform/floatfmt.h"
#include "vek/testing/extended_literal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "vek/platform/internal/floatfmt.h"

namespace vek::platform {
namespace {

using vek::testing::operator""_x;

TEST(FloatFmt, FixedAndScientificRenderings) {
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the point must hold either way
  struct Case {
    Extended value;
    int width, decimals;  // decimals -1: scientific
    const char* text;
  } cases[] = {
      {3.14159_x, 8, 2, "    3.14"},
      {-3.5_x, 8, 2, "   -3.50"},
      {0.125_x, 0, 2, "0.13"},  // an exact tie goes away from zero
      {-0.125_x, 0, 2, "-0.13"},
      {2.675, 0, 2, "2.67"},      // the double lies below 2.675
      {-0.001_x, 0, 2, "-0.00"},  // a negative value keeps its sign
      {-0.0_x, 0, 1, "0.0"},
      {0.5_x, 3, 0, "  1"},
      {999.9996_x, 0, 3, "1000.000"},
      {123456789012.0_x, 4, 0, "123456789012"},  // longer than the width: not cut
      {1e25_x, 0, 1, "10000000000000000000000000.0"},
      {0.1_x, 0, 25, "0.1000000000000000000013553"},  // the true expansion of the 80-bit 0.1
      {9876.5_x, 14, -1, " 9.87650E+0003"},
      {-0.00056789_x, 14, -1, "-5.67890E-0004"},
      {0.0_x, 14, -1, " 0.00000E+0000"},
      {9.9999996_x, 14, -1, " 1.00000E+0001"},
      {1e150_x, 14, -1, " 1.00000E+0150"},
      {1e-4000_x, 10, -1, " 1.0E-4000"},
      {1.5_x, 5, -1, " 1.5E+0000"},  // below 10 the mantissa keeps one decimal
      {std::numeric_limits<Extended>::denorm_min(), 12, -1, " 3.645E-4951"},
      {std::numeric_limits<Extended>::max(), 12, -1, " 1.190E+4932"},
      {std::numeric_limits<Extended>::quiet_NaN(), 6, 2, "   NAN"},
      {std::numeric_limits<Extended>::infinity(), 6, -1, "   INF"},
      {-std::numeric_limits<Extended>::infinity(), 2, 2, "-INF"},
  };
  for (const Case& c : cases) {
    std::string got = c.decimals >= 0 ? FixedText(c.value, c.width, c.decimals)
                                      : ScientificText(c.value, c.width);
    EXPECT_EQ(got, c.text) << static_cast<double>(c.value) << " " << c.width << " " << c.decimals;
  }
  // Width w gives w - 8 significant digits plus eight other characters, so the size equals w from
  // 10 up; at 10 the text is "-3.3E-0001".
  for (int w = 10; w <= 26; ++w) EXPECT_EQ(ScientificText(-1.0_x / 3, w).size(), size_t(w));
  // The width is clamped to 4096 as well, which is less than the text's length, so no blanks are
  // added.
  EXPECT_EQ(FixedText(1, 1000000, 1000000).size(),
            4098u);  // absurd fields are bounded: "1." + 4096
  // The locale is process-wide and would leak into later tests. The checks above are EXPECTs,
  // which carry on after a failure, so this line is still reached.
  std::setlocale(LC_NUMERIC, "C");
}

// The rows sit on the notation switches. With precision 15, 1E15 has Exponent 16 and takes the 'E'
// form, while 0.0001 has Exponent -3 and stays fixed. For 1.23456789 with precision 4 and 6
// decimals, rounding stops at three decimals and zeros fill the rest.
TEST(FloatFmt, FloatToStrFFormats) {
  struct Case {
    Extended value;
    TFloatFormat format;
    int precision, digits;
    const char* text;
  } cases[] = {
      {0.1_x, ffGeneral, 15, 0, "0.1"},
      {123.456_x, ffGeneral, 15, 0, "123.456"},
      {-2.5_x, ffGeneral, 15, 0, "-2.5"},
      {100.0_x, ffGeneral, 15, 0, "100"},
      {1e15_x, ffGeneral, 15, 0, "1E15"},
      {123456789012345.0_x, ffGeneral, 15, 0, "123456789012345"},
      {0.0001_x, ffGeneral, 15, 0, "0.0001"},
      {0.00001_x, ffGeneral, 15, 0, "1E-5"},
      {1.0_x / 3, ffGeneral, 15, 0, "0.333333333333333"},
      {2.0_x / 3, ffGeneral, 4, 2, "0.6667"},
      {1.5e-7_x, ffGeneral, 15, 2, "1.5E-07"},
      {0.0_x, ffGeneral, 15, 0, "0"},
      {1234.5678_x, ffExponent, 4, 2, "1.235E+03"},
      {-1234.5678_x, ffExponent, 1, 0, "-1E+3"},
      {0.0_x, ffExponent, 3, 4, "0.00E+0000"},
      {3.14159_x, ffFixed, 15, 2, "3.14"},
      {1.23456789_x, ffFixed, 4, 6, "1.235000"},
      {-0.001_x, ffFixed, 15, 2, "0.00"},  // rounds to zero: no sign
      {12345.0_x, ffFixed, 3, 2, "1.23E4"},
      {std::numeric_limits<Extended>::quiet_NaN(), ffFixed, 15, 2, "NAN"},
      {-std::numeric_limits<Extended>::infinity(), ffGeneral, 15, 0, "-INF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text)
        << static_cast<double>(c.value);
  }
  EXPECT_EQ(FloatToStr(1e20_x), "1E20");
  EXPECT_EQ(FloatToStr(-7.25_x), "-7.25");
}

// A value m * 2^e with a random 64-bit significand (top bit set).
Extended RandomValue(std::mt19937_64& rng, int min_e, int max_e) {
  // The top bit makes the significand normal; without it FastDigits would refuse the value at
  // once.
  uint64_t m = rng() | (uint64_t{1} << 63);
  int e = min_e + static_cast<int>(rng() % static_cast<uint64_t>(max_e - min_e + 1));
  // Inverse of the exponent step in Decompose: e = 0 gives 16446. The result must stay within
  // 1..32766, which also leaves the sign bit in byte 9 clear.
  const int biased = e + 16383 + 63;  // the callers keep it within the normal range
  uint8_t bytes[10];
  std::memcpy(bytes, &m, 8);
  bytes[8] = static_cast<uint8_t>(biased);
  bytes[9] = static_cast<uint8_t>(biased >> 8);
  Extended v = ExtendedFromBytes(bytes);
  return (rng() & 1) ? -v : v;
}

TEST(FloatFmt, FastPathAgreesWithTheExactAlgorithm) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    Extended v = RandomValue(rng, -140, 0);
    // Small values can collapse to 0 here, so the empty digit record gets compared too.
    if (i % 4 == 0) v = Floor(v * 1000) / 1000;       // short decimals: many near-ties
    // For e above 128 the fast path gives up, and FloatToDigits returns what ExactDigits produces.
    if (i % 4 == 1) v = RandomValue(rng, -260, 140);  // the wider integer path
    int32_t sig = 1 + static_cast<int32_t>(rng() % 21);
    // Limits run from -3 to 20; the negative ones round to tens, hundreds and thousands.
    int32_t dec = (i % 3 == 0) ? kAllDigits : static_cast<int32_t>(rng() % 24) - 3;
    TFloatDigits fast, exact;
    FloatToDigits(v, sig, dec, fast);
    internal::ExactDigits(v, sig, dec, exact);
    ASSERT_EQ(fast.Digits, exact.Digits) << static_cast<double>(v) << " " << sig << " " << dec;
    ASSERT_EQ(fast.Exponent, exact.Exponent) << static_cast<double>(v) << " " << sig;
    ASSERT_EQ(fast.Negative, exact.Negative);
  }
}

#if !VEK_EXTENDED_IS_SOFT
// glibc prints the exact expansion; it differs from us only on exact ties (it rounds those to
// even), which the check recognises from the longer expansion and skips.
TEST(FloatFmt, ExactAlgorithmAgreesWithTheCLibrary) {
  std::mt19937_64 rng(11);
  char buf[256];
  for (int i = 0; i < 5000; ++i) {
    Extended v = RandomValue(rng, -16400, 16300);
    if (i % 4 != 0) v = RandomValue(rng, -200, 100);
    int sig = 1 + static_cast<int>(rng() % 30);
    std::snprintf(buf, sizeof buf, "%.120Le", std::fabs(v));
    std::string full(buf);  // d.ddd...e+XXXX
    std::string mant = full.substr(0, 1) + full.substr(2, 120);
    // With 121 digits in mant and sig at most 30, at least 91 remain to tell a tie from a
    // near-tie.
    std::string rest = mant.substr(static_cast<size_t>(sig));
    if (rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos) continue;
    std::snprintf(buf, sizeof buf, "%.*Le", sig - 1, std::fabs(v));
    std::string want(buf);
    size_t epos = want.find('e');
    // With one digit printf writes no point, so there is no fraction to cut out.
    std::string want_digits = want.substr(0, 1) + (sig > 1 ? want.substr(2, epos - 2) : "");
    // printf puts the point after the first digit, TFloatDigits before it: 1.5e+01 is 0.15 x 10^2.
    int want_exp = std::stoi(want.substr(epos + 1)) + 1;
    while (!want_digits.empty() && want_digits.back() == '0') want_digits.pop_back();
    TFloatDigits d;
    internal::ExactDigits(v, sig, kAllDigits, d);
    ASSERT_EQ(d.Digits, want_digits) << buf;
    ASSERT_EQ(d.Exponent, want_exp) << buf;
  }
}

#endif

}  // namespace
}  // namespace vek::platform
