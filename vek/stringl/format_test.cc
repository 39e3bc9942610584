/*
 * Checks the number, Boolean and time formatters against exact texts, blanks and padding zeros
 * included. The number and time tests walk a table of rows and stream a row's inputs into the
 * failure message, so that a bad row can be told from the others. Checks beside the tables cover
 * text lengths over a span of widths and arguments outside the documented forms. The tests share
 * only the NaN and infinity constants.
 */
#include "vek/stringl/format.h"
#include "vek/testing/extended_literal.h"

#include <gtest/gtest.h>

#include <limits>

namespace Stringl {
namespace {

using vek::testing::operator""_x;
using vek::platform::Extended;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Width 12 with two exponent digits leaves five decimals: sign place, digit, point, five decimals,
// E, exponent sign, two digits. Zero padding fills the sign place of a positive number, hence
// "09.87650E+03".
TEST(Strff, FixedScientificAndZeroPadded) {
  struct Case {
    Extended x;
    int32_t w, d;
    const char* text;
  } cases[] = {
      {3.14159_x, 8, 2, "    3.14"},
      {3.14159_x, -8, 2, "00003.14"},
      {-3.5_x, -8, 2, "-0003.50"},
      {-3.5_x, 8, 2, "   -3.50"},
      {9876.5_x, 12, -2, " 9.87650E+03"},
      {-0.00056789_x, 12, -2, "-5.67890E-04"},
      {9876.5_x, -12, -2, "09.87650E+03"},
      {1.0E150_x, 12, -2, "************"},
      {1.0E-100_x, 10, -2, "**********"},
      {0, 12, -2, " 0.00000E+00"},
      {9876.5_x, 14, -1, " 9.87650E+0003"},
      {-1.5_x, -14, -5, "-1.50000E+0000"},
      {123456.0_x, 3, 0, "123456"},
      {2.5_x, 0, 0, "3"},
      {kNaN, 6, 2, "   NAN"},
      {-kInf, -7, -2, "   -INF"},
      {kInf, 2, 0, "INF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(strff(c.x, c.w, c.d), c.text) << static_cast<double>(c.x) << " " << c.w << " " << c.d;
  }
  // The text must fill the field exactly at each width; -2/3 uses the sign place, and 7e99 still
  // has a two-digit exponent.
  for (int32_t w = 8; w <= 24; ++w) {
    EXPECT_EQ(strff(-2.0_x / 3, w, -2).size(), size_t(w)) << w;
    EXPECT_EQ(strff(7e99_x, -w, -2).size(), size_t(w)) << w;
  }
  EXPECT_EQ(strff(1, INT32_MIN, 2).size(), 255u);  // no overflow of the width
}

// The scientific fallback is six characters wider than asked: 7654321 exceeds 999999.99, the top
// for two decimals, so width 10 gives 16 characters.
TEST(FormatData, FixedInsideTheRangeElseScientific) {
  struct Case {
    double x;
    int32_t w, d;
    const char* text;
  } cases[] = {
      {12.3456, 8, 2, "   12.35"},
      {7654321.0, 10, 2, " 7.654321000E+06"},
      {0.001, 8, 2, " 1.0000000E-03"},
      {0, 6, 3, " 0.000"},
      {-999999999.0, 0, 0, "-999999999"},
      {1000000000.0, 4, 0, " 1.000E+09"},
      {0.99999999, 0, 8, "0.99999999"},
      {0.5, 4, 9, " 5.000E-01"},
      {0.5, 4, -1, " 5.000E-01"},
      {9999999.9, 6, 1, " 1.00000E+07"},  // the double lies above the 80-bit bound
      {kNaN, 4, 2, "       NAN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatData(c.x, c.w, c.d), c.text) << c.x << " " << c.w << " " << c.d;
  }
}

TEST(BoolToStr, AllForms) {
  const char* forms[][2] = {{"TRUE", "FALSE"}, {"T", "F"},  {".T.", ".F."},
                            {"1", "0"},        {"-1", "0"}, {"FF", "00"}};
  for (int32_t f = 0; f < 6; ++f) {
    EXPECT_EQ(BoolToStr(true, f), forms[f][0]);
    EXPECT_EQ(BoolToStr(false, f), forms[f][1]);
  }
  EXPECT_EQ(BoolToStr(true, 17), "TRUE");
  EXPECT_EQ(BoolToStr(false, -1), "FALSE");
}

// 45000 s is 12 h 30, shown as 12:30p; 90000 s is 25 h, which the twelve-hour style shows as 25 -
// 12 = 13. The row with 1e19 lies above 2^63 seconds.
TEST(TimeString, Styles) {
  struct Case {
    double t;
    uint8_t style;
    const char* text;
  } cases[] = {
      {3723.456, 0, "01:02:03.45"},
      {3723.456, 1, "01:02:03"},
      {3723.456, 2, " 1h02"},
      {3723.456, 3, " 1h02'03\""},
      {3723.456, 4, "01:02"},
      {3723.456, 5, " 1:02a"},
      {-5, 1, "00:00:00"},
      {45000, 5, "12:30p"},
      {0, 5, "12:00a"},
      {43200, 5, "12:00p"},
      {46800, 5, " 1:00p"},
      {90000, 5, "13:00p"},
      {90000, 2, "25h00"},
      {360000, 1, "100:00:00"},
      {3723, 9, ""},
      {0.29, 0, "00:00:00.28"},  // hundredths are cut from the exact value
      {kNaN, 0, "00:00:00.00"},
      {kInf, 4, "00:00"},
      {235929600.5, 0, "65536:00:00.50"},
      {1e19, 4, "2777777777777777:46"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeString(c.t, c.style), c.text) << c.t << " " << int(c.style);
  }
}

}  // namespace
}  // namespace Stringl
