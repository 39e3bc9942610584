// Small stateless routines that read and write byte streams: strings and lines, 32-bit
// integers and 80-bit floats in their memory layout, a search for one byte, reading until a
// text (or one of several texts) has been met, the whole stream as a string and a count of
// lines.
//
// Every routine works from the stream's current position and leaves the position where its
// description says; none creates, frees or rewinds a stream unless it says so. A Read that
// delivers nothing (0 or less) is the end of the stream. Texts are compared with only A-Z
// folded to a-z. Memory, string and file streams are scanned in bulk through their read
// windows; other streams are read one byte per Read call, and no routine reads past the byte
// its description stops at.
#ifndef VEK_STREAMS_PRIMITIVES_H_
#define VEK_STREAMS_PRIMITIVES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/stream.h"
#include "vek/platform/types.h"

namespace Streams {

using vek::platform::Extended;
using vek::platform::TStream;

// Writes the bytes of `text` and nothing else, in WriteBuffer calls of 4096 bytes and one for
// the remainder. A stream that accepts fewer bytes raises EWriteError.
void WriteStringStream(TStream& OutStream, std::string_view text);
// WriteStringStream, then CR LF.
void WriteLnStream(TStream& OutStream, std::string_view text);
// The 10 bytes of the 80-bit value (64-bit significand, then sign and exponent), least
// significant byte first, in one WriteBuffer.
void WriteExtendedToStream(TStream& OutStream, Extended value);
// The 4 bytes of the value, two's complement, least significant byte first.
void WriteLongintToStream(TStream& OutStream, int32_t value);

// Reads one line. Bytes of 32 and above make up the line; bytes below 32 are dropped, and one
// of them ends the line according to LineEndMode:
//   0 LF; 1 CR; 2 CR or LF; 3 a CR right after an LF; 4 an LF right after a CR (both read in
//   this call); any other value: only the end of the stream.
// The byte that ends the line is consumed, nothing after it. EndOfStream becomes true when a
// read delivered nothing.
std::string ReadLnStream(TStream& InStream, bool& EndOfStream, int32_t LineEndMode);

// Read the 10 (4) bytes of a value with ReadBuffer. ReadError becomes true when anything was
// raised (a short read among others); the result then holds the bytes that arrived followed by
// zeros. Never raise.
Extended ReadExtendedFromStream(TStream& InStream, bool& ReadError);
int32_t ReadLongintFromStream(TStream& InStream, bool& ReadError);

// Reads until a byte equal to Target has been read (true, position just after it) or the
// stream ends (false, position at the end).
bool FindInStream(TStream& InStream, uint8_t Target);

// Reads until the bytes read contain StopText (compared without regard to case) and returns
// every byte read, the met stop text at its end; Status 0 then, -1 when the stream ended
// first. An empty StopText is never met: the rest of the stream is read.
std::string ReadStreamUntil(TStream& InStream, std::string_view StopText, int32_t& Status);

// Reads until the bytes read contain one of the TagList entries (compared without regard to
// case); TagIndex is the index of that entry (the first in list order when several are
// completed by the same byte), or -1 when the stream ended first. Empty entries never occur.
// Returns every byte read.
std::string ReadStreamUntilTagList(TStream& InStream, const std::vector<std::string>& TagList,
                                   int32_t& TagIndex);

// Rewinds the stream and returns all of its bytes; the position is left at the end.
std::string StreamAsString(TStream& InStream);

// The number of LF bytes from the position to the end of the stream, where the position is
// left. A last line without LF and CR-only line ends count nothing. The count wraps as a
// 32-bit integer would.
int32_t CountLinesInStream(TStream& InStream);

}  // namespace Streams

#endif  // VEK_STREAMS_PRIMITIVES_H_
