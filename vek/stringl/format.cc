/*
 * Formats floating-point numbers, truth values and times of day as text. Number formatting builds
 * on the platform layer's fixed and scientific conversions: FormatData picks fixed notation while
 * the magnitude suits the requested decimals and otherwise passes the value to strff with a short
 * exponent. TimeString splits seconds into hours, minutes, seconds and hundredths once and then
 * lets the style choose which parts are written.
 */
#include "vek/stringl/format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "vek/platform/floatfmt.h"

namespace Stringl {
namespace {

using vek::platform::FixedText;
using vek::platform::ScientificText;

constexpr int32_t kMaxField = 255;

// The range of magnitudes that FormatData shows fixed, by number of decimals; each bound is
// the 80-bit value nearest to the decimal one.
constexpr Extended kLower[9] = {VEK_EXTENDED_CONSTANT(1.0L, 0x3FFF, 0x8000000000000000ull),
                                VEK_EXTENDED_CONSTANT(0.1L, 0x3FFB, 0xCCCCCCCCCCCCCCCDull),
                                VEK_EXTENDED_CONSTANT(0.01L, 0x3FF8, 0xA3D70A3D70A3D70Aull),
                                VEK_EXTENDED_CONSTANT(0.001L, 0x3FF5, 0x83126E978D4FDF3Bull),
                                VEK_EXTENDED_CONSTANT(0.0001L, 0x3FF1, 0xD1B71758E219652Cull),
                                VEK_EXTENDED_CONSTANT(0.00001L, 0x3FEE, 0xA7C5AC471B478423ull),
                                VEK_EXTENDED_CONSTANT(0.000001L, 0x3FEB, 0x8637BD05AF6C69B6ull),
                                VEK_EXTENDED_CONSTANT(0.0000001L, 0x3FE7, 0xD6BF94D5E57A42BCull),
                                VEK_EXTENDED_CONSTANT(0.00000001L, 0x3FE4, 0xABCC77118461CEFDull)};
constexpr Extended kUpper[9] = {VEK_EXTENDED_CONSTANT(999999999.0L, 0x401C, 0xEE6B27FC00000000ull),
                                VEK_EXTENDED_CONSTANT(9999999.9L, 0x4016, 0x98967FE666666666ull),
                                VEK_EXTENDED_CONSTANT(999999.99L, 0x4012, 0xF423FFD70A3D70A4ull),
                                VEK_EXTENDED_CONSTANT(99999.999L, 0x400F, 0xC34FFFDF3B645A1Dull),
                                VEK_EXTENDED_CONSTANT(9999.9999L, 0x400C, 0x9C3FFFE5C91D14E4ull),
                                VEK_EXTENDED_CONSTANT(999.99999L, 0x4008, 0xF9FFFFD60E94EE39ull),
                                VEK_EXTENDED_CONSTANT(99.999999L, 0x4005, 0xC7FFFFDE7210BE94ull),
                                VEK_EXTENDED_CONSTANT(9.9999999L, 0x4002, 0x9FFFFFE5280D6543ull),
                                VEK_EXTENDED_CONSTANT(0.99999999L, 0x3FFE, 0xFFFFFFD50CE23B9Full)};

// Leading blanks become '0'; a '-' right after them goes to the front.
void ZeroPad(std::string& s) {
  size_t n = s.find_first_not_of(' ');
  if (n == std::string::npos) n = s.size();
  std::fill(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), '0');
  // Turns "  -12" first into "00-12" and then into "-0012". The '0' has to be written before the
  // '-': with no leading blanks both go to index 0, and the sign must win. The length test covers
  // a string of blanks alone.
  if (n < s.size() && s[n] == '-') {
    s[n] = '0';
    s[0] = '-';
  }
}

void AppendNumber(std::string& out, uint64_t v, int min_digits, char pad) {
  // Twenty digits are enough for the largest uint64_t. They are collected lowest first and written
  // out backwards, and the do loop ensures that 0 still yields one digit.
  char buf[20];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = n; i < min_digits; ++i) out.push_back(pad);
  while (n > 0) out.push_back(buf[--n]);
}

}  // namespace

// A negative `width` asks for zeros instead of blanks in a field of its absolute size. Decimals of
// 0 or more give fixed notation, -2 gives scientific with a two-digit exponent, and other negative
// values keep the four-digit exponent.
std::string strff(Extended x, int32_t width, int32_t decimals) {
  const bool zeros = width < 0;
  // Widened to 64 bits first, because the absolute value of the smallest int32_t does not fit in
  // 32.
  const int32_t w = std::min<int64_t>(std::llabs(static_cast<int64_t>(width)), kMaxField);
  decimals = std::min(decimals, kMaxField);
  if (!vek::platform::IsFinite(x)) return FixedText(x, w, 0);  // the word, blank-padded
  std::string s;
  if (decimals == -2) {
    // Two characters wider than wanted, since two exponent digits are erased below.
    s = ScientificText(x, w + 2);
    size_t n = s.size();  // ends with 'E', a sign and four digits
    // Tests the two leading exponent digits before they are erased. "E+0012" shortens to "E+12",
    // but "E+0123" would lose its 1, so such a number is shown as asterisks instead.
    bool small = s[n - 4] == '0' && s[n - 3] == '0';
    s.erase(n - 4, 2);
    if (!small) std::fill(s.begin(), s.end(), '*');
  } else if (decimals < 0) {
    s = ScientificText(x, w);
  } else {
    s = FixedText(x, w, decimals);
  }
  if (zeros) ZeroPad(s);
  return s;
}

std::string FormatData(double x, int32_t width, int32_t decimals) {
  // NaN fails both range comparisons below and infinity exceeds every upper bound, so both end up
  // in strff. Zero lies below the lower bounds and therefore needs its own test.
  Extended ax = vek::platform::Abs(static_cast<Extended>(x));
  if (decimals >= 0 && decimals <= 8 &&
      (x == 0 || (kLower[decimals] <= ax && ax <= kUpper[decimals]))) {
    return FixedText(x, std::min(width, kMaxField), decimals);
  }
  // Added in 64 bits so that a width near the int32_t limit cannot overflow before the clamp. A
  // width of 10 becomes 16.
  int64_t w = std::clamp<int64_t>(static_cast<int64_t>(width) + 6, -kMaxField, kMaxField);
  return strff(x, static_cast<int32_t>(w), -2);
}

std::string BoolToStr(bool flag, int32_t form) {
  static constexpr const char* kForms[6][2] = {{"FALSE", "TRUE"}, {"F", "T"},  {".F.", ".T."},
                                               {"0", "1"},        {"0", "-1"}, {"00", "FF"}};
  // Keeps the index inside the table; an unknown form behaves like form 0.
  if (form < 0 || form > 5) form = 0;
  return kForms[form][flag ? 1 : 0];
}

std::string TimeString(double seconds, uint8_t style) {
  if (style > 5) return "";
  // Written as a negation so that NaN, for which every comparison is false, becomes 0 together
  // with negative values.
  if (!(seconds >= 0) || std::isinf(seconds)) seconds = 0;
  // Below this limit the whole seconds fit the integer conversion; from it on the hours are
  // computed in floating point and the hundredths stay 0.
  const bool big = !(seconds < 9223372036854775808.0);  // 2^63
  uint64_t h = 0, m, s, c = 0;
  Extended big_hours = 0;
  if (!big) {
    uint64_t whole = static_cast<uint64_t>(seconds);
    // The fraction times 100 is exact in 80 bits, so the cut falls where the true value lies.
    Extended frac = static_cast<Extended>(seconds) - static_cast<Extended>(whole);
    // The cast truncates, so 59.999 shows 59 seconds and 99 hundredths and never carries into the
    // next minute.
    c = static_cast<uint64_t>(frac * 100);
    h = whole / 3600;
    m = whole % 3600 / 60;
    s = whole % 60;
  } else {
    uint64_t rest = static_cast<uint64_t>(std::fmod(seconds, 3600.0));  // fmod is exact
    big_hours = vek::platform::Floor(static_cast<Extended>(seconds) / 3600);
    m = rest / 60;
    s = rest % 60;
  }
  const bool pm = big || h >= 12;
  // The hours, at least two characters wide with `pad`; on the twelve-hour clock 0 h is 12.
  auto hours = [&](std::string& out, char pad, bool twelve) {
    std::string digits;
    if (big) {
      digits = FixedText(twelve ? big_hours - 12 : big_hours, 0, 0);
    } else {
      // On the twelve-hour clock 0 becomes 12, 12 stays and 13 becomes 1.
      AppendNumber(digits, twelve ? (h == 0 ? 12 : (h > 12 ? h - 12 : h)) : h, 1, '0');
    }
    if (digits.size() < 2) out.push_back(pad);
    out += digits;
  };
  auto two = [](std::string& out, uint64_t v) { AppendNumber(out, v, 2, '0'); };
  std::string out;
  // For 3661 seconds style 0 gives "01:01:01.00", style 2 " 1h01" and style 5 " 1:01a".
  switch (style) {
    case 0:
      hours(out, '0', false);
      out += ':', two(out, m), out += ':', two(out, s), out += '.', two(out, c);
      break;
    case 1:
      hours(out, '0', false);
      out += ':', two(out, m), out += ':', two(out, s);
      break;
    case 2:
      hours(out, ' ', false);
      out += 'h', two(out, m);
      break;
    case 3:
      hours(out, ' ', false);
      out += 'h', two(out, m), out += '\'', two(out, s), out += '"';
      break;
    case 4:
      hours(out, '0', false);
      out += ':', two(out, m);
      break;
    // Only style 5 gets here, as larger values have already returned.
    default:
      hours(out, ' ', true);
      out += ':', two(out, m), out += (pm ? 'p' : 'a');
      break;
  }
  return out;
}

}  // namespace Stringl
