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

inline constexpr Extended uc_e = 2.7182818284590452352L;
inline constexpr Extended uc_etom1 = 0.3678794411714423216L;
inline constexpr Extended uc_lg2 = 0.3010299956639811952L;
inline constexpr Extended uc_lg5 = 0.6989700043360188048L;
inline constexpr Extended uc_lge = 0.43429448190325182765L;
inline constexpr Extended uc_lgPi = 0.49714987269413385437L;
inline constexpr Extended uc_ln10 = 2.302585092994045684L;
inline constexpr Extended uc_ln2 = 0.6931471805599453094L;
inline constexpr Extended uc_lnPi = 1.1447298858494001741L;
inline constexpr Extended uc_PiH = 1.5707963267948966193L;
inline constexpr Extended uc_PiSqr = 9.8696044010893586185L;
inline constexpr Extended uc_Pitom1 = 0.3183098861837906715L;
inline constexpr Extended uc_sqrt2 = 1.4142135623730950489L;
inline constexpr Extended uc_sqrt2pi = 2.5066282746310005023L;
inline constexpr Extended uc_sqrt2pitom1 = 0.39894228040143267793L;
inline constexpr Extended uc_GoldenR = 1.6180339887498948481L;
inline constexpr Extended uc_MinReal = 2.9E-39L;
inline constexpr Extended uc_MaxReal = 1.7E38L;
inline constexpr Extended uc_MinSingle = 1.5E-45L;
inline constexpr Extended uc_MaxSingle = 3.4E38L;
inline constexpr Extended uc_MinDouble = 5.0E-324L;
inline constexpr Extended uc_MaxDouble = 1.6999999999999999999E308L;
inline constexpr Extended uc_MinExtended = 3.6E-4951L;  // 2^-16445, the smallest denormal
inline constexpr Extended uc_MaxExtended = 1.1E4932L;

// ln(n!) for n = 0 … 1000, each rounded to 15 significant digits; entries 0 and 1 are 0.
extern VEK_API const std::array<double, 1001> uc_LnFactorial;

}  // namespace Univconst

#endif  // VEK_UNIVCONST_CONSTANTS_H_
