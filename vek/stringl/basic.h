// Basic string routines of module Stringl: character classes, blanks and control characters,
// searching, counting and replacing, trailing characters and reductions to restricted character
// sets. Every routine takes byte strings (any byte, NUL included), returns a new string and
// raises nothing. Positions are 1-based, 0 meaning "not found". Case folding touches A–Z and
// a–z only.
#ifndef VEK_STRINGL_BASIC_H_
#define VEK_STRINGL_BASIC_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace Stringl {

// Character classes. No byte of 128 or more is a letter or a digit.
bool IsDigit(char c);        // '0'..'9'
bool IsLetter(char c);       // 'A'..'Z', 'a'..'z'
bool IsDigitLetter(char c);  // digits and letters
bool IsHexChar(char c);      // '0'..'9', 'A'..'F', 'a'..'f'

// `text` without its leading and trailing blanks (code 32 only; tabs stay).
std::string StripLTBlanks(std::string_view text);
// `text` without its leading blanks.
std::string StripLeadingBlanks(std::string_view text);
// `text` without its trailing blanks.
std::string StripTrailingBlanks(std::string_view text);
// `text` with every byte 0..31 deleted.
std::string RemoveControlChars(std::string_view text);

// `text` with every `from` replaced by `to`.
std::string ReplaceCharInString(std::string_view text, char from, char to);
// `text` with every `c` deleted.
std::string RemoveCharInString(std::string_view text, char c);
// The number of `c` in `text`; exact when `CaseSensitive`, else without regard to case.
int32_t CountCharInString(char c, std::string_view text, bool CaseSensitive);
// The position of the `number`-th non-overlapping occurrence of `sub` in `text`, searching from
// `start` (below 1 taken as 1); 0 when there are fewer, when `number` < 1 or `sub` is empty.
int32_t NumberedPos(std::string_view sub, std::string_view text, int32_t start, int32_t number,
                    bool IgnoreCase);
// `text` with every occurrence of `old_sub` replaced by `new_sub`, left to right; inserted text
// is never searched again. An empty `old_sub` changes nothing. With `IgnoreCase` only the
// comparison ignores case.
std::string ReplaceStringInString(std::string_view text, std::string_view old_sub,
                                  std::string_view new_sub, bool IgnoreCase);
// The position of the last of the non-overlapping occurrences of `sub` found from the left;
// 0 if none or `sub` is empty. Exact comparison.
int32_t PosLast(std::string_view sub, std::string_view text);
// True when `text` is not empty and every byte equals `c`.
bool TestAllChar(std::string_view text, char c);

// `text` with a backslash (or `c`) appended unless it ends with one; "" stays "".
std::string EnsureTrailingBkSlash(std::string_view text);
std::string EnsureTrailingChar(char c, std::string_view text);

// Every byte other than 0-9, A-Z, a-z replaced by '_'.
std::string ReduceStringToAZ09(std::string_view text);
// Every byte outside the 8.3 file-name set (digits, letters, ! # $ % & ' ( ) - . @ ^ _ ` { } ~)
// replaced by '_'.
std::string ReduceStringToFN83CompliantChars(std::string_view text);
// German umlauts, sharp s and the micro sign (Windows-1252) spelled out in ASCII: ä -> ae,
// ß -> ss, µ -> u; a capital umlaut gets 'e' before a lower-case ASCII letter, else 'E'.
std::string ExpandDiphthongs(std::string_view text);

}  // namespace Stringl

#endif  // VEK_STRINGL_BASIC_H_
