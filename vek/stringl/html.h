// Conversion between ANSI (Latin-1) byte strings and HTML text. Nothing here raises.
#ifndef VEK_STRINGL_HTML_H_
#define VEK_STRINGL_HTML_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace Stringl {

// `text` with '<' as "&lt;", '>' as "&gt;" and every byte 128..255 as "&#<decimal code>;";
// everything else ('&', '"', control characters) unchanged.
std::string MakeStringHTMLCompatible(std::string_view text);

// `text` with every recognised entity reference (see HTMLEntityToAnsi) replaced by its
// character. At each '&' the text up to the next ';' is tried as one reference; an '&'
// without a later ';' or an unrecognised reference stays. Replaced characters are not looked
// at again: "&amp;lt;" gives "&lt;".
std::string ResolveHTMLEntities(std::string_view text);

// For resolving a text that comes in pieces: the length of the longest beginning of `text`
// that resolves alike whatever follows it, so that ResolveHTMLEntities of that beginning,
// followed by ResolveHTMLEntities of the rest with the text still to come, gives what one call
// on the whole would. What is left over starts at an '&' whose reference is still open: a
// name shorter than the longest one, a number still being read, or a number that a later ';'
// would turn into its character.
size_t ResolvedLength(std::string_view text);

// The character one entity reference stands for, or '\0' when it is not recognised:
// "&#65;" and "&#x41;" (lower-case x; either case of hexadecimal digits) give 'A' - the number
// ends at the first byte that cannot continue it, and its lowest 8 bits are the code -;
// "&quot;", "&amp;", "&lt;", "&gt;" and the Latin-1 names of Vekbase::HTMLLat1Entities are
// compared exactly (case matters). A reference of fewer than 4 characters gives '\0'.
char HTMLEntityToAnsi(std::string_view entity);

// "&#x" + the code in upper-case hexadecimal without leading zeros + ";" ("&#xE9;").
std::string AnsiToHTMLEntity(char c);

}  // namespace Stringl

#endif  // VEK_STRINGL_HTML_H_
