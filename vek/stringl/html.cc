#include "vek/stringl/html.h"

#include <cstdint>
#include <cstring>

#include "vek/stringl/basic.h"
#include "vek/stringl/internal/numread.h"
#include "vek/vekbase/htmlentities.h"

namespace Stringl {

std::string MakeStringHTMLCompatible(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c >= 128) {
      char buf[6] = {'&',
                     '#',
                     static_cast<char>('0' + c / 100),
                     static_cast<char>('0' + c / 10 % 10),
                     static_cast<char>('0' + c % 10),
                     ';'};
      out.append(buf, 6);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

char HTMLEntityToAnsi(std::string_view e) {
  if (e.size() < 4) return '\0';
  if (e[1] == '#') {
    int32_t value;
    if (e[2] == 'x') {
      int32_t pos = 4;
      value = internal::ReadHex(e, pos);
    } else {
      int32_t pos = 3;
      value = internal::ReadDecimal(e, pos);
    }
    return static_cast<char>(static_cast<uint8_t>(value));
  }
  static constexpr struct {
    std::string_view name;
    char c;
  } kMarkup[] = {{"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
  for (const auto& m : kMarkup) {
    if (e == m.name) return m.c;
  }
  if (e.size() > Vekbase::THTMLLat1Entities::Capacity) return '\0';
  for (int code = Vekbase::THTMLLat1Entities::Low; code <= Vekbase::THTMLLat1Entities::High;
       ++code) {
    if (e == Vekbase::HTMLLat1Entities[static_cast<uint8_t>(code)]) return static_cast<char>(code);
  }
  return '\0';
}

std::string ResolveHTMLEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t semicolon = 0;  // the first ';' at or after the current '&' (npos: none left)
  bool searched = false;
  size_t i = 0;
  while (i < text.size()) {
    const void* amp = std::memchr(text.data() + i, '&', text.size() - i);
    size_t a = amp == nullptr ? text.size() : static_cast<const char*>(amp) - text.data();
    out.append(text, i, a - i);
    if (a == text.size()) break;
    if (!searched || (semicolon != std::string_view::npos && semicolon < a)) {
      semicolon = text.find(';', a);
      searched = true;
    }
    if (semicolon == std::string_view::npos) {  // no ';' anywhere after: the rest stays
      out.append(text, a, std::string_view::npos);
      break;
    }
    char c = HTMLEntityToAnsi(text.substr(a, semicolon - a + 1));
    if (c != '\0') {
      out.push_back(c);
      i = semicolon + 1;
    } else {
      out.push_back('&');
      i = a + 1;
    }
  }
  return out;
}

namespace {

// Whether `ref`, an '&' and the bytes after it with no ';' among them, can no longer be
// recognised whatever follows: a name already longer than every known one, or a number
// whose end is in sight and whose lowest 8 bits are 0.
bool NeverRecognised(std::string_view ref) {
  if (ref.size() < 2) return false;
  if (ref[1] != '#') return ref.size() >= static_cast<size_t>(Vekbase::THTMLLat1Entities::Capacity);
  if (ref.size() < 3) return false;
  // The number is read as if the ';' came next (a reader takes a blank at the very end of its
  // text for no blank); it has ended when the reader stops before that ';'. Only the bytes up
  // to the first that the reader cannot take matter.
  const bool hex = ref[2] == 'x';
  const size_t stop =
      ref.find_first_not_of(hex ? " 0123456789ABCDEFabcdef" : " +-0123456789", hex ? 3 : 2);
  const std::string closed =
      std::string(ref.substr(0, stop == std::string_view::npos ? stop : stop + 1)) + ';';
  int32_t pos = hex ? 4 : 3;
  const int32_t value = hex ? internal::ReadHex(closed, pos) : internal::ReadDecimal(closed, pos);
  const bool ended = pos < static_cast<int32_t>(closed.size());
  return ended && static_cast<uint8_t>(value) == 0;
}

}  // namespace

size_t ResolvedLength(std::string_view text) {
  size_t i = 0;
  size_t semicolon = 0;  // as in ResolveHTMLEntities
  bool searched = false;
  for (;;) {
    const size_t a = text.find('&', i);
    if (a == std::string_view::npos) return text.size();
    if (!searched || (semicolon != std::string_view::npos && semicolon < a)) {
      semicolon = text.find(';', a);
      searched = true;
    }
    if (semicolon != std::string_view::npos) {
      i = HTMLEntityToAnsi(text.substr(a, semicolon - a + 1)) != '\0' ? semicolon + 1 : a + 1;
    } else if (NeverRecognised(text.substr(a))) {
      i = a + 1;
    } else {
      return a;
    }
  }
}

std::string AnsiToHTMLEntity(char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  unsigned v = static_cast<unsigned char>(c);
  std::string out = "&#x";
  if (v >= 16) out.push_back(kHex[v >> 4]);
  out.push_back(kHex[v & 15]);
  out.push_back(';');
  return out;
}

}  // namespace Stringl
