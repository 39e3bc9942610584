// The base of the library's error classes. Every error the library raises is an EVEKError (or
// one of the module classes derived from it) carrying one English message.
#ifndef VEK_VEKBASE_ERRORS_H_
#define VEK_VEKBASE_ERRORS_H_

#include "vek/platform/exception.h"

namespace Vekbase {

class EVEKError : public vek::platform::Exception {
 public:
  using vek::platform::Exception::Exception;
};

}  // namespace Vekbase

#endif  // VEK_VEKBASE_ERRORS_H_
