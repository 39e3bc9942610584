// Runs of a character, fitting a text into a width, capitalising, reversing, recognising
// abbreviations and converting short strings between the OEM and ANSI code pages. Blanks are
// code 32 only; case changes touch only A-Z and a-z. Nothing here raises.
#ifndef VEK_STRINGL_ALIGN_H_
#define VEK_STRINGL_ALIGN_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace Stringl {

// `c` repeated `count` times, the count taken into 1..255.
std::string MultiChar(char c, int32_t count);

// `text` in `width` characters: padded with blanks on the right (LeftString), on the left
// (RightString) or on both sides with an odd blank going right (CenterString). A longer text
// is cut to its first `width` characters in all three.
std::string LeftString(std::string_view text, uint8_t width);
std::string RightString(std::string_view text, uint8_t width);
std::string CenterString(std::string_view text, uint8_t width);

// `text` if it has at most `max_length` characters, else its first max_length - 2 (none
// below 1) followed by "..".
std::string AbbrevString(std::string_view text, int32_t max_length);

// `text` with the first letter of every word upper-cased. Words are runs of ASCII letters and
// bytes of 128 and above; digits neither start nor end a word, every other byte below 128
// separates words. A byte of 128 and above at a word start stays as it is; nothing is
// lower-cased. CapitalizeString("3rd place") == "3rd Place".
std::string CapitalizeString(std::string_view text);

// The bytes of `text` in reverse order.
std::string ReverseString(std::string_view text);

// Whether the longest run of A-Z has at least 2 letters and is longer than the number of a-z
// letters and digits in the whole text ("USA", "ABc", "NASDAQ100").
bool IsAbbreviation(std::string_view text);

// The short string (first 255 bytes) converted from the OEM to the ANSI code page
// (WinAnsiString) or back (OEMString) by the host layer's conversion; the length is kept.
std::string WinAnsiString(std::string_view text);
std::string OEMString(std::string_view text);

}  // namespace Stringl

#endif  // VEK_STRINGL_ALIGN_H_
