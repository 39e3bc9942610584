/*
 * Defines the 1001-entry ln(n!) table, its initializers taken from an include.
 */
#include "vek/univconst/constants.h"

namespace Univconst {

extern VEK_API const std::array<double, 1001> uc_LnFactorial = {
#include "vek/univconst/lnfactorial_table.inc"
};

}  // namespace Univconst
