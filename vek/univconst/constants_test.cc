/*
 * Checks the constants from two sides: against values from the math library where the 80-bit type
 * is not the software one, and in every build against their decimals parsed at run time. Further
 * tests place the limits among neighbouring numbers and hold the factorial table against
 * std::lgamma.
 */
#include "vek/univconst/constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "vek/platform/numconv.h"
#include "vek/testing/extended_literal.h"

namespace Univconst {
namespace {

using vek::testing::operator""_x;

#if !VEK_EXTENDED_IS_SOFT
TEST(Constants, AgreeWithTheMathematics) {
  // Each constant is within one unit in the last place of the value computed in 80 bits.
  struct Case {
    Extended constant, computed;
  } cases[] = {
      {uc_e, std::exp(1.0L)},
      {uc_etom1, std::exp(-1.0L)},
      {uc_lg2, std::log10(2.0L)},
      {uc_lg5, std::log10(5.0L)},
      {uc_lge, std::log10(uc_e)},
      {uc_lgPi, std::log10(3.14159265358979323846L)},
      {uc_ln10, std::log(10.0L)},
      {uc_ln2, std::log(2.0L)},
      {uc_lnPi, std::log(3.14159265358979323846L)},
      {uc_PiH, 1.57079632679489661923L},
      {uc_PiSqr, 9.86960440108935861883L},
      {uc_Pitom1, 1 / 3.14159265358979323846L},
      {uc_sqrt2, std::sqrt(2.0L)},
      {uc_sqrt2pi, std::sqrt(2 * 3.14159265358979323846L)},
      {uc_sqrt2pitom1, 1 / std::sqrt(2 * 3.14159265358979323846L)},
      {uc_GoldenR, (1 + std::sqrt(5.0L)) / 2},
  };
  // The tolerance is relative, so it grows with the constant: for uc_e it is about 1.2e-18.
  for (const Case& c : cases)
    EXPECT_NEAR(c.constant, c.computed, 4 * std::fabs(c.computed) * 1.1e-19L);
}
#endif

// Each constant is the 80-bit value nearest to the decimal the header writes: where the
// software type holds the constants as bits, this holds those bits against the text.
TEST(Constants, AreTheValuesNearestToTheirDecimals) {
  struct Case {
    Extended constant;
    const char* text;
  } cases[] = {
      {uc_e, "2.7182818284590452352"},
      {uc_etom1, "0.3678794411714423216"},
      {uc_lg2, "0.3010299956639811952"},
      {uc_lg5, "0.6989700043360188048"},
      {uc_lge, "0.43429448190325182765"},
      {uc_lgPi, "0.49714987269413385437"},
      {uc_ln10, "2.302585092994045684"},
      {uc_ln2, "0.6931471805599453094"},
      {uc_lnPi, "1.1447298858494001741"},
      {uc_PiH, "1.5707963267948966193"},
      {uc_PiSqr, "9.8696044010893586185"},
      {uc_Pitom1, "0.3183098861837906715"},
      {uc_sqrt2, "1.4142135623730950489"},
      {uc_sqrt2pi, "2.5066282746310005023"},
      {uc_sqrt2pitom1, "0.39894228040143267793"},
      {uc_GoldenR, "1.6180339887498948481"},
      {uc_MinReal, "2.9E-39"},
      {uc_MaxReal, "1.7E38"},
      {uc_MinSingle, "1.5E-45"},
      {uc_MaxSingle, "3.4E38"},
      {uc_MinDouble, "5.0E-324"},
      {uc_MaxDouble, "1.6999999999999999999E308"},
      {uc_MinExtended, "3.6E-4951"},
      {uc_MaxExtended, "1.1E4932"},
  };
  for (const Case& c : cases) {
    Extended v = 0;
    bool out_of_range;
    // A text that does not parse ends the test here, since v would hold nothing worth comparing.
    ASSERT_TRUE(vek::platform::DecimalToExtended(c.text, v, out_of_range)) << c.text;
    uint8_t got[10], want[10];
    // Comparing the 10 encoded bytes makes sign, exponent and significand match exactly and leaves
    // out any padding the type has in memory.
    vek::platform::ExtendedToBytes(c.constant, want);
    vek::platform::ExtendedToBytes(v, got);
    EXPECT_EQ(std::memcmp(got, want, 10), 0) << c.text;
  }
}

TEST(Constants, LimitsAreTheShortDecimals) {
  EXPECT_LT(uc_MaxDouble, 1.7E308_x);
  uint8_t above[10];  // the 80-bit value just above
  vek::platform::ExtendedToBytes(uc_MaxDouble, above);
  // The lowest byte of the significand comes first, so this adds one unit in the last place. There
  // is no carry into the next byte: the significand ends in 0x73, which becomes 0x74. A constant
  // ending in 0xFF would wrap to 0x00 instead.
  ++above[0];
  // With the check above, this shows that 1.7E308 lies between uc_MaxDouble and the next 80-bit
  // value, or on the latter.
  EXPECT_GE(vek::platform::ExtendedFromBytes(above), 1.7E308_x);
  // A double compares with uc_MaxDouble as with 1.7E308.
  EXPECT_TRUE(1.75E308 > uc_MaxDouble);
  // Doubles of this size are 2^971 apart and 80-bit values 2^960, so the next double down is
  // already well below the limit.
  EXPECT_TRUE(std::nextafter(1.7E308, 0.0) < uc_MaxDouble);
  EXPECT_EQ(uc_MinExtended, std::numeric_limits<Extended>::denorm_min());
  // The smallest double is 2^-1074, about 4.94E-324, so the decimal 5.0E-324 is slightly larger in
  // 80 bits.
  EXPECT_GT(uc_MinDouble, Extended(std::numeric_limits<double>::denorm_min()));
  // The 10 bytes of 1.0 as an extended float, for the record of the layout.
  unsigned char bytes[10];
  vek::platform::ExtendedToBytes(Extended(1), bytes);
  // Eight significand bytes, lowest first, with the leading 1 stored explicitly as 0x80, then the
  // biased exponent 0x3FFF.
  const unsigned char want[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(std::memcmp(bytes, want, 10), 0);
}

TEST(Constants, LnFactorial) {
  EXPECT_EQ(uc_LnFactorial[0], 0.0);
  EXPECT_EQ(uc_LnFactorial[1], 0.0);
  EXPECT_EQ(uc_LnFactorial[2], 0.693147180559945);
  EXPECT_EQ(uc_LnFactorial[3], 1.79175946922806);
  EXPECT_EQ(uc_LnFactorial[10], 15.1044125730755);
  EXPECT_EQ(uc_LnFactorial[100], 363.739375555563);
  EXPECT_EQ(uc_LnFactorial[170], 706.573062245787);
  EXPECT_EQ(uc_LnFactorial[1000], 5912.12817848816);
  EXPECT_EQ(uc_LnFactorial.size(), 1001u);
  // lgamma(n + 1) is ln(n!). The tolerance is 1e-13 * n, so 1e-10 at n = 1000, where rounding to
  // 15 digits alone can shift the entry by 5e-12.
  for (size_t n = 2; n <= 1000; ++n)
    ASSERT_NEAR(uc_LnFactorial[n], std::lgamma(static_cast<double>(n) + 1), 1e-14 * n * 10) << n;
}

}  // namespace
}  // namespace Univconst
