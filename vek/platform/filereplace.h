// Writing a file whole or not at all: the bytes go to a new file beside the old one, which
// then takes the old one's place in one step, and a process ended by a signal meanwhile
// leaves no half-written file behind.
#ifndef VEK_PLATFORM_FILEREPLACE_H_
#define VEK_PLATFORM_FILEREPLACE_H_

#include <string>

#include "vek/platform/files.h"

namespace vek::platform {

// Whether the name leads (links followed) to an entry that is neither a regular file nor a
// directory: a pipe, a device or a socket. Such a file is written in place; it cannot be
// replaced by another.
bool FileIsSpecial(const std::string& FileName);

// Creates a new, empty file for writing in the folder of `FileName`, under a name no entry
// had (FileName followed by a dot, six random letters and ".tmp", its last part cut where a
// directory entry's 255 bytes would not hold the whole), and gives that name in
// `TempName`. When `FileName` exists, its permission bits pass to the new file (on POSIX also
// its owner and group, as far as the process may give them); else the new file gets the bits
// any new file gets. A file its owner may not write (read-only on Windows) is not to be
// replaced: the call fails with access denied. From the moment it exists the new file is removed
// should a signal end the process, as RemoveOnSignal arranges; RemoveOnSignal({}) ends that once
// the file has taken the old one's place. kInvalidHandle on failure; LastOSError() tells why. On
// POSIX the signals wait, on the calling thread, while the file is made and its removal arranged;
// in a process with other threads those threads should block the same signals (as threads that only
// compute or read usually do), or one of them may take a signal in that moment.
THandle CreateFileBeside(const std::string& FileName, std::string& TempName);

// Renames `OldName` to `NewName` in one step, replacing an existing file of that name: the
// name leads to the old file or the new, never to neither or to a mix.
bool RenameReplacing(const std::string& OldName, const std::string& NewName);

// Arranges that the file `FileName` is removed should an interrupt, termination, hang-up or
// broken-pipe signal end the process (on Windows the interrupt, break and termination
// signals of the C run-time); the signal then ends the process as it would have. One name at
// a time: a new call takes the place of the last one, and an empty name ends the arrangement.
// A signal the process ignores stays ignored.
void RemoveOnSignal(const std::string& FileName);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_FILEREPLACE_H_
