// The error class of module Stringl.
#ifndef VEK_STRINGL_ERRORS_H_
#define VEK_STRINGL_ERRORS_H_

#include "vek/vekbase/errors.h"

namespace Stringl {

class EVEKStringlError : public Vekbase::EVEKError {
 public:
  using Vekbase::EVEKError::EVEKError;
};

}  // namespace Stringl

#endif  // VEK_STRINGL_ERRORS_H_
