// Base-85 text for arbitrary bytes: groups of four bytes become five characters "!" … "u",
// a group of four zero bytes becomes "z", and the text ends with "~>". A final group of one to
// three bytes is written as the number those bytes form alone, in one digit more than it has
// bytes; DecodeASCII85 reads it back that way.
#ifndef VEK_DSTRUCT_ASCII85_H_
#define VEK_DSTRUCT_ASCII85_H_

#include <cstdint>

#include "vek/platform/stream.h"

namespace Dstruct {

using vek::platform::TStream;

// Encodes everything from InStream's position to its end and writes the text, with the end
// marker and without line breaks, at OutStream's position. Stream errors pass to the caller.
void EncodeASCII85(TStream& InStream, TStream& OutStream);

// Decodes from InStream's position up to the end marker or the end of the input, skipping CR
// and LF, and writes the bytes at OutStream's position. Returns 0 when every character was a
// valid digit, -2 when the last invalid one met was a "z" inside a group, -1 for any other
// invalid character (whose bytes are written all the same). InStream is left behind the last
// character the decoder took: the group holding the end marker may take up to four characters
// beyond it. `FirstInvalid`, when given, receives the offset (from InStream's position at the
// call) of the first invalid character, -1 when there was none.
int32_t DecodeASCII85(TStream& InStream, TStream& OutStream, int64_t* FirstInvalid = nullptr);

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_ASCII85_H_
