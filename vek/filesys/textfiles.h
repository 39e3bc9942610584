// Plain text files: appending lines, counting lines, and the four-line header of ASC data
// files (a comment, two integers, three TRUE/FALSE flags).
//
// Lines are read as the platform's text files read them: a line ends at a CR, and what
// follows it up to and including the next LF is skipped, so a file with LF-only line ends
// reads as one line. Lines are written with CR LF. A file that cannot be opened, read,
// created or written raises EInOutError.
#ifndef VEK_FILESYS_TEXTFILES_H_
#define VEK_FILESYS_TEXTFILES_H_

#include <cstdint>
#include <string>

#include "vek/platform/stream.h"
#include "vek/platform/stringlist.h"
#include "vek/platform/textfile.h"

namespace Filesys {

using vek::platform::TextFile;
using vek::platform::TStringList;

// Appends the line (or each line of the list, in order) followed by CR LF; a missing file is
// created. An existing file that cannot be opened for appending raises EInOutError and is
// left as it was.
void AppendToTextFile(const std::string& FileName, const std::string& Line);
void AppendToTextFile(const std::string& FileName, const TStringList& Lines);

// The number of lines of the assigned file (a last line without a line end counts; an empty
// file has 0). The handle form leaves the file open for reading at its first line.
int32_t CountLinesInTextFile(TextFile& F);
int32_t CountLinesInTextFile(const std::string& FileName);

// Result codes of ReadHeaderOfASC.
inline constexpr int32_t kAscOk = 0;
inline constexpr int32_t kAscBadInt1 = -1;
inline constexpr int32_t kAscBadInt2 = -2;
inline constexpr int32_t kAscBadFlag = -3;
inline constexpr int32_t kAscNotCrLf = -4;

// Reads the header of the named ASC file: 0, or -1/-2 when line 2/3 does not begin with an
// integer, -3 for a flag word that is neither TRUE nor FALSE, -4 when line 1 holds a LF
// (the file does not end its lines with CR LF). Values read before a failure stay set.
int32_t ReadHeaderOfASC(const std::string& FileName, std::string& Comment, int32_t& IntValue1,
                        int32_t& IntValue2, bool& Flag1, bool& Flag2, bool& Flag3);

// The same from a byte stream, starting at its position: the lines are read with
// ReadLnStream (LF ends a line) and the integers with ScanStreamDecimal (text that is not a
// number reads as 0, so only 0 and -3 occur). The stream is left after the flags line, or
// wherever reading stopped.
int32_t ReadHeaderOfASC(vek::platform::TStream& InStream, std::string& Comment, int32_t& IntValue1,
                        int32_t& IntValue2, bool& Flag1, bool& Flag2, bool& Flag3);

// The flags of a header's fourth line: upper-cased and space-trimmed, then three words TRUE
// or FALSE with or without spaces between them; 0, or -3 at the first other word (the flags
// not reached stay false).
int32_t ReadAscFlags(const std::string& Line, bool& Flag1, bool& Flag2, bool& Flag3);

}  // namespace Filesys

#endif  // VEK_FILESYS_TEXTFILES_H_
