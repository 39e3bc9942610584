// Reading a number written as text from the current position of a byte stream.
#ifndef VEK_STREAMS_NUMSCAN_H_
#define VEK_STREAMS_NUMSCAN_H_

#include <cstdint>

#include "vek/platform/stream.h"

namespace Streams {

using vek::platform::TStream;

// Skips spaces (code 32 only), takes one optional sign and then decimal digits; the value
// wraps modulo 2^32. The byte that ends the number is consumed. 0 when there are no digits.
int32_t ScanStreamDecimal(TStream& InStream);

// Reads a floating-point number: optional white space (TAB, LF, CR, space), an optional sign,
// digits with an optional decimal separator (DecimalSeparator 1 the point, 2 the comma, 3
// either, any other value none) and, when AllowExponent, an exponent "E" or "e" with an
// optional sign and digits. The byte after the number is returned to the stream (the position
// moves back over it; nothing moves back at the end of the stream). Text that does not form a
// number (a second separator among them) gives 0. Exponent digits beyond the value 4200 are
// read but ignored. The result is held within -uc_MaxDouble…+uc_MaxDouble; a value beyond the
// double range gives that limit with its sign.
double ScanStreamFPNum(TStream& InStream, bool AllowExponent, int32_t DecimalSeparator);

}  // namespace Streams

#endif  // VEK_STREAMS_NUMSCAN_H_
