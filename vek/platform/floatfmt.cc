#include "vek/platform/floatfmt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "vek/platform/internal/floatfmt.h"

namespace vek::platform {
namespace {

// The longest field and the most decimals a rendering takes; beyond that the text would be
// padding or digits nobody reads, and a bad argument must not make a giant string.
constexpr int kMaxField = 4096;

constexpr uint64_t kPow10[20] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull,
                                 10000000000000000000ull};

// The 64-bit significand and the power of two of a finite value: |value| = m * 2^e.
void Decompose(Extended value, uint64_t& m, int& e) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &value, sizeof value);
  std::memcpy(&m, bytes, 8);
  int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  // A denormal has the exponent field 0 and stands for 2^-16382 like the smallest normal.
  e = (biased == 0 ? 1 : biased) - 16383 - 63;
}

void SetZero(TFloatDigits& out) {
  out.Exponent = 0;
  out.Digits.clear();
}

// Stores q (non-zero) as the digits of a value with the point `k` places left of q's end.
void StoreInteger(uint64_t q, int64_t k, TFloatDigits& out) {
  char buf[20];
  int n = 0;
  while (q != 0) {
    buf[n++] = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  int first_kept = 0;  // buf holds the digits backwards; skip trailing zeros
  while (buf[first_kept] == '0') ++first_kept;
  out.Digits.assign(n - first_kept, '0');
  for (int i = 0; i < n - first_kept; ++i) out.Digits[i] = buf[n - 1 - i];
  out.Exponent = static_cast<int32_t>(n - k);
}

struct U128 {
  uint64_t hi, lo;
};

U128 Mul64(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
  unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
  uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32, b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
  uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
  uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
#endif
}

// q = p / 2^s rounded half up; false when q does not fit in 64 bits.
bool RoundShift(U128 p, int s, uint64_t& q) {
  uint64_t half;
  if (s == 0) {
    if (p.hi != 0) return false;
    q = p.lo;
    return true;
  } else if (s < 64) {
    if ((p.hi >> s) != 0) return false;
    q = (p.lo >> s) | (p.hi << (64 - s));
    half = (p.lo >> (s - 1)) & 1;
  } else if (s == 64) {
    q = p.hi;
    half = p.lo >> 63;
  } else if (s < 128) {
    q = p.hi >> (s - 64);
    half = (p.hi >> (s - 65)) & 1;
  } else {
    q = 0;
    half = s == 128 ? p.hi >> 63 : 0;
  }
  if (half != 0 && ++q == 0) return false;
  return true;
}

// A small unsigned integer of 32-bit words (least significant first) for values up to 2^256:
// enough for m * 10^38 and for m * 2^128.
struct Words {
  uint32_t w[8] = {};
  int n = 0;  // words in use; the top one is non-zero

  explicit Words(uint64_t v) {
    w[0] = static_cast<uint32_t>(v);
    w[1] = static_cast<uint32_t>(v >> 32);
    n = w[1] != 0 ? 2 : (w[0] != 0 ? 1 : 0);
  }
  void Mul(uint32_t v) {
    uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      uint64_t cur = static_cast<uint64_t>(w[i]) * v + carry;
      w[i] = static_cast<uint32_t>(cur);
      carry = cur >> 32;
    }
    if (carry != 0) w[n++] = static_cast<uint32_t>(carry);
  }
  uint32_t Div(uint32_t v) {  // returns the remainder
    uint64_t rem = 0;
    for (int i = n; i-- > 0;) {
      uint64_t cur = (rem << 32) | w[i];
      w[i] = static_cast<uint32_t>(cur / v);
      rem = cur % v;
    }
    while (n > 0 && w[n - 1] == 0) --n;
    return static_cast<uint32_t>(rem);
  }
  void MulPow10(int64_t k) {
    for (; k >= 9; k -= 9) Mul(1000000000u);
    if (k > 0) Mul(static_cast<uint32_t>(kPow10[k]));
  }
  void DivPow10(int64_t k) {
    for (; k >= 9 && n > 0; k -= 9) Div(1000000000u);
    if (k > 0 && n > 0) Div(static_cast<uint32_t>(kPow10[k]));
  }
  bool Bit(int64_t i) const { return i >= 0 && i < 32 * n && ((w[i / 32] >> (i % 32)) & 1) != 0; }
  uint64_t Word(int64_t i) const { return i < n ? w[i] : 0; }
  // The value shifted right by s (>= 0) as 64 bits; false if it does not fit.
  bool ShiftedTo64(int64_t s, uint64_t& q) const {
    const int64_t wi = s / 32;
    const int bi = static_cast<int>(s % 32);
    if (n > wi + 3) return false;
    uint64_t a = Word(wi), b = Word(wi + 1), c = Word(wi + 2);
    if (bi == 0) {
      q = a | b << 32;
      return c == 0;
    }
    q = (a >> bi) | (b << (32 - bi)) | (c << (64 - bi));
    return (c >> bi) == 0;
  }
  // m * 2^e for 0 <= e <= 128.
  static Words Shifted(uint64_t m, int e) {
    Words v(0);
    const int wi = e / 32, bi = e % 32;
    v.w[wi] = static_cast<uint32_t>(m << bi);
    v.w[wi + 1] = static_cast<uint32_t>((m << bi) >> 32);
    v.w[wi + 2] = bi == 0 ? 0 : static_cast<uint32_t>(m >> (64 - bi));
    v.n = wi + 3;
    while (v.n > 0 && v.w[v.n - 1] == 0) --v.n;
    return v;
  }
};

// round(m * 2^e * 10^k), half up, for the ranges the word integers hold; false elsewhere.
bool WideScaled(uint64_t m, int e, int64_t k, uint64_t& q) {
  if (k >= 0) {
    if (k > 38 || e >= 0) return false;
    Words v(m);
    v.MulPow10(k);
    bool half = v.Bit(-static_cast<int64_t>(e) - 1);
    if (!v.ShiftedTo64(-static_cast<int64_t>(e), q)) return false;
    return !(half && ++q == 0);
  }
  // Dividing: floor(x / 10^(j-1)) holds the first dropped digit in its last place.
  if (e > 128 || -k > 60) return false;
  Words v = e <= 0 ? Words(-e >= 64 ? 0 : m >> -e) : Words::Shifted(m, e);
  v.DivPow10(-k - 1);
  uint32_t digit = v.Div(10);
  if (!v.ShiftedTo64(0, q)) return false;
  return !(digit >= 5 && ++q == 0);
}

// round(m * 2^e * 10^k), half up; false where the numbers do not fit.
bool Scaled(uint64_t m, int e, int64_t k, uint64_t& q) {
  if (e <= 0 && k >= 0 && k <= 19) return RoundShift(Mul64(m, kPow10[k]), -e, q);
  if (e <= 0 && k < 0 && k >= -19) {
    uint64_t ip = -e >= 64 ? 0 : m >> -e;
    uint64_t p = kPow10[-k], r = ip % p;
    q = ip / p + (r >= p - r ? 1 : 0);
    return true;
  }
  return WideScaled(m, e, k, q);
}

// The fixed-width path of FloatToDigits; false where the numbers do not fit (then the exact
// algorithm decides).
bool FastDigits(uint64_t m, int e, int32_t sig, int32_t dec, TFloatDigits& out) {
  if ((m >> 63) == 0) return false;  // denormal: leave it to the exact path
  // 2^(e+63) <= x < 2^(e+64); the point position is this estimate or one more.
  int64_t point = static_cast<int64_t>(std::floor((e + 63) * 0.30102999566398119521)) + 1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int64_t k = std::min<int64_t>(dec, static_cast<int64_t>(sig) - point);
    uint64_t q;
    if (!Scaled(m, e, k, q)) return false;
    if (q == 0) {
      SetZero(out);
      return true;
    }
    int nd = 1;
    while (nd < 20 && q >= kPow10[nd]) ++nd;
    if (nd > sig && attempt == 0) {  // the estimate was one short (or a carry): once more
      ++point;
      continue;
    }
    StoreInteger(q, k, out);
    return true;
  }
  return false;
}

// The start both digit algorithms share: the sign into `out`, the value as m x 2^e, and a
// count of significant digits below 1 taken as 1. False, with `out` holding no digits, for 0
// and for values that are not finite.
bool BeginDigits(Extended value, int32_t& sig, uint64_t& m, int& e, TFloatDigits& out) {
  out.Negative = value < 0;
  Decompose(value, m, e);
  if (m == 0 || !IsFinite(value)) {
    SetZero(out);
    return false;
  }
  if (sig < 1) sig = 1;
  return true;
}

// --- the exact algorithm -------------------------------------------------------------------

// Decimal digits of a multi-word integer (little-endian 32-bit words), "" for 0.
std::string BigToDecimal(std::vector<uint32_t> words) {
  std::string chunks;  // nine digits per step, least significant chunk first, each reversed
  while (!words.empty()) {
    uint64_t rem = 0;
    for (size_t i = words.size(); i-- > 0;) {
      uint64_t cur = (rem << 32) | words[i];
      words[i] = static_cast<uint32_t>(cur / 1000000000u);
      rem = cur % 1000000000u;
    }
    while (!words.empty() && words.back() == 0) words.pop_back();
    for (int i = 0; i < 9; ++i) {
      chunks.push_back(static_cast<char>('0' + rem % 10));
      rem /= 10;
    }
  }
  while (!chunks.empty() && chunks.back() == '0') chunks.pop_back();
  return std::string(chunks.rbegin(), chunks.rend());
}

}  // namespace

namespace internal {

void ExactDigits(Extended value, int32_t sig, int32_t dec, TFloatDigits& out) {
  uint64_t m;
  int e;
  if (!BeginDigits(value, sig, m, e, out)) return;

  // Integer part.
  std::vector<uint32_t> words;
  if (e >= 0) {
    words.assign(static_cast<size_t>(e / 32) + 3, 0);
    int w = e / 32, b = e % 32;
    uint64_t lo = b == 0 ? m : m << b;
    uint64_t hi = b == 0 ? 0 : m >> (64 - b);
    words[w] = static_cast<uint32_t>(lo);
    words[w + 1] = static_cast<uint32_t>(lo >> 32);
    words[w + 2] = static_cast<uint32_t>(hi);
  } else if (-e < 64) {
    uint64_t ip = m >> -e;
    words = {static_cast<uint32_t>(ip), static_cast<uint32_t>(ip >> 32)};
  }
  while (!words.empty() && words.back() == 0) words.pop_back();
  std::string s = BigToDecimal(std::move(words));
  const int64_t int_digits = static_cast<int64_t>(s.size());

  // Fraction: f / 2^bits, kept as a multi-word integer of exactly `nwords` words so that each
  // multiplication by 10^9 carries the next nine digits out of the top.
  if (e < 0) {
    const int bits = -e;
    const size_t nwords = static_cast<size_t>(bits + 31) / 32;
    const int pad = static_cast<int>(nwords * 32) - bits;
    uint64_t f = bits >= 64 ? m : m & ((uint64_t{1} << bits) - 1);
    std::vector<uint32_t> frac(nwords + 3, 0);
    // f << pad spans up to 96 bits; it sits in the lowest words (the rest of the words above
    // `bits` are zero by construction).
    frac[0] = static_cast<uint32_t>(f << pad);
    frac[1] = static_cast<uint32_t>((f << pad) >> 32);
    frac[2] = pad == 0 ? 0 : static_cast<uint32_t>(f >> (64 - pad));
    frac.resize(nwords);
    auto nonzero = [&] {
      return std::any_of(frac.begin(), frac.end(), [](uint32_t w) { return w != 0; });
    };
    int64_t first_nonzero = int_digits > 0 ? 0 : -1;  // index into s
    while (nonzero()) {
      int64_t produced = static_cast<int64_t>(s.size()) - int_digits;
      if (first_nonzero >= 0) {
        int64_t point = int_digits > 0 ? int_digits : -(first_nonzero - int_digits);
        int64_t k = std::min<int64_t>(dec, sig - point);
        if (produced >= k + 1) break;
      } else if (produced >= static_cast<int64_t>(dec) + 1) {
        break;  // every digit up to the first dropped one is zero
      }
      uint64_t carry = 0;
      for (size_t i = 0; i < nwords; ++i) {
        uint64_t cur = static_cast<uint64_t>(frac[i]) * 1000000000u + carry;
        frac[i] = static_cast<uint32_t>(cur);
        carry = cur >> 32;
      }
      char chunk[9];
      for (int i = 8; i >= 0; --i) {
        chunk[i] = static_cast<char>('0' + carry % 10);
        carry /= 10;
      }
      for (int i = 0; i < 9; ++i) {
        if (first_nonzero < 0 && chunk[i] != '0') first_nonzero = static_cast<int64_t>(s.size());
        s.push_back(chunk[i]);
      }
    }
  }

  // Rounding of the digit text.
  size_t lead = s.find_first_not_of('0');
  if (lead == std::string::npos) return SetZero(out);
  int64_t point = int_digits > 0 ? int_digits : -static_cast<int64_t>(lead - int_digits);
  int64_t k = std::min<int64_t>(dec, sig - point);
  int64_t keep = int_digits + k;  // digits of s before the rounding position
  int64_t point_pos = int_digits;
  if (keep < 0) return SetZero(out);
  if (keep < static_cast<int64_t>(s.size())) {
    bool up = s[static_cast<size_t>(keep)] >= '5';
    s.resize(static_cast<size_t>(keep));
    if (up) {
      int64_t i = keep - 1;
      while (i >= 0 && s[static_cast<size_t>(i)] == '9') s[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++s[static_cast<size_t>(i)];
      } else {
        s.insert(s.begin(), '1');
        ++point_pos;
      }
    }
  }
  lead = s.find_first_not_of('0');
  if (lead == std::string::npos) return SetZero(out);
  size_t last = s.find_last_not_of('0');
  out.Digits.assign(s, lead, last - lead + 1);
  out.Exponent = static_cast<int32_t>(point_pos - static_cast<int64_t>(lead));
}

}  // namespace internal

void FloatToDigits(Extended value, int32_t significant, int32_t decimals, TFloatDigits& out) {
  uint64_t m;
  int e;
  if (!BeginDigits(value, significant, m, e, out)) return;
  if (FastDigits(m, e, significant, decimals, out)) return;
  internal::ExactDigits(value, significant, decimals, out);
}

namespace {

const char* NonFiniteWord(Extended value) {
  if (IsNaN(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

void PadLeft(std::string& s, int width) {
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
}

// The digit at decimal place `place` of a digit record: 0 the units, 1 the tenths, -1 the tens.
char DigitAtPlace(const TFloatDigits& d, int64_t place) {
  int64_t index = static_cast<int64_t>(d.Exponent) - 1 + place;
  if (index < 0 || index >= static_cast<int64_t>(d.Digits.size())) return '0';
  return d.Digits[static_cast<size_t>(index)];
}

// "ddd.ddd" of a digit record with `decimals` places ("0" for the integer part below 1).
void AppendFixed(std::string& out, const TFloatDigits& d, int decimals) {
  if (d.Exponent <= 0 || d.Digits.empty()) {
    out.push_back('0');
  } else {
    size_t n = d.Digits.size();
    size_t e = static_cast<size_t>(d.Exponent);
    out.append(d.Digits, 0, std::min(n, e));
    if (e > n) out.append(e - n, '0');
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int p = 1; p <= decimals; ++p) out.push_back(DigitAtPlace(d, p));
  }
}

void AppendExponent(std::string& out, int32_t exponent, bool always_sign, int min_digits) {
  if (exponent < 0 || always_sign) out.push_back(exponent < 0 ? '-' : '+');
  uint32_t v = static_cast<uint32_t>(exponent < 0 ? -static_cast<int64_t>(exponent) : exponent);
  char buf[12];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = n; i < min_digits; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

std::string General(const TFloatDigits& d, int precision, int digits) {
  std::string out;
  if (d.Digits.empty()) return "0";
  if (d.Negative) out.push_back('-');
  if (d.Exponent > precision || d.Exponent < -3) {
    out.push_back(d.Digits[0]);
    if (d.Digits.size() > 1) {
      out.push_back('.');
      out.append(d.Digits, 1, std::string::npos);
    }
    out.push_back('E');
    AppendExponent(out, d.Exponent - 1, false, digits);
    return out;
  }
  int decimals = std::max(0, static_cast<int>(d.Digits.size()) - d.Exponent);
  AppendFixed(out, d, decimals);
  return out;
}

}  // namespace

std::string FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
  if (!IsFinite(value)) return NonFiniteWord(value);
  precision = std::clamp(precision, 1, 18);
  TFloatDigits d;
  switch (format) {
    case ffExponent: {
      digits = std::clamp(digits, 0, 4);
      FloatToDigits(value, precision, kAllDigits, d);
      std::string out;
      if (d.Negative && !d.Digits.empty()) out.push_back('-');
      out.push_back(d.Digits.empty() ? '0' : d.Digits[0]);
      if (precision > 1) {
        out.push_back('.');
        for (int i = 1; i < precision; ++i) {
          out.push_back(i < static_cast<int>(d.Digits.size()) ? d.Digits[i] : '0');
        }
      }
      out.push_back('E');
      AppendExponent(out, d.Digits.empty() ? 0 : d.Exponent - 1, true, digits);
      return out;
    }
    case ffFixed: {
      digits = std::clamp(digits, 0, 18);
      FloatToDigits(value, precision, digits, d);
      if (d.Exponent > precision) return General(d, precision, 0);
      std::string out;
      if (d.Negative && !d.Digits.empty()) out.push_back('-');
      AppendFixed(out, d, digits);
      return out;
    }
    case ffGeneral:
    default:
      digits = std::clamp(digits, 0, 4);
      FloatToDigits(value, precision, kAllDigits, d);
      return General(d, precision, digits);
  }
}

std::string FloatToStr(Extended value) { return FloatToStrF(value, ffGeneral, 15, 0); }

std::string FixedText(Extended value, int width, int decimals) {
  width = std::min(width, kMaxField);
  decimals = std::clamp(decimals, 0, kMaxField);
  if (!IsFinite(value)) {
    std::string out = NonFiniteWord(value);
    PadLeft(out, width);
    return out;
  }
  TFloatDigits d;
  FloatToDigits(value, kAllDigits, decimals, d);
  // The text is laid out in place, in a string of its final length: one allocation at most.
  const bool minus = value < 0;
  const size_t int_digits =
      d.Digits.empty() || d.Exponent <= 0 ? 1 : static_cast<size_t>(d.Exponent);
  const size_t length = (minus ? 1 : 0) + int_digits + (decimals > 0 ? 1 + decimals : 0);
  const size_t pad = static_cast<int>(length) < width ? static_cast<size_t>(width) - length : 0;
  std::string out(pad + length, ' ');
  char* p = out.data() + pad;
  if (minus) *p++ = '-';
  for (size_t i = 0; i < int_digits; ++i) {
    *p++ = DigitAtPlace(d, static_cast<int64_t>(i) - static_cast<int64_t>(int_digits) + 1);
  }
  if (decimals > 0) {
    *p++ = '.';
    for (int i = 1; i <= decimals; ++i) *p++ = DigitAtPlace(d, i);
  }
  return out;
}

std::string ScientificText(Extended value, int width) {
  width = std::min(width, kMaxField);
  if (!IsFinite(value)) {
    std::string out = NonFiniteWord(value);
    PadLeft(out, width);
    return out;
  }
  const int significant = std::max(width - 8, 2);
  TFloatDigits d;
  FloatToDigits(value, significant, kAllDigits, d);
  std::string out(static_cast<size_t>(significant) + 8, '0');
  char* p = out.data();
  *p++ = value < 0 ? '-' : ' ';
  *p++ = d.Digits.empty() ? '0' : d.Digits[0];
  *p++ = '.';
  const size_t n = std::min(d.Digits.size(), static_cast<size_t>(significant));
  for (size_t i = 1; i < n; ++i) p[i - 1] = d.Digits[i];
  p += significant - 1;
  *p++ = 'E';
  int32_t exponent = d.Digits.empty() ? 0 : d.Exponent - 1;
  *p++ = exponent < 0 ? '-' : '+';
  uint32_t e = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
  for (int i = 3; i >= 0; --i, e /= 10) p[i] = static_cast<char>('0' + e % 10);
  return out;
}

}  // namespace vek::platform
