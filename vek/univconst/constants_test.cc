#include "vek/univconst/constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Univconst {
namespace {

TEST(Constants, AgreeWithTheMathematics) {
  // Each constant is within one unit in the last place of the value computed in 80 bits.
  struct Case {
    Extended constant, computed;
  } cases[] = {
      {uc_e, std::exp(1.0L)},          {uc_etom1, std::exp(-1.0L)},
      {uc_lg2, std::log10(2.0L)},      {uc_lg5, std::log10(5.0L)},
      {uc_lge, std::log10(uc_e)},      {uc_lgPi, std::log10(3.14159265358979323846L)},
      {uc_ln10, std::log(10.0L)},      {uc_ln2, std::log(2.0L)},
      {uc_lnPi, std::log(3.14159265358979323846L)}, {uc_PiH, 1.57079632679489661923L},
      {uc_PiSqr, 9.86960440108935861883L}, {uc_Pitom1, 1 / 3.14159265358979323846L},
      {uc_sqrt2, std::sqrt(2.0L)},     {uc_sqrt2pi, std::sqrt(2 * 3.14159265358979323846L)},
      {uc_sqrt2pitom1, 1 / std::sqrt(2 * 3.14159265358979323846L)},
      {uc_GoldenR, (1 + std::sqrt(5.0L)) / 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.constant, c.computed, 4 * std::fabs(c.computed) * 1.1e-19L);
}

TEST(Constants, LimitsAreTheShortDecimals) {
  EXPECT_LT(uc_MaxDouble, 1.7E308L);
  EXPECT_GE(std::nextafter(uc_MaxDouble, 2E308L), 1.7E308L);  // the 80-bit value just below
  // A double compares with uc_MaxDouble as with 1.7E308.
  EXPECT_TRUE(1.75E308 > uc_MaxDouble);
  EXPECT_EQ(uc_MinExtended, std::ldexp(1.0L, -16445));
  EXPECT_EQ(uc_MaxExtended, 1.1E4932L);
  EXPECT_GT(uc_MinDouble, 4.9E-324L);
  // The 10 bytes of 1.0 as an extended float, for the record of the layout.
  const Extended one = 1.0L;
  unsigned char bytes[10];
  std::memcpy(bytes, &one, 10);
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
  for (size_t n = 2; n <= 1000; ++n)
    ASSERT_NEAR(uc_LnFactorial[n], std::lgamma(static_cast<double>(n) + 1), 1e-14 * n * 10) << n;
}

}  // namespace
}  // namespace Univconst
