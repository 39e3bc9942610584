// The stream extraction language: ExtractFromStream runs a small line-oriented program over an
// input stream and writes what it selects, converts or inserts to an output memory stream.
//
// Each program line is space-trimmed; then every "$" and the two characters after it become
// the byte those characters give in hexadecimal (one leading space skipped, no digit = 0); the
// line, case-folded and cut at its first space, names the command, and the arguments follow
// the word and one space. The 24 commands:
//
//   incpos n        position += n, kept within 0 .. Size-1
//   resetpos        position := 0
//   endpos          position := Size-1
//   find text       search forward (case-insensitive for A-Z; see SearchStreamNoRetry)
//   findwithin n t  the same within the next n bytes; t is space-trimmed
//   setmark m       mark m := position (marks 0..9 outlive the run)
//   moveto m        position := mark m
//   copyrel n       copy min(n, Size-position-1) bytes through the conversion table
//   copyabs m1 m2   copy mark m1 .. mark m2 inclusive; position := mark m2
//   copyall         copy the whole input; position := Size-1
//   insert text     write the text;  insertbyte n  write byte n;  insertdate fmt  write Now
//                   formatted by FormatDateTime
//   dellast n       drop the last n bytes of the output (never below 0, never growing it)
//   makeupper, makelower, noconversion, convertbyte a b, loadconvtab file
//                   set the conversion table of the copy commands
//   label n, loop n count
//                   count 0 loops while position+1 < Size; otherwise until the loop has run
//                   count times in this run
//   iffound, ifnotfound ... endif
//                   run or skip to the matching "endif"
//   # text          comment
//
// Any other line does nothing. Bad mark, label or byte numbers make a command do nothing; no
// command reports an error. Errors of the streams themselves pass to the caller.
//
// The ten marks are module-wide and outlive a run: a run starts with the marks the last one
// left. They are unguarded: two runs on different threads share them and interfere.
#ifndef VEK_STREAMS_EXTRACT_H_
#define VEK_STREAMS_EXTRACT_H_

#include <cstdint>

#include "vek/platform/stream.h"
#include "vek/platform/stringlist.h"
#include "vek/streams/search.h"

namespace Streams {

using vek::platform::TMemoryStream;
using vek::platform::TStream;
using vek::platform::TStringList;

// Runs `Program` (one command a line) from the input's current position, writing at the
// output's current position; neither stream is rewound or cleared first. When the program ends
// the output's position is set to 0. There is no bound on the lines executed: a loop that does
// not move the position runs for ever (see the form with MaxLines).
void ExtractFromStream(TStream& InStream, TMemoryStream& OutStream, const TStringList& Program);

// As above, but takes at most `MaxLines` program lines (lines skipped by iffound/ifnotfound
// count too); a value of 0 or less means no bound. Returns true when the program ran to its
// end, false when the bound ended it (the output then holds what was written so far, with its
// position set to 0).
bool ExtractFromStream(TStream& InStream, TMemoryStream& OutStream, const TStringList& Program,
                       int64_t MaxLines);

// Module start-up: the ten marks become 0.
void ClearExtractMarks();

}  // namespace Streams

#endif  // VEK_STREAMS_EXTRACT_H_
