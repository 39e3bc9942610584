// The process's standard input, output and error as file handles of files.h, so that a
// program reads and writes them with FileRead and FileWrite (bytes as they are, on every
// host: there is no text translation at this level) and closes them with FileClose.
#ifndef VEK_PLATFORM_STDHANDLES_H_
#define VEK_PLATFORM_STDHANDLES_H_

#include "vek/platform/files.h"

namespace vek::platform {

enum class TStdStream { Input, Output, Error };

// The handle of one of the process's standard streams; kInvalidHandle when the process has
// none (a Windows program started without one).
THandle StdHandle(TStdStream Which);

// Whether the handle leads to a terminal (a console on Windows).
bool IsTerminal(THandle Handle);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_STDHANDLES_H_
