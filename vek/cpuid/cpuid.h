// Module Cpuid: everything it exports.
#ifndef VEK_CPUID_CPUID_H_
#define VEK_CPUID_CPUID_H_

#include "vek/cpuid/errors.h"

#endif  // VEK_CPUID_CPUID_H_
