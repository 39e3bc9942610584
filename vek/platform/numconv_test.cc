/*
 * Checks the text and number conversions at their edges: accepted syntax, the limits of each
 * integer type, independence from the process locale, and rounding near zero. Most tests run a
 * table of texts through one conversion and compare the value only where success is expected, so
 * the value beside a rejected text is just a filler.
 */
#include "vek/platform/numconv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "vek/platform/exception.h"
#include "vek/testing/extended_literal.h"

namespace vek::platform {
namespace {

using vek::testing::operator""_x;

// The limits depend on the sign: the magnitude 2147483648 is accepted after a minus but rejected
// without one. The twenty nines exceed even 64 bits, so the overflow check has to act before the
// multiplication wraps.
TEST(NumConv, Integers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"  -12", true, -12},
      {"+7", true, 7},
      {"$FF", true, 255},
      {"0x1f", true, 31},
      {"-$10", true, -16},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"12 ", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1.5", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToInt("x1"), EConvertError);
  try {
    StrToInt("abc");
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
  }
  EXPECT_EQ(StrToIntDef("zz", -3), -3);
  int64_t big;
  // The magnitude here is 2^63, one more than the largest int64_t, so the sign must be applied in
  // unsigned arithmetic.
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", big));
  EXPECT_EQ(big, INT64_MIN);
}

TEST(NumConv, FloatsIgnoreTheLocale) {
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may not exist; the point must work either way
  struct Case {
    const char* text;
    bool ok;
    Extended value;
  } cases[] = {
      {"1.5", true, 1.5_x},   {" -2.25e2 ", true, -225.0_x},
      {"+.5", true, 0.5_x},   {"3.", true, 3.0_x},
      {"1E-2", true, 0.01_x}, {"1e5000", false, 0},
      {"1e-5000", true, 0},   {"1,5", false, 0},
      {".", false, 0},        {"e5", false, 0},
      {"1e", false, 0},       {"", false, 0},
      {"nan", false, 0},      {"inf", false, 0},
      {"1.2.3", false, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that "1e-5000" really stores a 0. Underflow counts as success in
    // TryStrToFloat, whereas "1e5000" overflows to infinity and is refused.
    Extended v = -1;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_NUMERIC, "C");
  double d;
  EXPECT_FALSE(TryStrToFloat("1e400", d));  // beyond double, though an Extended holds it
  // Read straight to double, not rounded twice through Extended.
  ASSERT_TRUE(TryStrToFloat("-2.522923758208279e-228", d));
  EXPECT_EQ(d, -2.522923758208279e-228);
  EXPECT_THROW(StrToFloat("x"), EConvertError);
}

// Below the smallest normal number the conversion still rounds to the nearest value, down to
// the smallest subnormal; only what lies nearer to 0 than to that becomes 0.
TEST(NumConv, SubnormalsRoundToTheNearestValue) {
  const double dmin = std::numeric_limits<double>::denorm_min();
  struct DoubleCase {
    const char* text;
    double value;
  } doubles[] = {
      {"1e-310", 1e-310},
      {"-2.5e-320", -2.5e-320},
      {"2.2250738585072009e-308", 2.2250738585072009e-308},  // the largest subnormal
      {"4.9406564584124654e-324", dmin},
      {"3e-324", dmin},
      {"2e-324", 0.0},
      {"1e-400", 0.0},
  };
  // Half the smallest subnormal is about 2.47e-324, which is why "3e-324" rounds up to `dmin` and
  // "2e-324" falls to 0.
  for (const DoubleCase& c : doubles) {
    double d = -1;
    ASSERT_TRUE(TryStrToFloat(c.text, d)) << c.text;
    EXPECT_EQ(d, c.value) << c.text;
  }
  Extended x = 0;
  ASSERT_TRUE(TryStrToFloat("1e-4940", x));
  EXPECT_GT(x, 0.0_x);
  EXPECT_LT(x, std::numeric_limits<Extended>::min());
  // Starts true so that the check below proves the call clears the flag for a subnormal result.
  bool out_of_range = true;
  ASSERT_TRUE(DecimalToExtended("1e-4940", x, out_of_range));
  EXPECT_FALSE(out_of_range);
  // The return value tells only whether the text is a number; underflow to 0 is reported through
  // the flag alone.
  ASSERT_TRUE(DecimalToExtended("1e-5000", x, out_of_range));
  EXPECT_TRUE(out_of_range);
  EXPECT_EQ(x, 0.0_x);
}

TEST(NumConv, ToText) {
  EXPECT_EQ(IntToStr(-12), "-12");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  // The digit count is a minimum: a longer number is never cut.
  EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
}

}  // namespace
}  // namespace vek::platform
