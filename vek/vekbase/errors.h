// The base of the library's error classes. An EVEKError is an error of use that a module
// reports itself, with one English message: a pattern TGrep rejects, a TUnivSaveDialog that
// cannot run, a size or cell TStringArray, TRLEncoder, TBitFld or TFifo refuses, a processor
// query without the identification instruction. Each is raised as its module's class
// (EVEKStringlError, EVEKFileSysError, EVEKDStructError, EVEKCpuIdError); catching EVEKError
// catches them all.
//
// The host layer's errors are not EVEKErrors, even where a module raises them: stream errors
// (EStreamError, EReadError, EWriteError, EFOpenError, EFCreateError), input/output errors of
// files (EInOutError, also from the file copying and directory routines), EConvertError,
// EOutOfMemory (also from TBitFld and TFifo), EListError, EComponentError, EInvalidGraphic and
// EPrinter. They derive from vek::platform::Exception, not from EVEKError; catching that
// catches both families.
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
