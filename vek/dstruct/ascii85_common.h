// ASCII85 by the common rule, for exchange with other tools. It differs from ascii85.h (this
// library's own form) only in the final group of one to three bytes: the common rule pads
// the group with zero bytes to four and writes the first n + 1 of its five digits, and the
// decoder pads a final group of k characters with "u" to five and keeps k - 1 bytes. Full
// groups, "z" for four zero bytes and the end marker "~>" are as in ascii85.h.
#ifndef VEK_DSTRUCT_ASCII85_COMMON_H_
#define VEK_DSTRUCT_ASCII85_COMMON_H_

#include <cstdint>

#include "vek/platform/stream.h"

namespace Dstruct {

using vek::platform::TStream;

// Encodes everything from InStream's position to its end, ending with "~>", no line breaks
// and no opening marker ("abc" gives "@:E^~>").
void EncodeASCII85Common(TStream& InStream, TStream& OutStream);

// Results of DecodeASCII85Common.
inline constexpr int32_t kA85CommonOk = 0;
inline constexpr int32_t kA85CommonBadChar = -1;    // a character that is no digit
inline constexpr int32_t kA85CommonZInGroup = -2;   // "z" inside a group
inline constexpr int32_t kA85CommonOverflow = -3;   // a group above 2^32 - 1
inline constexpr int32_t kA85CommonLoneDigit = -4;  // a final group of a single character

// Decodes from InStream's position up to "~>" or the end of the input. An opening "<~" is
// skipped (a first "<" not followed at once by "~" is a digit), and so is white space (blank, tab,
// CR, LF, VT, FF, NUL) anywhere. Stops at the first fault and returns its code (0 when there was
// none); the bytes before it are written. `FaultOffset`, when given, receives the offset (from
// InStream's position at the call) of the character at fault - for a fault the end of the input
// shows, the offset of that end - and -1 when there was none.
int32_t DecodeASCII85Common(TStream& InStream, TStream& OutStream, int64_t* FaultOffset = nullptr);

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_ASCII85_COMMON_H_
