// The error class of module Filesys.
#ifndef VEK_FILESYS_ERRORS_H_
#define VEK_FILESYS_ERRORS_H_

#include "vek/vekbase/errors.h"

namespace Filesys {

class EVEKFileSysError : public Vekbase::EVEKError {
 public:
  using Vekbase::EVEKError::EVEKError;
};

}  // namespace Filesys

#endif  // VEK_FILESYS_ERRORS_H_
