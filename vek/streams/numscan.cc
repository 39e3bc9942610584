#include "vek/streams/numscan.h"

#include <string>

#include "vek/platform/numconv.h"
#include "vek/platform/strutil.h"
#include "vek/streams/internal/bytesource.h"
#include "vek/univconst/univconst.h"

namespace Streams {
namespace {

using internal::ByteSource;

enum CharClass : uint8_t { kSeparator, kWhite, kSign, kDigit, kExponent, kOther };

CharClass Classify(uint8_t b, bool at_end, int32_t separator) {
  if (at_end) return kOther;
  b = vek::platform::UpperAscii(b);
  if ((b == '.' && (separator == 1 || separator == 3)) ||
      (b == ',' && (separator == 2 || separator == 3)))
    return kSeparator;
  switch (b) {
    case 9:
    case 10:
    case 13:
    case 32:
      return kWhite;
    case '+':
    case '-':
      return kSign;
    case 'E':
      return kExponent;
    default:
      return b >= '0' && b <= '9' ? kDigit : kOther;
  }
}

constexpr int8_t kDone = 9;
constexpr int8_t kFail = -1;
constexpr int8_t kExpIfAllowed = 10;  // 6 with the exponent allowed, else done

// Next state by state (1…8) and class.
constexpr int8_t kNext[9][6] = {
    {},
    /* 1 start */ {4, 1, 2, 3, kFail, kFail},
    /* 2 after sign */ {4, kFail, kFail, 3, kFail, kFail},
    /* 3 integer digits */ {4, kDone, kDone, 3, kExpIfAllowed, kDone},
    /* 4 after separator */ {kFail, kDone, kDone, 5, kExpIfAllowed, kDone},
    /* 5 fraction digits */ {kFail, kDone, kDone, 5, kExpIfAllowed, kDone},
    /* 6 after exponent mark */ {kFail, kFail, 7, 8, kFail, kFail},
    /* 7 after exponent sign */ {kFail, kFail, kFail, 8, kFail, kFail},
    /* 8 exponent digits */ {kDone, kDone, kDone, 8, kDone, kDone},
};

constexpr int kMaxExponentDigitsValue = 4200;

// The value of a number text the scanner accepted. Such a text has the form
// [sign] digits [. digits] [E [sign] digits]; the conversion fails only when the mantissa has
// no digit (0 then) or when the value lies beyond the 80-bit range (the double limit then).
double Convert(const std::string& text) {
  vek::platform::Extended v = 0;
  if (!vek::platform::TryStrToFloat(text, v)) {
    size_t mantissa_end = text.find_first_of("Ee");
    if (text.find_first_of("123456789") >= mantissa_end) return 0;
    v = (text[0] == '-' ? -1 : 1) * Univconst::uc_MaxExtended;
  }
  if (v > Univconst::uc_MaxDouble) return static_cast<double>(Univconst::uc_MaxDouble);
  if (v < -Univconst::uc_MaxDouble) return static_cast<double>(-Univconst::uc_MaxDouble);
  return static_cast<double>(v);
}

}  // namespace

int32_t ScanStreamDecimal(TStream& InStream) {
  ByteSource src(InStream);
  uint8_t b = 0;
  bool have;
  while ((have = src.Next(b)) && b == ' ') {
  }
  bool negative = false;
  if (have && (b == '-' || b == '+')) {
    negative = b == '-';
    have = src.Next(b);
  }
  uint32_t value = 0;
  while (have && b >= '0' && b <= '9') {
    value = value * 10 + static_cast<uint32_t>(b - '0');
    have = src.Next(b);
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

double ScanStreamFPNum(TStream& InStream, bool AllowExponent, int32_t DecimalSeparator) {
  ByteSource src(InStream);
  std::string text;
  int exponent_value = 0;  // of the exponent digits so far, held at a bound past 4200
  int state = 1;
  bool at_end = false;
  for (;;) {
    uint8_t b = 0;
    at_end = !src.Next(b);
    int next = kNext[state][Classify(b, at_end, DecimalSeparator)];
    if (next == kExpIfAllowed) next = AllowExponent ? 6 : kDone;
    if (next == kDone || next == kFail) {
      if (!at_end) src.Back();
      if (next == kFail) return 0;
      break;
    }
    if (next == 8) {
      int d = b - '0';
      exponent_value = state == 8 ? std::min(exponent_value * 10 + d, 100000) : d;
    }
    if (b > 32 && exponent_value <= kMaxExponentDigitsValue)
      text += b == ',' ? '.' : static_cast<char>(b);
    state = next;
  }
  if (!text.empty() && text.back() == '.') text += '0';
  return Convert(text);
}

}  // namespace Streams
