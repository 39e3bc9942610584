// The stream search of the extraction language's "find" and "findwithin": a forward search
// for a text that gives up a partial match at the first byte that breaks it.
#ifndef VEK_STREAMS_SEARCH_H_
#define VEK_STREAMS_SEARCH_H_

#include <cstdint>
#include <string_view>

#include "vek/platform/stream.h"

namespace Streams {

using vek::platform::TStream;

// The search of "find" and "findwithin". `Text` must be case-folded (no A-Z). Reads from the
// position, comparing each byte, case-folded, with the next character of the text; a byte that
// breaks a partial match starts the text over at the byte after it (it is not tried as the
// first character), so "aab" is not found in "aaab". With `Range` >= 0 only that many bytes
// from the start are examined. On success the position is just after the match and the result
// is true; otherwise the position is back at the start. An empty text is never found and
// nothing is read.
bool SearchStreamNoRetry(TStream& InStream, std::string_view Text, int64_t Range = -1);

}  // namespace Streams

#endif  // VEK_STREAMS_SEARCH_H_
