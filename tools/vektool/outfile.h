// Writing a job's output to a named file, whole or not at all.
#ifndef VEKTOOL_OUTFILE_H_
#define VEKTOOL_OUTFILE_H_

#include <string>
#include <string_view>

namespace vektool {

// Writes bytes to the file `path`, or to standard output when it is empty or "-".
//
// A file is written whole or not at all: the bytes go to a new file of a name of its own
// beside it, which takes its place only once every byte is written and the file is closed;
// an existing file's permission bits pass to the new one, and on any failure, or when an
// interrupt, termination, hang-up or broken-pipe signal ends the process, the new file is
// removed and the old one stays as it was. A symbolic link is written through: the file it
// leads to is the one replaced, and the link stays. A pipe, device or socket cannot be
// replaced and is written in place.
//
// Every failure raises Failure("cannot write PATH: REASON").
void WriteOutput(const std::string& path, std::string_view bytes);

}  // namespace vektool

#endif  // VEKTOOL_OUTFILE_H_
