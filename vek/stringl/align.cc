/*
 * Fits text into fixed-width fields and makes small byte-wise changes to strings. The three
 * alignment functions differ only in the left offset they compute; one shared helper then does the
 * cutting and the blank fill. The character tests take unsigned bytes and serve both capitalising
 * and abbreviation detection. The code page conversions cut the text to a short string first and
 * then convert that copy in place.
 */
#include "vek/stringl/align.h"

#include <algorithm>

#include "vek/platform/codepage.h"
#include "vek/platform/strutil.h"
#include "vek/platform/types.h"

namespace Stringl {
namespace {

// `left` is used only when the text is shorter than the field, and left + text.size() must not
// exceed `width`, since std::copy checks no bounds. Centring "ab" in 5 gives (5 - 2) / 2 = 1,
// hence one blank before it and two after.
std::string Pad(std::string_view text, uint8_t width, size_t left) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  std::string out(width, ' ');
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(left));
  return out;
}

bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsDigitChar(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string MultiChar(char c, int32_t count) {
  // The clamp has to come before the cast, because a negative count turned into size_t would ask
  // for an enormous string.
  return std::string(static_cast<size_t>(std::clamp<int32_t>(count, 1, 255)), c);
}

std::string LeftString(std::string_view text, uint8_t width) { return Pad(text, width, 0); }

std::string RightString(std::string_view text, uint8_t width) {
  return Pad(text, width, text.size() < width ? width - text.size() : 0);
}

std::string CenterString(std::string_view text, uint8_t width) {
  return Pad(text, width, text.size() < width ? (width - text.size()) / 2 : 0);
}

std::string AbbrevString(std::string_view text, int32_t max_length) {
  // The comparison is signed and 64 bits wide, so a negative maximum is smaller than any length
  // instead of wrapping to a huge one.
  if (static_cast<int64_t>(text.size()) <= max_length) return std::string(text);
  // Two places are reserved for the dots: a maximum of 5 keeps 3 bytes. At 2 or below nothing is
  // kept and the result is just "..", even where that exceeds the maximum.
  size_t keep = max_length > 2 ? static_cast<size_t>(max_length - 2) : 0;
  std::string out(text.substr(0, keep));
  out += "..";
  return out;
}

std::string CapitalizeString(std::string_view text) {
  std::string out(text);
  bool word_start = true;
  for (char& ch : out) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (IsUpper(c) || IsLower(c) || c >= 128) {
      if (word_start) ch = vek::platform::UpperAscii(ch);
      word_start = false;
    } else if (IsDigitChar(c)) {
      // A digit uses up the word start, so the "r" in "3rd" stays small.
      word_start = false;
    } else {
      word_start = true;
    }
  }
  return out;
}

std::string ReverseString(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

bool IsAbbreviation(std::string_view text) {
  size_t run = 0, longest = 0, others = 0;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    run = IsUpper(c) ? run + 1 : 0;
    longest = std::max(longest, run);
    if (IsLower(c) || IsDigitChar(c)) ++others;
  }
  // "NASDAQ100" passes with a run of 6 against 3 digits; "ABcd" fails because 2 is not more than
  // 2.
  return longest >= 2 && longest > others;
}

std::string WinAnsiString(std::string_view text) {
  std::string s = vek::platform::ShortStr(text);
  if (!s.empty()) vek::platform::OemToCharBuff(s.data(), s.data(), s.size());
  return s;
}

std::string OEMString(std::string_view text) {
  std::string s = vek::platform::ShortStr(text);
  if (!s.empty()) vek::platform::CharToOemBuff(s.data(), s.data(), s.size());
  return s;
}

}  // namespace Stringl
