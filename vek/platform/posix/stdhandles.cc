// Standard handles on POSIX hosts: the descriptors 0, 1 and 2.
#include "vek/platform/stdhandles.h"

#include <unistd.h>

namespace vek::platform {

THandle StdHandle(TStdStream Which) {
  switch (Which) {
    case TStdStream::Input:
      return STDIN_FILENO;
    case TStdStream::Output:
      return STDOUT_FILENO;
    case TStdStream::Error:
      break;
  }
  return STDERR_FILENO;
}

bool IsTerminal(THandle Handle) { return ::isatty(static_cast<int>(Handle)) != 0; }

}  // namespace vek::platform
