// Module Vekcolors: everything it exports.
#ifndef VEK_VEKCOLORS_VEKCOLORS_H_
#define VEK_VEKCOLORS_VEKCOLORS_H_

#include "vek/vekcolors/colors.h"

#endif  // VEK_VEKCOLORS_VEKCOLORS_H_
