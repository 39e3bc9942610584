#include "vek/platform/numconv.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#if !defined(_WIN32)
#include <locale.h>
#endif

#include "vek/platform/exception.h"
#include "vek/platform/strutil.h"

namespace vek::platform {
namespace {

// Parses into the magnitude, failing on overflow of `limit` or on any stray byte.
bool ParseInteger(std::string_view s, uint64_t limit_pos, uint64_t limit_neg, bool& negative,
                  uint64_t& magnitude) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  unsigned base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == s.size()) return false;
  uint64_t limit = negative ? limit_neg : limit_pos;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    int d = base == 16 ? HexDigitValue(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
    if (d < 0) return false;
    if (v > (limit - static_cast<uint64_t>(d)) / base) return false;
    v = v * base + static_cast<uint64_t>(d);
  }
  magnitude = v;
  return true;
}

template <class Int>
bool TryInt(std::string_view s, Int& value) {
  using U = std::make_unsigned_t<Int>;
  bool negative;
  uint64_t m;
  uint64_t max = static_cast<uint64_t>(std::numeric_limits<Int>::max());
  if (!ParseInteger(s, max, max + 1, negative, m)) return false;
  value = static_cast<Int>(negative ? static_cast<U>(0u - static_cast<U>(m)) : static_cast<U>(m));
  return true;
}

// Checks the float syntax and returns the number's text without blanks (`clean`).
bool FloatSyntax(std::string_view s, std::string_view& clean) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  std::string_view t = s.substr(b, e - b);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      ++digits;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != t.size()) return false;
  clean = t;
  return true;
}

}  // namespace

bool TryStrToInt(std::string_view s, int32_t& value) { return TryInt(s, value); }
bool TryStrToInt64(std::string_view s, int64_t& value) { return TryInt(s, value); }

bool TryStrToFloat(std::string_view s, Extended& value) {
  std::string_view t;
  if (!FloatSyntax(s, t)) return false;
  Extended v = 0;
  bool out_of_range = false;
  if (!DecimalToExtended(t, v, out_of_range) || IsInf(v)) return false;
  value = v;
  return true;
}

namespace {

// Converts a complete decimal float text with the C library's exact conversion to F (long
// double or double), whatever the locale: it is given the text with the point the locale in
// force expects (always '.' through the "C" locale object on POSIX). False unless the whole
// text is a plain decimal number.
template <class F>
bool DecimalTo(std::string_view text, F& value, bool& out_of_range) {
  std::string buf(text);
  if (buf.empty()) return false;
  // The C library also reads blanks, hexadecimal floats, infinities and NaNs; a decimal text
  // has none of them.
  for (char c : buf)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return false;
  errno = 0;
  char* end = nullptr;
#if defined(_WIN32)
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '.' && point[0] != 0 && point[1] == 0)
    for (char& c : buf)
      if (c == '.') c = point[0];
  if constexpr (std::is_same_v<F, double>)
    value = std::strtod(buf.c_str(), &end);
  else
    value = std::strtold(buf.c_str(), &end);
#else
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if constexpr (std::is_same_v<F, double>)
    value = strtod_l(buf.c_str(), &end, c_locale);
  else
    value = strtold_l(buf.c_str(), &end, c_locale);
#endif
  // The C library reports ERANGE for a subnormal result too, which it has still rounded to the
  // nearest value; only a result that overflowed or became 0 is out of range.
  out_of_range = errno == ERANGE && (std::isinf(value) || value == 0);
  if (end != buf.c_str() + buf.size()) return false;
  if (out_of_range && !std::isinf(value)) value = std::signbit(value) ? F(-0.0) : F(0);
  return true;
}

}  // namespace

bool DecimalToExtended(std::string_view text, Extended& value, bool& out_of_range) {
#if VEK_EXTENDED_IS_SOFT
  return SoftExtended::FromDecimal(text, value, out_of_range);
#else
  return DecimalTo(text, value, out_of_range);
#endif
}

bool TryStrToFloat(std::string_view s, double& value) {
  std::string_view t;
  if (!FloatSyntax(s, t)) return false;
  // Straight to double: going through Extended would round twice.
  double v = 0;
  bool out_of_range = false;
  if (!DecimalTo(t, v, out_of_range) || std::isinf(v)) return false;
  value = v;
  return true;
}

int32_t StrToInt(std::string_view s) {
  int32_t v;
  if (!TryStrToInt(s, v))
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!TryStrToInt64(s, v))
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

Extended StrToFloat(std::string_view s) {
  Extended v;
  if (!TryStrToFloat(s, v))
    throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

int32_t StrToIntDef(std::string_view s, int32_t fallback) {
  int32_t v;
  return TryStrToInt(s, v) ? v : fallback;
}

std::string IntToStr(int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string IntToHex(uint64_t v, int digits) {
  std::string s;
  do {
    s.insert(s.begin(), "0123456789ABCDEF"[v & 15]);
    v >>= 4;
  } while (v != 0);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return s;
}

}  // namespace vek::platform
