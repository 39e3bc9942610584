// Module Cpuid: everything it exports.
#ifndef VEK_CPUID_CPUID_H_
#define VEK_CPUID_CPUID_H_

#include "vek/cpuid/clock.h"
#include "vek/cpuid/errors.h"
#include "vek/cpuid/identify.h"

#endif  // VEK_CPUID_CPUID_H_
