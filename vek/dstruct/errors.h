// The error class of module Dstruct.
#ifndef VEK_DSTRUCT_ERRORS_H_
#define VEK_DSTRUCT_ERRORS_H_

#include "vek/vekbase/errors.h"

namespace Dstruct {

class EVEKDStructError : public Vekbase::EVEKError {
 public:
  using Vekbase::EVEKError::EVEKError;
};

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_ERRORS_H_
