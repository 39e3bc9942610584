// Decimal text to and from the software extended float, exactly: the value is compared with
// whole numbers of as many words as it takes, so every result is the correctly rounded one.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vek/platform/softextended.h"

namespace vek::platform {
namespace {

// A non-negative integer of 32-bit words, the least significant first, no leading zero word.
struct Big {
  std::vector<uint32_t> w;

  void Trim() {
    while (!w.empty() && w.back() == 0) w.pop_back();
  }
  bool Zero() const { return w.empty(); }
  void MulAdd(uint32_t mul, uint32_t add) {
    uint64_t carry = add;
    for (uint32_t& x : w) {
      const uint64_t cur = static_cast<uint64_t>(x) * mul + carry;
      x = static_cast<uint32_t>(cur);
      carry = cur >> 32;
    }
    if (carry != 0) w.push_back(static_cast<uint32_t>(carry));
  }
  void MulPow5(int64_t k) {
    constexpr uint32_t kPow5_13 = 1220703125u;  // 5^13
    for (; k >= 13; k -= 13) MulAdd(kPow5_13, 0);
    uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    if (rest != 1) MulAdd(rest, 0);
  }
  int64_t BitLength() const {
    if (w.empty()) return 0;
    int top = 32;
    while (((w.back() >> (top - 1)) & 1) == 0) --top;
    return static_cast<int64_t>(w.size() - 1) * 32 + top;
  }
  void ShiftLeft(int64_t bits) {
    if (w.empty() || bits == 0) return;
    const size_t words = static_cast<size_t>(bits / 32);
    const int b = static_cast<int>(bits % 32);
    if (b != 0) {
      uint32_t carry = 0;
      for (uint32_t& x : w) {
        const uint32_t next = x >> (32 - b);
        x = (x << b) | carry;
        carry = next;
      }
      if (carry != 0) w.push_back(carry);
    }
    w.insert(w.begin(), words, 0);
  }
  void ShiftRight1() {
    for (size_t i = 0; i < w.size(); ++i) {
      w[i] = (w[i] >> 1) | (i + 1 < w.size() ? w[i + 1] << 31 : 0);
    }
    Trim();
  }
  // this -= b, for this >= b.
  void Sub(const Big& b) {
    int64_t borrow = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      int64_t cur = static_cast<int64_t>(w[i]) - borrow - (i < b.w.size() ? b.w[i] : 0);
      borrow = cur < 0 ? 1 : 0;
      w[i] = static_cast<uint32_t>(cur + (borrow << 32));
    }
    Trim();
  }
  // Decimal digits, trailing zeros included ("" for 0).
  std::string Decimal() const {
    std::vector<uint32_t> v = w;
    std::string out;  // backwards
    while (!v.empty()) {
      uint64_t rem = 0;
      for (size_t i = v.size(); i-- > 0;) {
        const uint64_t cur = (rem << 32) | v[i];
        v[i] = static_cast<uint32_t>(cur / 1000000000u);
        rem = cur % 1000000000u;
      }
      while (!v.empty() && v.back() == 0) v.pop_back();
      for (int i = 0; i < 9; ++i, rem /= 10) out.push_back(static_cast<char>('0' + rem % 10));
    }
    while (!out.empty() && out.back() == '0') out.pop_back();
    return std::string(out.rbegin(), out.rend());
  }
};

int CompareBig(const Big& a, const Big& b) {
  if (a.w.size() != b.w.size()) return a.w.size() < b.w.size() ? -1 : 1;
  for (size_t i = a.w.size(); i-- > 0;) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

// The most significant digits kept; the rest only tell whether they are all zero. A value
// halfway between two neighbours has at most about 11,520 significant digits, so the digits
// kept and that one fact decide every rounding.
constexpr size_t kMaxDigits = 12000;
// Beyond these decimal positions of the leading digit the value overflows or is below half the
// smallest denormal.
constexpr int64_t kTopPosition = 4933;
constexpr int64_t kBottomPosition = -4951;

}  // namespace

bool SoftExtended::FromDecimal(std::string_view text, SoftExtended& value, bool& out_of_range) {
  out_of_range = false;
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  std::string digits;  // significant digits, the first non-zero
  bool dropped_nonzero = false;
  int64_t point = 0;  // decimal position of the point relative to the digits' start
  size_t mantissa_digits = 0;
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++mantissa_digits;
    if (digits.empty() && c == '0') {
      if (seen_point) --point;
      continue;
    }
    if (digits.size() < kMaxDigits) {
      digits.push_back(c);
    } else if (c != '0') {
      dropped_nonzero = true;
    }
    if (!seen_point) ++point;
  }
  if (mantissa_digits == 0) return false;
  int64_t exp = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) eneg = text[i++] == '-';
    size_t exp_digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exp_digits) {
      if (exp < 1000000000) exp = exp * 10 + (text[i] - '0');
    }
    if (exp_digits == 0) return false;
    if (eneg) exp = -exp;
  }
  if (i != text.size()) return false;
  if (digits.empty()) {
    value = FromBits(neg ? 0x8000 : 0, 0);
    return true;
  }
  const int64_t position = point + exp;  // value in [10^(position-1), 10^position)
  if (position > kTopPosition) {
    value = std::numeric_limits<SoftExtended>::infinity();
    if (neg) value = -value;
    out_of_range = true;
    return true;
  }
  if (position < kBottomPosition) {
    value = FromBits(neg ? 0x8000 : 0, 0);
    out_of_range = true;
    return true;
  }
  if (dropped_nonzero) digits.push_back('1');
  // value = n * 10^e10 = n * 5^e10 * 2^e10
  const int64_t e10 = position - static_cast<int64_t>(digits.size());
  Big num, den;
  num.w.reserve(digits.size() / 9 + 2);
  for (size_t at = 0; at < digits.size(); at += 9) {
    const size_t len = std::min<size_t>(9, digits.size() - at);
    uint32_t chunk = 0, scale = 1;
    for (size_t k = 0; k < len; ++k)
      chunk = chunk * 10 + static_cast<uint32_t>(digits[at + k] - '0');
    for (size_t k = 0; k < len; ++k) scale *= 10;
    if (num.w.empty()) {
      if (chunk != 0) num.w.push_back(chunk);
    } else {
      num.MulAdd(scale, chunk);
    }
  }
  den.w.push_back(1);
  if (e10 >= 0) {
    num.MulPow5(e10);
  } else {
    den.MulPow5(-e10);
  }
  const int64_t b2 = e10;
  // The leading bit's power of two.
  int64_t t = num.BitLength() - den.BitLength();
  {
    Big a = num, b = den;
    if (t < 0) a.ShiftLeft(-t);
    if (t > 0) b.ShiftLeft(t);
    if (CompareBig(a, b) < 0) --t;
  }
  const int64_t lead = t + b2;
  if (lead > 16383) {
    value = std::numeric_limits<SoftExtended>::infinity();
    if (neg) value = -value;
    out_of_range = true;
    return true;
  }
  const int64_t lsb = std::max<int64_t>(lead - 63, 1 - 16383 - 63);
  const int64_t s = b2 - lsb;
  if (s >= 0) {
    num.ShiftLeft(s);
  } else {
    den.ShiftLeft(-s);
  }
  // q = floor(num / den) < 2^64, one bit at a time.
  Big d = den;
  d.ShiftLeft(63);
  uint64_t q = 0;
  for (int bit = 63; bit >= 0; --bit) {
    if (CompareBig(num, d) >= 0) {
      num.Sub(d);
      q |= uint64_t{1} << bit;
    }
    d.ShiftRight1();
  }
  uint64_t lo = 0;
  if (!num.Zero()) {
    num.ShiftLeft(1);
    const int c = CompareBig(num, den);
    lo = c > 0 ? (uint64_t{1} << 63) | 1 : (c == 0 ? uint64_t{1} << 63 : 1);
  }
  value = FromScaled(neg, static_cast<int>(lsb), q, lo);
  out_of_range = value.IsInf() || value.Significand() == 0;
  return true;
}

namespace {

// "D" with the exponent: the digits of a candidate as a text FromDecimal reads.
bool ReadsBack(const std::string& digits, int64_t position, SoftExtended x) {
  std::string text = digits;
  text.append(1, 'e').append(std::to_string(position - static_cast<int64_t>(digits.size())));
  SoftExtended y;
  bool out_of_range;
  if (!SoftExtended::FromDecimal(text, y, out_of_range)) return false;
  return y.Significand() == x.Significand() && y.SignExponent() == (x.SignExponent() & 0x7FFF);
}

// Adds one to the last digit; true if the carry made the digits one longer ("99" -> "100").
bool Increment(std::string& digits) {
  size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.insert(digits.begin(), '1');
    return true;
  }
  ++digits[i - 1];
  return false;
}

}  // namespace

std::string ShortestDecimal(SoftExtended x) {
  const std::string sign = x.Negative() ? "-" : "";
  if (x.IsNaN()) return x.Negative() ? "-nan" : "nan";
  if (x.IsInf()) return x.Negative() ? "-inf" : "inf";
  const int biased = x.SignExponent() & 0x7FFF;
  const uint64_t m = x.Significand();
  if (m == 0) return x.Negative() ? "-0" : "0";
  const int64_t e = (biased == 0 ? 1 : biased) - 16383 - 63;
  // The exact digits: m * 2^e = all * 10^(position - digits).
  Big big;
  big.w = {static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32)};
  big.Trim();
  int64_t scale = 0;
  if (e >= 0) {
    big.ShiftLeft(e);
  } else {
    big.MulPow5(-e);
    scale = e;
  }
  std::string all = big.Decimal();
  int64_t position = static_cast<int64_t>(all.size()) + scale;
  while (all.size() > 1 && all.back() == '0') all.pop_back();
  std::string best;
  int64_t best_position = position;
  for (size_t n = 1; n <= all.size(); ++n) {
    if (n == all.size()) {
      best = all;
      break;
    }
    std::string down = all.substr(0, n);
    std::string up = down;
    int64_t up_position = position + (Increment(up) ? 1 : 0);
    const bool down_ok = ReadsBack(down, position, x);
    const bool up_ok = ReadsBack(up, up_position, x);
    if (!down_ok && !up_ok) continue;
    bool take_up = up_ok;
    if (down_ok && up_ok) {
      // The nearer one; the rest of the digits against one half.
      const std::string rest = all.substr(n);
      const bool above_half = rest[0] > '5' || (rest[0] == '5' && rest.size() > 1);
      const bool half = rest == "5";
      take_up = above_half || (half && ((down.back() - '0') % 2 != 0));
    }
    best = take_up ? up : down;
    best_position = take_up ? up_position : position;
    break;
  }
  while (best.size() > 1 && best.back() == '0') best.pop_back();
  const int64_t n = static_cast<int64_t>(best.size());
  // Scientific: d[.ddd]e±XX.
  std::string sci(1, best[0]);
  if (n > 1) sci.append(1, '.').append(best, 1, std::string::npos);
  const int64_t x10 = best_position - 1;
  sci += x10 < 0 ? "e-" : "e+";
  const int64_t magnitude = x10 < 0 ? -x10 : x10;
  if (magnitude < 10) sci.push_back('0');
  sci.append(std::to_string(magnitude));
  // Plain.
  std::string plain;
  if (best_position <= 0) {
    plain.append("0.").append(static_cast<size_t>(-best_position), '0').append(best);
  } else if (best_position < n) {
    plain.append(best, 0, static_cast<size_t>(best_position)).append(1, '.');
    plain.append(best, static_cast<size_t>(best_position), std::string::npos);
  } else {
    // A whole number too long for its shortest digits: the plain form writes it exactly, as
    // the C++ library does, rather than padding the short digits with zeros.
    const std::string exact = all.substr(
        0, static_cast<size_t>(std::min<int64_t>(position, static_cast<int64_t>(all.size()))));
    plain = exact;
    plain.append(static_cast<size_t>(position) - exact.size(), '0');
  }
  std::string out = sign;
  out.append(plain.size() <= sci.size() ? plain : sci);
  return out;
}

}  // namespace vek::platform
