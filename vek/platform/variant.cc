/*
 * Turns tagged values into text and back. VarToStr and VarFromStr switch on the type code and rely
 * on helper pairs (ShortestFloat and ReadFloat, CurrencyText and ReadCurrency, DateText and
 * ReadDate) that must stay inverse to each other. Integers, Boolean and Currency share int_, while
 * Single, Double and Date share float_, so the tag decides which payload counts. AsString and
 * VarToStr call each other; the recursion ends because AsString returns a String's bytes directly.
 */
#include "vek/platform/variant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "vek/platform/datetime.h"
#include "vek/platform/exception.h"
#include "vek/platform/numconv.h"
#include "vek/platform/strutil.h"

namespace vek::platform {
namespace {

constexpr std::string_view kDateFormat = "mm/dd/yyyy hh:nn:ss.zzz";

// Strips the space character only, not tabs or line ends. The result is a view into the caller's
// text.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// to_chars without a precision writes the fewest digits that identify the value within type F, so
// F must be the type the text will be read back as.
template <class F>
std::string ShortestFloat(F v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// "INF", "-INF", "+INF" and "NAN" in any letter case.
bool SpecialFloat(std::string_view s, double& v) {
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (SameTextAscii(s, "inf")) {
    v = neg ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (SameTextAscii(s, "nan")) {
    v = std::nan("");
    return true;
  }
  return false;
}

[[noreturn]] void NotAFloat(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// The syntax is the platform's (TryStrToFloat); the value is rounded from the decimal text
// straight to the target precision, since rounding through a wider type first can land on the
// neighbour of the value that was written.
template <class F>
F ReadFloat(std::string_view text) {
  // `d` serves as syntax check, range check and fallback; the result normally comes from
  // from_chars on the text itself.
  double d;
  std::string_view s = TrimSpaces(text);
  if (SpecialFloat(s, d)) return static_cast<F>(d);
  if (!TryStrToFloat(text, d)) NotAFloat(text);
  // from_chars does not accept a leading '+', so it is dropped here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  F f;
  auto res = std::from_chars(s.data(), s.data() + s.size(), f);
  if (res.ec == std::errc() && res.ptr == s.data() + s.size()) return f;
  // Reached when from_chars did not take the whole text or found it out of range. For Single,
  // "1e39" exceeds the largest float and raises, while "1e-60" passes and becomes 0.
  if (std::fabs(d) > std::numeric_limits<F>::max()) NotAFloat(text);
  return static_cast<F>(d);
}

std::string CurrencyText(int64_t scaled) {
  // Negating in unsigned arithmetic keeps the lowest int64_t defined: its magnitude, 2^63, has no
  // signed counterpart.
  uint64_t mag = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string s = scaled < 0 ? "-" : "";
  s += std::to_string(mag / 10000);
  if (uint64_t frac = mag % 10000) {
    // Adding 10000 preserves leading zeros: 42 becomes "10042", then "0042". As frac is not zero,
    // the trimming loop meets a nonzero digit before the string runs out.
    std::string digits = std::to_string(frac + 10000).substr(1);
    while (digits.back() == '0') digits.pop_back();
    s += "." + digits;
  }
  return s;
}

// A decimal amount: optional sign, digits with at most one '.', at least one digit; more than
// four decimals round half away from zero.
int64_t ReadCurrency(std::string_view text) {
  auto bad = [text]() -> int64_t {
    throw EConvertError("'" + std::string(text) + "' is not a valid currency value");
  };
  std::string_view s = TrimSpaces(text);
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // The magnitude in units of 1/10,000; the limit is that of the negative side.
  const uint64_t limit = uint64_t{1} << 63;
  uint64_t mag = 0;
  int decimals = -1;  // -1 before the point
  int digits = 0;
  bool round_up = false;
  for (char c : s) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return bad();
    ++digits;
    // Four decimals fill the scale; later digits are only checked for being digits, and the fifth
    // alone decides the rounding. "3.14159" collects 31415, and the 9 makes it 31416.
    if (decimals >= 4) {
      if (decimals++ == 4) round_up = c >= '5';
      continue;
    }
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, so that mag * 10 + digit can never pass the limit or wrap.
    if (mag > (limit - digit) / 10) return bad();
    mag = mag * 10 + digit;
    if (decimals >= 0) ++decimals;
  }
  if (digits == 0) return bad();
  // Scales up for decimals not written: "12.5" arrives as 125 with one decimal and takes three
  // steps to 125000.
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) {
    if (mag > limit / 10) return bad();
    mag *= 10;
  }
  if (round_up) ++mag;
  // Rounding may have added the last unit, so the limit is tested again. Exactly 2^63 fits only
  // with a minus sign.
  if (mag > limit || (!neg && mag == limit)) return bad();
  return neg ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
}

std::string DateText(double v) {
  uint16_t y, m, d;
  DecodeDate(v, y, m, d);
  if (y == 0) return ShortestFloat(v);  // outside the calendar: the number itself
  return FormatDateTime(kDateFormat, v);
}

// The date reading comes first, so a plain number is considered only when the text is no date.
// This takes back the numbers DateText writes for values outside the calendar.
double ReadDate(std::string_view text) {
  TDateTime v;
  if (TryStrToDateTime(text, v)) return v;
  double d;
  if (SpecialFloat(TrimSpaces(text), d) || TryStrToFloat(text, d)) return d;
  return StrToDateTime(text);  // raises, naming the text
}

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.type_ = varNull;
  return v;
}

Variant Variant::FromCurrency(int64_t Scaled) {
  Variant v;
  v.type_ = varCurrency;
  v.int_ = Scaled;
  return v;
}

Variant Variant::FromDate(TDateTime Value) {
  Variant v;
  v.type_ = varDate;
  v.float_ = Value;
  return v;
}

bool Variant::IsIntegral() const {
  switch (type_) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varBoolean:
    case varCurrency:
      return true;
    default:
      return false;
  }
}

double Variant::AsDouble() const {
  switch (type_) {
    case varSingle:
    case varDouble:
    case varDate:
      return float_;
    case varCurrency:
      // A double cannot hold every 64-bit amount exactly, which is why VarToStr formats Currency
      // from AsInt64 instead.
      return static_cast<double>(int_) / 10000.0;
    default:
      // Empty, Null and String also land here and give 0, because AsInt64 returns 0 for them.
      return static_cast<double>(AsInt64());
  }
}

std::string Variant::AsString() const { return type_ == varString ? str_ : VarToStr(*this); }

bool Variant::operator==(const Variant& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case varSingle:
    case varDouble:
    case varDate:
      return float_ == other.float_ || (std::isnan(float_) && std::isnan(other.float_));
    case varString:
      return str_ == other.str_;
    default:
      // Empty and Null leave int_ at 0, so each equals itself.
      return int_ == other.int_;
  }
}

std::string VarToStr(const Variant& v) {
  switch (v.VarType()) {
    case varSmallint:
    case varInteger:
    case varByte:
      return IntToStr(v.AsInt64());
    case varSingle:
      // A Single is stored widened to double. Narrowing it is exact and yields "0.1", where the
      // double would print as 0.10000000149011612.
      return ShortestFloat(static_cast<float>(v.AsDouble()));
    case varDouble:
      return ShortestFloat(v.AsDouble());
    case varCurrency:
      return CurrencyText(v.AsInt64());
    case varDate:
      return DateText(v.AsDouble());
    case varBoolean:
      return v.AsBoolean() ? "True" : "False";
    case varString:
      return v.AsString();
    default:
      return "";
  }
}

Variant VarFromStr(std::string_view text, TVarType type) {
  switch (type) {
    case varEmpty:
      return Variant();
    case varNull:
      return Variant::Null();
    case varSmallint:
      return Variant(static_cast<int16_t>(StrToInt(text)));
    case varInteger:
      return Variant(StrToInt(text));
    case varSingle:
      return Variant(ReadFloat<float>(text));
    case varDouble:
      return Variant(ReadFloat<double>(text));
    case varCurrency:
      return Variant::FromCurrency(ReadCurrency(text));
    case varDate:
      return Variant::FromDate(ReadDate(text));
    case varBoolean:
      // No trimming and no error: whatever is not "true" reads as False.
      return Variant(SameTextAscii(text, "true"));
    case varByte:
      return Variant(static_cast<uint8_t>(StrToInt(text)));
    default:
      return Variant(std::string(text));
  }
}

}  // namespace vek::platform
