// One line of UU encoding: a length character chr(32 + n) and the n data bytes as six-bit
// groups, most significant bit first, each written as chr(32 + group) with '`' for 0. The last
// group is filled with zero bits; no further groups follow, so n bytes take 1 + ceil(8n / 6)
// characters.
#ifndef VEK_STRINGL_UUCODE_H_
#define VEK_STRINGL_UUCODE_H_

#include <string>
#include <string_view>

namespace Stringl {

// The UU line of at most 95 bytes ("Cat" gives "#0V%T", "" a single blank); the empty string
// when `data` is longer than 95 bytes.
std::string UUEncodeStr(std::string_view data);

// The bytes of a UU line: as many as its length character announces, fewer if the line ends
// early; characters after that are ignored. A line of fewer than 2 characters, or with a
// length character below the blank, gives "". Characters are not checked: each contributes
// its code minus 32 ('`' counting as a blank), in six bits.
std::string UUDecodeStr(std::string_view line);

}  // namespace Stringl

#endif  // VEK_STRINGL_UUCODE_H_
