// The platform's exception family. `Exception` holds the message; the library's own error
// classes derive from it through EVEKError, the platform's stream, file, conversion and memory
// errors have classes of their own so that a caller can tell them apart.
#ifndef VEK_PLATFORM_EXCEPTION_H_
#define VEK_PLATFORM_EXCEPTION_H_

#include <stdexcept>
#include <string>

namespace vek::platform {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  // The message text, as given to the constructor.
  std::string Message() const { return what(); }
};

// Stream errors: a short read through ReadBuffer, a short write through WriteBuffer, a file
// stream that cannot be opened or created.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// An input/output error of a text or typed file; `ErrorCode` is the run-time error number.
class EInOutError : public Exception {
 public:
  EInOutError(const std::string& message, int error_code)
      : Exception(message), ErrorCode(error_code) {}
  int ErrorCode;
};

// A text that does not convert to the number, date or value asked for.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Memory could not be had.
class EOutOfMemory : public Exception {
 public:
  using Exception::Exception;
};

// A list or array index out of range.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// A canvas, bitmap or printer operation that failed (a picture that cannot be written, a font
// that cannot be found, a printer that is not printing).
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};
class EPrinter : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vek::platform

#endif  // VEK_PLATFORM_EXCEPTION_H_
