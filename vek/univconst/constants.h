// Mathematical constants and floating-point limits as 80-bit values, and ln(n!) for n = 0 …
// 1000. Each constant is the 80-bit number nearest to the decimal written here. The limits are
// these short decimals, not the exact format limits: uc_MaxDouble lies below the largest double
// and no double lies between it and 1.7E308, so a double compares with it as with 1.7E308.
#ifndef VEK_UNIVCONST_CONSTANTS_H_
#define VEK_UNIVCONST_CONSTANTS_H_

#include <array>

#include "vek/platform/export.h"
#include "vek/platform/types.h"

namespace Univconst {

using vek::platform::Extended;

inline constexpr Extended uc_e =
    VEK_EXTENDED_CONSTANT(2.7182818284590452352L, 0x4000, 0xADF85458A2BB4A9Aull);
inline constexpr Extended uc_etom1 =
    VEK_EXTENDED_CONSTANT(0.3678794411714423216L, 0x3FFD, 0xBC5AB1B16779BE36ull);
inline constexpr Extended uc_lg2 =
    VEK_EXTENDED_CONSTANT(0.3010299956639811952L, 0x3FFD, 0x9A209A84FBCFF798ull);
inline constexpr Extended uc_lg5 =
    VEK_EXTENDED_CONSTANT(0.6989700043360188048L, 0x3FFE, 0xB2EFB2BD82180434ull);
inline constexpr Extended uc_lge =
    VEK_EXTENDED_CONSTANT(0.43429448190325182765L, 0x3FFD, 0xDE5BD8A937287195ull);
inline constexpr Extended uc_lgPi =
    VEK_EXTENDED_CONSTANT(0.49714987269413385437L, 0x3FFD, 0xFE8A6D98DD1DD807ull);
inline constexpr Extended uc_ln10 =
    VEK_EXTENDED_CONSTANT(2.302585092994045684L, 0x4000, 0x935D8DDDAAA8AC17ull);
inline constexpr Extended uc_ln2 =
    VEK_EXTENDED_CONSTANT(0.6931471805599453094L, 0x3FFE, 0xB17217F7D1CF79ABull);
inline constexpr Extended uc_lnPi =
    VEK_EXTENDED_CONSTANT(1.1447298858494001741L, 0x3FFF, 0x928682473D0DE85Eull);
inline constexpr Extended uc_PiH =
    VEK_EXTENDED_CONSTANT(1.5707963267948966193L, 0x3FFF, 0xC90FDAA22168C235ull);
inline constexpr Extended uc_PiSqr =
    VEK_EXTENDED_CONSTANT(9.8696044010893586185L, 0x4002, 0x9DE9E64DF22EF2D2ull);
inline constexpr Extended uc_Pitom1 =
    VEK_EXTENDED_CONSTANT(0.3183098861837906715L, 0x3FFD, 0xA2F9836E4E441529ull);
inline constexpr Extended uc_sqrt2 =
    VEK_EXTENDED_CONSTANT(1.4142135623730950489L, 0x3FFF, 0xB504F333F9DE6485ull);
inline constexpr Extended uc_sqrt2pi =
    VEK_EXTENDED_CONSTANT(2.5066282746310005023L, 0x4000, 0xA06C98FFB1382CB2ull);
inline constexpr Extended uc_sqrt2pitom1 =
    VEK_EXTENDED_CONSTANT(0.39894228040143267793L, 0x3FFD, 0xCC42299EA1B28468ull);
inline constexpr Extended uc_GoldenR =
    VEK_EXTENDED_CONSTANT(1.6180339887498948481L, 0x3FFF, 0xCF1BBCDCBFA53E0Aull);
inline constexpr Extended uc_MinReal =
    VEK_EXTENDED_CONSTANT(2.9E-39L, 0x3F7E, 0xFCA0293C42765B07ull);
inline constexpr Extended uc_MaxReal =
    VEK_EXTENDED_CONSTANT(1.7E38L, 0x407D, 0xFFC99E3C66FD68D2ull);
inline constexpr Extended uc_MinSingle =
    VEK_EXTENDED_CONSTANT(1.5E-45L, 0x3F6A, 0x89040A0F4C80569Dull);
inline constexpr Extended uc_MaxSingle =
    VEK_EXTENDED_CONSTANT(3.4E38L, 0x407E, 0xFFC99E3C66FD68D2ull);
inline constexpr Extended uc_MinDouble =
    VEK_EXTENDED_CONSTANT(5.0E-324L, 0x3BCD, 0x818995CE7AA0E1B2ull);
inline constexpr Extended uc_MaxDouble =
    VEK_EXTENDED_CONSTANT(1.6999999999999999999E308L, 0x43FE, 0xF2168983B9DBB273ull);
inline constexpr Extended uc_MinExtended = VEK_EXTENDED_CONSTANT(
    3.6E-4951L, 0x0000, 0x0000000000000001ull);  // 2^-16445, the smallest denormal
inline constexpr Extended uc_MaxExtended =
    VEK_EXTENDED_CONSTANT(1.1E4932L, 0x7FFE, 0xECB12AED7F5875E1ull);

// ln(n!) for n = 0 … 1000, each rounded to 15 significant digits; entries 0 and 1 are 0.
extern VEK_API const std::array<double, 1001> uc_LnFactorial;

}  // namespace Univconst

#endif  // VEK_UNIVCONST_CONSTANTS_H_
