/*
 * Implements byte-wise string routines and the number readers that advance a caller's position.
 * Searching, counting occurrences and replacing all go through one pair of find helpers working
 * with 0-based offsets, and the public functions add 1 on return, which leaves 0 free for "not
 * found". Case-insensitive searches fold the search string once up front and leave the text itself
 * unfolded. The reductions to a character set share one mapping helper that takes the test as a
 * parameter.
 */
#include "vek/stringl/basic.h"

#include <array>
#include <cstring>
#include <functional>

#include "vek/platform/strutil.h"
#include "vek/stringl/internal/numread.h"

namespace Stringl {

using vek::platform::UpperAscii;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitLetter(char c) { return IsDigit(c) || IsLetter(c); }
bool IsHexChar(char c) { return vek::platform::HexDigitValue(c) >= 0; }

namespace {

// Returns the text's length when it is all blanks, which is still a valid start for substr and
// yields an empty result.
size_t FirstNonBlank(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

size_t EndOfNonBlank(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return e;
}

// Maps every byte through `keep`: bytes it accepts stay, the others become '_'.
template <class Pred>
std::string ReduceTo(std::string_view text, Pred keep) {
  std::string r(text);
  for (char& c : r)
    if (!keep(static_cast<unsigned char>(c))) c = '_';
  return r;
}

// Finds `sub` in `hay` from byte offset `from`; npos if absent. `sub` is not empty.
size_t Find(std::string_view hay, std::string_view sub, size_t from) {
  // The first test must precede the subtraction, which is unsigned and would wrap for an offset
  // past the end. It lets callers pass any start: offset 999 in "abc" is simply not found.
  if (from > hay.size() || hay.size() - from < sub.size()) return std::string_view::npos;
#if defined(__GLIBC__)
  // memmem works with explicit lengths, so NUL bytes in either string are compared like any
  // others.
  const void* p = memmem(hay.data() + from, hay.size() - from, sub.data(), sub.size());
  return p == nullptr ? std::string_view::npos
                      : static_cast<size_t>(static_cast<const char*>(p) - hay.data());
#else
  return hay.find(sub, from);
#endif
}

// Finds `sub` in `text` from byte offset `from`, exactly or, with `fold`, with A–Z folded in
// both (`sub` is folded already); npos if absent. The text is never copied for folding.
size_t FindIn(std::string_view text, std::string_view sub, size_t from, bool fold) {
  return fold ? vek::platform::FindFolded(text, sub, from) : Find(text, sub, from);
}

}  // namespace

std::string StripLTBlanks(std::string_view text) {
  size_t b = FirstNonBlank(text);
  // The end is measured in the text already stripped on the left, so it is a length relative to
  // `b`. For "   " `b` is 3, the rest is empty and the end is 0.
  return std::string(text.substr(b, EndOfNonBlank(text.substr(b))));
}

std::string StripLeadingBlanks(std::string_view text) {
  return std::string(text.substr(FirstNonBlank(text)));
}

std::string StripTrailingBlanks(std::string_view text) {
  return std::string(text.substr(0, EndOfNonBlank(text)));
}

std::string RemoveControlChars(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  // The cast matters where char is signed: bytes of 128 and above would compare as negative and be
  // deleted along with the control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32) r += c;
  return r;
}

std::string ReplaceCharInString(std::string_view text, char from, char to) {
  std::string r(text);
  for (char& c : r)
    if (c == from) c = to;
  return r;
}

std::string RemoveCharInString(std::string_view text, char c) {
  std::string r;
  r.reserve(text.size());
  for (char x : text)
    if (x != c) r += x;
  return r;
}

int32_t CountCharInString(char c, std::string_view text, bool CaseSensitive) {
  int32_t n = 0;
  if (CaseSensitive) {
    for (char x : text) n += (x == c);
  } else {
    // Both sides are upper-cased by the same function, so the letter passed in may have either
    // case.
    char u = UpperAscii(c);
    for (char x : text) n += (UpperAscii(x) == u);
  }
  return n;
}

int32_t NumberedPos(std::string_view sub, std::string_view text, int32_t start, int32_t number,
                    bool IgnoreCase) {
  // An empty search string has to be refused here, since a match of length 0 would never move the
  // search forward.
  if (number <= 0 || sub.empty()) return 0;
  const std::string s = IgnoreCase ? vek::platform::LowerCase(sub) : std::string(sub);
  // Turns the 1-based start into an offset. The test for values below 1 comes first, so the
  // subtraction cannot go negative before the cast.
  size_t from = start < 1 ? 0 : static_cast<size_t>(start) - 1;
  for (int32_t found = 0;;) {
    size_t at = FindIn(text, s, from, IgnoreCase);
    if (at == std::string_view::npos) return 0;
    if (++found == number) return static_cast<int32_t>(at + 1);
    // Resuming behind the whole match makes occurrences non-overlapping: the second "aa" in "aaaa"
    // is reported at 3, not 2.
    from = at + s.size();
  }
}

std::string ReplaceStringInString(std::string_view text, std::string_view old_sub,
                                  std::string_view new_sub, bool IgnoreCase) {
  if (old_sub.empty()) return std::string(text);
  const std::string o = IgnoreCase ? vek::platform::LowerCase(old_sub) : std::string(old_sub);
  // Folding keeps every length, so the result copies the text's own bytes between the
  // occurrences.
  size_t at = FindIn(text, o, 0, IgnoreCase);
  if (at == std::string_view::npos) return std::string(text);
  std::string r;
  // Only a capacity estimate: a quarter extra when the replacement is longer than what it
  // replaces. The appends below grow the string further if that is too little.
  r.reserve(text.size() + (new_sub.size() > old_sub.size() ? text.size() / 4 : 0));
  size_t from = 0;
  while (at != std::string_view::npos) {
    r.append(text.data() + from, at - from);
    r.append(new_sub);
    // `from` moves through the original text and never through the result, which is why inserted
    // text is not searched again. Replacing "a" by "aa" in "aa" therefore ends with "aaaa".
    from = at + o.size();
    at = FindIn(text, o, from, IgnoreCase);
  }
  r.append(text.data() + from, text.size() - from);
  return r;
}

int32_t PosLast(std::string_view sub, std::string_view text) {
  if (sub.empty()) return 0;
  int32_t last = 0;
  // The scan runs from the left in steps of whole matches, so it can differ from a search from the
  // right: "aa" in "aaa" gives 1, not 2.
  for (size_t at = Find(text, sub, 0); at != std::string_view::npos;
       at = Find(text, sub, at + sub.size()))
    last = static_cast<int32_t>(at + 1);
  return last;
}

bool TestAllChar(std::string_view text, char c) {
  if (text.empty()) return false;
  for (char x : text)
    if (x != c) return false;
  return true;
}

std::string EnsureTrailingBkSlash(std::string_view text) { return EnsureTrailingChar('\\', text); }

std::string EnsureTrailingChar(char c, std::string_view text) {
  std::string r(text);
  // The empty test also guards back(), which must not be called on an empty string.
  if (!r.empty() && r.back() != c) r += c;
  return r;
}

std::string ReduceStringToAZ09(std::string_view text) {
  return ReduceTo(text, [](unsigned char c) { return IsDigitLetter(static_cast<char>(c)); });
}

namespace {
// The 8.3 file-name set by code: 33, 35-41, 45, 46, 48-57, 64-90, 94-123, 125, 126.
constexpr std::array<bool, 256> MakeFN83Set() {
  // Starts with every entry false, so only the codes in the ranges below are accepted. The ranges
  // are inclusive at both ends.
  std::array<bool, 256> set{};
  auto range = [&set](int lo, int hi) {
    for (int i = lo; i <= hi; ++i) set[static_cast<size_t>(i)] = true;
  };
  range(33, 33);
  range(35, 41);
  range(45, 46);
  range(48, 57);
  range(64, 90);
  range(94, 123);
  range(125, 126);
  return set;
}
constexpr std::array<bool, 256> kFN83Set = MakeFN83Set();
}  // namespace

std::string ReduceStringToFN83CompliantChars(std::string_view text) {
  // The unsigned parameter keeps the index within 0..255, exactly the size of the table.
  return ReduceTo(text, [](unsigned char c) { return kFN83Set[c]; });
}

std::string ExpandDiphthongs(std::string_view text) {
  std::string r;
  r.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A capital umlaut takes 'e' before a lower-case ASCII letter, 'E' otherwise.
    auto capital = [&](char base) {
      // Looks at the raw next byte, so an umlaut that follows counts as "not lower-case": 0xDC
      // 0xE4 becomes "UEae". The length test comes first and makes a capital at the very end take
      // 'E'.
      bool lower_next = i + 1 < text.size() && text[i + 1] >= 'a' && text[i + 1] <= 'z';
      r += base;
      r += lower_next ? 'e' : 'E';
    };
    switch (c) {
      case 0xB5:
        r += 'u';
        break;
      case 0xC4:
        capital('A');
        break;
      case 0xD6:
        capital('O');
        break;
      case 0xDC:
        capital('U');
        break;
      case 0xDF:
        r += "ss";
        break;
      case 0xE4:
        r += "ae";
        break;
      case 0xF6:
        r += "oe";
        break;
      case 0xFC:
        r += "ue";
        break;
      default:
        r += static_cast<char>(c);
    }
  }
  return r;
}

namespace internal {

namespace {
// Skips blanks while the position is below the text's length (so a last blank is not passed).
void SkipBlanks(std::string_view text, int32_t& pos) {
  while (pos >= 1 && static_cast<size_t>(pos) < text.size() && text[pos - 1] == ' ') ++pos;
}

// `pos` is 1-based, so the last valid value equals the length. The readers call this before every
// access to text[pos - 1].
bool Within(std::string_view text, int32_t pos) {
  return pos >= 1 && static_cast<size_t>(pos) <= text.size();
}
}  // namespace

// Leaves `pos` on the first byte it did not consume, so the caller can go on from there: "  -42x"
// read from 1 returns -42 with `pos` at 6. Without digits the value is 0, and a sign that was read
// stays consumed.
int32_t ReadDecimal(std::string_view text, int32_t& pos) {
  if (text.empty()) return 0;
  SkipBlanks(text, pos);
  bool negative = false;
  if (Within(text, pos) && (text[pos - 1] == '-' || text[pos - 1] == '+')) {
    negative = text[pos - 1] == '-';
    ++pos;
  }
  // Accumulated unsigned because too many digits must wrap modulo 2^32; signed overflow would be
  // undefined. "99999999999" gives 1215752191.
  uint32_t value = 0;
  while (Within(text, pos) && IsDigit(text[pos - 1])) {
    value = value * 10u + static_cast<uint32_t>(text[pos - 1] - '0');
    ++pos;
  }
  // Negating before the conversion back lets "-2147483648" come out as the smallest int32_t
  // without a signed overflow.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// Accepts no sign, so "-1" returns 0 and leaves `pos` unchanged. Eight digits fill all 32 bits,
// which makes "ffffffff" come out as -1.
int32_t ReadHex(std::string_view text, int32_t& pos) {
  SkipBlanks(text, pos);
  uint32_t value = 0;
  for (int d; Within(text, pos) && (d = vek::platform::HexDigitValue(text[pos - 1])) >= 0; ++pos)
    value = value * 16u + static_cast<uint32_t>(d);
  return static_cast<int32_t>(value);
}

}  // namespace internal

}  // namespace Stringl
