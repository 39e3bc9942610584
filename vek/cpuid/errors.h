// The error class of module Cpuid.
#ifndef VEK_CPUID_ERRORS_H_
#define VEK_CPUID_ERRORS_H_

#include "vek/vekbase/errors.h"

namespace Cpuid {

class EVEKCpuIdError : public Vekbase::EVEKError {
 public:
  using Vekbase::EVEKError::EVEKError;
};

}  // namespace Cpuid

#endif  // VEK_CPUID_ERRORS_H_
