// Picking a byte string apart piece by piece: lines, markup tags, quoted names, list lookup.
// The readers take a 1-based reading position by reference and advance it past every byte
// they read; the text is exhausted when the position is beyond its end. A position below 1 is
// taken as 1. Nothing here raises or keeps state between calls.
#ifndef VEK_STRINGL_PARSE_H_
#define VEK_STRINGL_PARSE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Stringl {

// The state of ParseQuotedName, kept by the caller between calls.
enum TQuotedStrState : uint8_t { vsStart, vs1stQuote, vsQuote, vsNormal, vsEnd };

// The next line of `text` from `pos`. Bytes of 32 and above are collected; control bytes
// (tab included) never are, and end the line by `LineEndMode`: 0 at LF, 1 at CR, 2 at CR or
// LF, 3 at a CR right after an LF, 4 at an LF right after a CR (within this call), any other
// mode only at the end of the text. The byte that ends the line is consumed. `EndOfText`
// becomes true when the text ran out.
std::string ReadLnString(std::string_view text, int32_t& pos, bool& EndOfText, int32_t LineEndMode);

// Reads the next tag from `pos`: skips to a '<', takes the tag text up to and including the
// next '>' (or the end), splits it into name (before the first space, lower-cased A-Z; less
// the closing '>' or "/>" when there is no space) and `Attributes` (after the first space,
// blanks stripped). For a tag that is not self-closing and whose name is not empty and does
// not start with '/', `Contents` gets the bytes up to the next closing tag of that name (any
// case, no nesting), or up to the end. `pos` ends after the closing tag, or after the tag for
// a self-closing, closing or nameless tag. Tags of any length are read whole.
//
// Returns the index (from 0) of the first `TagList` entry equal to the name; a name equal to
// none gives the index of the last entry, and an empty list gives 0.
int32_t ReadNextTagInString(std::string_view text, int32_t& pos,
                            const std::vector<std::string>& TagList, std::string& Attributes,
                            std::string& Contents);

// One step of collecting a name that may be enclosed in `quote` characters: feed the name's
// characters one at a time, with `name` empty and `state` vsStart before the first. Returns
// true when the name is complete (the state is then vsStart again and `name` holds it until
// the caller empties it). An unquoted name ends at the first byte of 32 or below, a quoted
// one at its closing quote and may hold blanks; two quotes at the start give a name that
// starts with a literal quote.
bool ParseQuotedName(char c, char quote, std::string& name, TQuotedStrState& state);

// The position (from 1) of the first entry of `list` equal to `s` (case-sensitive); 0 if none.
int32_t StringIx(std::string_view s, const std::vector<std::string>& list);

}  // namespace Stringl

#endif  // VEK_STRINGL_PARSE_H_
