// Module Univconst: everything it exports.
#ifndef VEK_UNIVCONST_UNIVCONST_H_
#define VEK_UNIVCONST_UNIVCONST_H_

#include "vek/univconst/constants.h"

#endif  // VEK_UNIVCONST_UNIVCONST_H_
