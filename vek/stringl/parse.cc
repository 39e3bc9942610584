/*
 * Takes a text apart by a position that the caller owns. The two readers turn that 1-based
 * position into a 0-based index, work on the index alone and store index + 1 at the end, so
 * passing the same variable again continues where the last call stopped. ParseQuotedName works the
 * other way round: it is handed one character per call and keeps its progress in the caller's name
 * and state.
 */
#include "vek/stringl/parse.h"

#include <cstring>

#include "vek/platform/strutil.h"
#include "vek/stringl/basic.h"

namespace Stringl {
namespace {

using vek::platform::LowerAscii;

constexpr char kCR = 13, kLF = 10;

bool EndsLine(int32_t mode, char cur, char prev) {
  switch (mode) {
    case 0:
      return cur == kLF;
    case 1:
      return cur == kCR;
    case 2:
      return cur == kCR || cur == kLF;
    case 3:
      return cur == kCR && prev == kLF;
    case 4:
      return cur == kLF && prev == kCR;
    default:
      return false;
  }
}

// The 0-based index of the next byte to read.
size_t StartIndex(int32_t pos) { return pos < 1 ? 0 : static_cast<size_t>(pos) - 1; }

// Whether `contents` ends with `closing` ("</name>", name in lower case) without regard to
// the case of A-Z.
bool EndsWithClosing(const std::string& contents, const std::string& closing) {
  // Without this test the tail would start before the first byte of the contents.
  if (contents.size() < closing.size()) return false;
  const char* tail = contents.data() + contents.size() - closing.size();
  for (size_t k = 0; k < closing.size(); ++k) {
    if (LowerAscii(tail[k]) != closing[k]) return false;
  }
  return true;
}

}  // namespace

std::string ReadLnString(std::string_view text, int32_t& pos, bool& EndOfText,
                         int32_t LineEndMode) {
  EndOfText = false;
  std::string line;
  const size_t n = text.size();
  const size_t start = StartIndex(pos);
  if (start >= n) {  // nothing left to read: the position stays, taken as 1 when below it
    EndOfText = true;
    if (pos < 1) pos = 1;
    return line;
  }
  size_t i = start;
  while (true) {
    // A run of bytes of 32 and above goes to the line in one piece.
    size_t j = i;
    while (j < n && static_cast<unsigned char>(text[j]) >= 32) ++j;
    line.append(text.data() + i, j - i);
    if (j >= n) {
      i = j;
      EndOfText = true;
      break;
    }
    // Only a byte read in this call counts as the previous one, so an LF that opens a call sees 0
    // here and does not end a line in mode 4.
    char prev = j > start ? text[j - 1] : '\0';
    i = j + 1;
    if (EndsLine(LineEndMode, text[j], prev)) break;
  }
  pos = static_cast<int32_t>(i + 1);
  return line;
}

int32_t ReadNextTagInString(std::string_view text, int32_t& pos,
                            const std::vector<std::string>& TagList, std::string& Attributes,
                            std::string& Contents) {
  Attributes.clear();
  Contents.clear();
  const size_t n = text.size();
  size_t i = StartIndex(pos);
  // A position beyond the end skips both searches, whose length n - i would wrap, and comes back
  // unchanged.
  if (i < n) {
    const void* lt = std::memchr(text.data() + i, '<', n - i);
    i = lt == nullptr ? n : static_cast<size_t>(static_cast<const char*>(lt) - text.data()) + 1;
  }
  size_t tag_start = i;
  if (i < n) {
    const void* gt = std::memchr(text.data() + i, '>', n - i);
    i = gt == nullptr ? n : static_cast<size_t>(static_cast<const char*>(gt) - text.data()) + 1;
  }
  std::string_view tag = text.substr(std::min(tag_start, n), i - std::min(tag_start, n));

  const bool self_closing = tag.find("/>") != std::string_view::npos;
  const size_t tail = self_closing ? 2 : 1;  // the closing "/>" or '>' (or last byte)
  const size_t space = tag.find(' ');
  std::string name;
  if (space != std::string_view::npos) {
    name.assign(tag.substr(0, space));
    // For the tag text "br clear=all />" of 15 bytes, a is 3 and b is 13, which leaves "clear=all
    // " to be stripped.
    size_t a = space + 1, b = tag.size() >= tail ? tag.size() - tail : 0;
    if (b > a) Attributes = StripLTBlanks(tag.substr(a, b - a));
  } else if (tag.size() >= tail) {
    name.assign(tag.substr(0, tag.size() - tail));
  }
  for (char& c : name) c = LowerAscii(c);

  int32_t result = 0;
  for (size_t k = 0; k < TagList.size(); ++k) {
    // Set before the comparison, so a miss keeps the last index: "zz" against {"a", "b"} gives 1,
    // the same as a match on "b".
    result = static_cast<int32_t>(k);
    if (TagList[k] == name) break;
  }

  if (!self_closing && !name.empty() && name[0] != '/') {
    const std::string closing = "</" + name + ">";
    // A closing tag can end only at a '>', so the contents grow by pieces up to the next one and
    // only their tail is compared after each.
    while (i < n) {
      const void* gt = std::memchr(text.data() + i, '>', n - i);
      size_t end =
          gt == nullptr ? n : static_cast<size_t>(static_cast<const char*>(gt) - text.data()) + 1;
      Contents.append(text.data() + i, end - i);
      i = end;
      if (gt != nullptr && EndsWithClosing(Contents, closing)) {
        Contents.resize(Contents.size() - closing.size());
        break;
      }
    }
  }
  pos = static_cast<int32_t>(i + 1);
  return result;
}

// When the characters run out before a name ends, as for "def" in "abc def", no call returns true
// for it: the caller finds the unfinished name in `name`.
bool ParseQuotedName(char c, char quote, std::string& name, TQuotedStrState& state) {
  const unsigned char u = static_cast<unsigned char>(c);
  const bool blank = u <= 32;
  switch (state) {
    case vsStart:
      if (blank) break;
      if (c == quote) {
        state = vs1stQuote;
      } else {
        name.push_back(c);
        state = vsNormal;
      }
      break;
    case vs1stQuote:
      // A control byte straight after the quote ends the name as it stands, possibly empty; a
      // space there becomes part of the name.
      if (blank && u < 32) {
        state = vsStart;
        return true;
      }
      name.push_back(c);
      state = (c == quote && !blank) ? vsNormal : vsQuote;
      break;
    case vsQuote:
      if (!blank && c == quote) {
        state = vsStart;
        return true;
      }
      name.push_back(c);
      break;
    case vsNormal:
      if (blank) {
        state = vsStart;
        return true;
      }
      // A quote inside an unquoted name opens a quoted part of the same name: ab"c d" gives "abc
      // d".
      if (c == quote) {
        state = vs1stQuote;
      } else {
        name.push_back(c);
      }
      break;
    default:
      // For vsEnd or a value outside the enumeration the character is dropped, `name` stays as it
      // is and the next character starts afresh.
      state = vsStart;
      break;
  }
  return false;
}

int32_t StringIx(std::string_view s, const std::vector<std::string>& list) {
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k] == s) return static_cast<int32_t>(k + 1);
  }
  return 0;
}

}  // namespace Stringl
