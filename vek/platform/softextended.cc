/*
 * Carries out extended arithmetic on 64-bit integers. Operations settle NaNs, infinities and zeros
 * first, then unpack the operands into a sign, a significand and a power of two, compute a 128-bit
 * result and hand it to one packing routine that normalises and rounds. Bits too low to keep are
 * folded into a sticky last bit, so that single rounding still comes out right. Conversion to
 * double rounds separately, straight to 53 bits.
 */
#include "vek/platform/softextended.h"

#include <cstring>

namespace vek::platform {
namespace {

constexpr int kBias = 16383;
constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr uint16_t kSign = 0x8000;

// A finite operand as m * 2^e (m may lack its top bit: a denormal).
struct Parts {
  bool neg;
  uint64_t m;
  int e;
};

// The exponent is that of the significand's lowest bit: 1.0 has m = 2^63 and e = -63. A biased
// exponent of 0 has the same weight as 1, so denormals need no other treatment.
Parts Unpack(SoftExtended x) {
  const int biased = x.SignExponent() & 0x7FFF;
  return {x.Negative(), x.Significand(), (biased == 0 ? 1 : biased) - kBias - 63};
}

SoftExtended Zero(bool neg) { return SoftExtended::FromBits(neg ? kSign : 0, 0); }
SoftExtended Infinity(bool neg) { return SoftExtended::FromBits((neg ? kSign : 0) | 0x7FFF, kTop); }
// The NaN an invalid operation gives: the x87 unit's "real indefinite".
SoftExtended Indefinite() { return SoftExtended::FromBits(0xFFFF, uint64_t{3} << 62); }

// The NaN of an operation with a NaN operand: the operand made quiet.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  auto quiet = [](SoftExtended x) {
    const uint64_t m = x.Significand() | (uint64_t{3} << 62);
    if ((x.SignExponent() & 0x7FFF) != 0x7FFF) return Indefinite();  // an unnormal
    return SoftExtended::FromBits(x.SignExponent(), m);
  };
  if (a.IsNaN() && b.IsNaN()) {
    // A quiet one before a signalling one, else the greater significand, else the positive.
    const bool qa = (a.Significand() >> 62 & 1) != 0, qb = (b.Significand() >> 62 & 1) != 0;
    if (qa != qb) return quiet(qa ? a : b);
    if (a.Significand() != b.Significand()) return quiet(a.Significand() > b.Significand() ? a : b);
    return quiet(a.Negative() ? b : a);
  }
  return quiet(a.IsNaN() ? a : b);
}

// Shifts the top set bit up to bit 63, lowering e to match, then rounds on `lo`. With hi = 1 and e
// = 0 the shift is 63, e becomes -63 and the biased exponent 16383, which is 1.0.
SoftExtended Pack(bool neg, int e, uint64_t hi, uint64_t lo) {
  if (hi == 0 && lo == 0) return Zero(neg);
  if (hi == 0) {
    hi = lo;
    lo = 0;
    e -= 64;
  }
  while ((hi & kTop) == 0) {
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    --e;
  }
  int biased = e + kBias + 63;
  if (biased >= 0x7FFF) return Infinity(neg);
  if (biased <= 0) {
    // A denormal: fewer significand bits, the last one of weight 2^kDenormalE.
    const int s = 1 - biased;
    if (s >= 128) {
      lo = 1;
      hi = 0;
    } else if (s >= 64) {
      // The s > 64 test also keeps the shift count below 64, as a shift by 64 is undefined.
      const bool dropped = lo != 0 || (s > 64 && (hi << (128 - s)) != 0);
      lo = (s == 64 ? hi : hi >> (s - 64)) | (dropped ? 1 : 0);
      hi = 0;
    } else {
      const uint64_t sticky = (lo << (64 - s)) != 0 ? 1 : 0;
      lo = (lo >> s) | (hi << (64 - s)) | sticky;
      hi >>= s;
    }
    biased = 0;
  }
  const bool half = (lo >> 63) != 0;
  const bool rest = (lo << 1) != 0;
  // Rounds up above the midpoint, or exactly on it when hi is odd.
  if (half && (rest || (hi & 1) != 0)) {
    // An all-ones significand wraps to 0: it has become 2^64, stored as 2^63 with the next
    // exponent.
    if (++hi == 0) {
      hi = kTop;
      if (++biased >= 0x7FFF) return Infinity(neg);
    } else if (biased == 0 && (hi & kTop) != 0) {
      biased = 1;  // rounded up into the smallest normal
    }
  }
  return SoftExtended::FromBits(static_cast<uint16_t>((neg ? kSign : 0) | biased), hi);
}

// a - b for a >= b as 128-bit numbers.
void Sub128(uint64_t& hi, uint64_t& lo, uint64_t bhi, uint64_t blo) {
  const uint64_t borrow = lo < blo ? 1 : 0;
  lo -= blo;
  hi = hi - bhi - borrow;
}

// m shifted right by s (>= 0) into two words below the point and a sticky last bit:
// the result is (hi + lo / 2^64) where hi carries m's bits that stay above.
void ShiftRight(uint64_t m, int s, uint64_t& hi, uint64_t& lo) {
  if (s == 0) {
    hi = m;
    lo = 0;
  } else if (s < 64) {
    hi = m >> s;
    lo = m << (64 - s);
  } else if (s == 64) {
    hi = 0;
    lo = m;
  } else if (s < 127) {
    hi = 0;
    // A bit pushed out below `lo` sets its last bit, so the rounding does not mistake the value
    // for an exact tie.
    lo = (m >> (s - 64)) | ((m << (128 - s)) != 0 ? 1 : 0);
  } else {
    hi = 0;
    lo = m != 0 ? 1 : 0;
  }
}

}  // namespace

SoftExtended SoftExtended::FromScaled(bool neg, int e, uint64_t hi, uint64_t lo) {
  return Pack(neg, e, hi, lo);
}

SoftExtended::SoftExtended(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const bool neg = (bits >> 63) != 0;
  const int exp = static_cast<int>((bits >> 52) & 0x7FF);
  // The 52 fraction bits belong just below the explicit integer bit at 63, hence the shifts by 11
  // further down.
  const uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  if (exp == 0x7FF) {
    // An infinity, or a NaN keeping its payload at the top, made quiet.
    *this = FromBits((neg ? kSign : 0) | 0x7FFF,
                     kTop | (frac << 11) | (frac != 0 ? uint64_t{1} << 62 : 0));
    return;
  }
  if (exp == 0) {
    *this = Pack(neg, -1074, frac, 0);  // zero or a double denormal: exact
    return;
  }
  *this = FromBits(static_cast<uint16_t>((neg ? kSign : 0) | (exp - 1023 + kBias)),
                   kTop | (frac << 11));
}

SoftExtended::operator double() const {
  const bool neg = Negative();
  uint64_t sign = neg ? uint64_t{1} << 63 : 0;
  double out;
  auto make = [&](uint64_t bits) {
    bits |= sign;
    std::memcpy(&out, &bits, sizeof out);
    return out;
  };
  if (IsNaN()) {
    if ((se_ & 0x7FFF) != 0x7FFF) return make(0x7FF8000000000000ull | (uint64_t{1} << 63));
    // Drops the integer bit and keeps the top 52 bits of the payload.
    return make(0x7FF8000000000000ull | ((m_ << 1) >> 12));
  }
  if (IsInf()) return make(0x7FF0000000000000ull);
  Parts p = Unpack(*this);
  if (p.m == 0) return make(0);
  while ((p.m & kTop) == 0) p.m <<= 1, --p.e;
  const int E = p.e + 63;  // value in [2^E, 2^(E+1))
  if (E > 1023) return make(0x7FF0000000000000ull);
  // A shift of 11 leaves 53 bits. Below 2^-1022 one more bit goes for each power of two: E = -1074
  // shifts by 63 and leaves the single bit of the smallest denormal.
  int shift = E >= -1022 ? 11 : 11 + (-1022 - E);
  uint64_t mant, half, rest;
  // Less than half the smallest denormal, so a zero that keeps its sign.
  if (shift >= 65) {
    return make(0);
  } else if (shift == 64) {
    mant = 0;
    half = p.m >> 63;
    rest = p.m << 1;
  } else {
    mant = p.m >> shift;
    half = (p.m >> (shift - 1)) & 1;
    rest = shift == 1 ? 0 : p.m << (65 - shift);
  }
  if (half != 0 && (rest != 0 || (mant & 1) != 0)) ++mant;
  if (E < -1022) return make(mant);  // a carry into 2^52 makes the smallest normal
  // `mant` still holds its leading bit 2^52, which adds the missing one to the exponent, hence
  // 1022 and not 1023. A rounding carry to 2^53 raises the exponent the same way, up to infinity
  // from E = 1023.
  return make((static_cast<uint64_t>(E + 1022) << 52) + mant);
}

uint64_t SoftExtended::TruncatedMagnitude(bool& overflow) const {
  overflow = !IsFinite();
  if (overflow) return 0;
  const Parts p = Unpack(*this);
  if (p.e >= 0) {
    // Overflows when a set bit would be shifted out at the top.
    overflow = p.m != 0 && (p.e >= 64 || (p.e > 0 && (p.m >> (64 - p.e)) != 0));
    return p.e >= 64 ? 0 : p.m << p.e;
  }
  return -p.e >= 64 ? 0 : p.m >> -p.e;
}

SoftExtended SoftExtended::Floor() const {
  if (!IsFinite()) return *this;
  const Parts p = Unpack(*this);
  if (p.e >= 0 || p.m == 0) return *this;
  // A non-zero value smaller than 1 in magnitude; the shifts below need a count under 64.
  if (-p.e >= 64) return p.neg ? SoftExtended(-1) : Zero(false);
  const uint64_t ip = p.m >> -p.e;
  const bool frac = (p.m << (64 + p.e)) != 0;
  if (!p.neg) return ip == 0 ? Zero(false) : SoftExtended(ip);
  // For -2.5, ip is 2 with a fraction left, giving -3.
  if (frac) return -SoftExtended(ip + 1);
  return *this;
}

SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  // Done after the NaN test, so a NaN in b keeps its own sign.
  if (subtract) b = -b;
  if (a.IsInf() || b.IsInf()) {
    if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative()) return Indefinite();
    return a.IsInf() ? a : b;
  }
  Parts x = Unpack(a), y = Unpack(b);
  if (x.m == 0 && y.m == 0) return Zero(x.neg && y.neg);
  if (x.m == 0)
    return Pack(y.neg, y.e + 64, 0, y.m);  // a denormal as it is, a pseudo-denormal mended
  if (y.m == 0) return Pack(x.neg, x.e + 64, 0, x.m);
  // Both normalised, x the larger in magnitude.
  while ((x.m & kTop) == 0) x.m <<= 1, --x.e;
  while ((y.m & kTop) == 0) y.m <<= 1, --y.e;
  // The larger operand comes first so that the alignment shift is not negative and the subtraction
  // cannot go below zero.
  if (y.e > x.e || (y.e == x.e && y.m > x.m)) std::swap(x, y);
  uint64_t yhi, ylo;
  ShiftRight(y.m, x.e - y.e, yhi, ylo);
  uint64_t hi = x.m, lo = 0;
  int e = x.e;
  if (x.neg == y.neg) {
    lo = ylo;
    const uint64_t sum = hi + yhi;
    const bool carry = sum < hi;
    hi = sum;
    if (carry) {
      // Moves the sum down one place, with the carry as the new top bit; `lo & 1` keeps the sticky
      // bit. 1 + 1 wraps hi to 0 and ends as 2^63 with e = -62.
      lo = (lo >> 1) | (hi << 63) | (lo & 1);
      hi = (hi >> 1) | kTop;
      ++e;
    }
    return Pack(x.neg, e, hi, lo);
  }
  // A sticky bit arises only from shifts above 64, where the difference loses at most one leading
  // bit, so normalising cannot bring it up to the rounding point.
  Sub128(hi, lo, yhi, ylo);
  // An exact zero difference is +0 when rounding to nearest.
  if (hi == 0 && lo == 0) return Zero(false);
  return Pack(x.neg, e, hi, lo);
}

SoftExtended SoftExtended::Mul(SoftExtended a, SoftExtended b) {
  const bool neg = a.Negative() != b.Negative();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const Parts x = Unpack(a), y = Unpack(b);
  if (a.IsInf() || b.IsInf()) {
    // Zero times infinity is invalid.
    if ((!a.IsInf() && x.m == 0) || (!b.IsInf() && y.m == 0)) return Indefinite();
    return Infinity(neg);
  }
  if (x.m == 0 || y.m == 0) return Zero(neg);
  const uint64_t a_lo = x.m & 0xFFFFFFFFu, a_hi = x.m >> 32;
  const uint64_t b_lo = y.m & 0xFFFFFFFFu, b_hi = y.m >> 32;
  const uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
  // Three values below 2^32 cannot overflow 64 bits; the excess carries into `hi`.
  const uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  const uint64_t hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
  const uint64_t lo = (mid << 32) | (ll & 0xFFFFFFFFu);
  // The product is exact in 128 bits; 64 is added because `hi` counts units of 2^64.
  return Pack(neg, x.e + y.e + 64, hi, lo);
}

SoftExtended SoftExtended::Div(SoftExtended a, SoftExtended b) {
  const bool neg = a.Negative() != b.Negative();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  Parts x = Unpack(a), y = Unpack(b);
  if (a.IsInf()) return b.IsInf() ? Indefinite() : Infinity(neg);
  if (b.IsInf()) return Zero(neg);
  // 0 / 0 is invalid; another finite value over 0 gives a signed infinity.
  if (y.m == 0) return x.m == 0 ? Indefinite() : Infinity(neg);
  if (x.m == 0) return Zero(neg);
  while ((x.m & kTop) == 0) x.m <<= 1, --x.e;
  while ((y.m & kTop) == 0) y.m <<= 1, --y.e;
  // floor(x.m * 2^127 / y.m), one bit at a time; the remainder is at most 65 bits.
  uint64_t r = x.m, qhi = 0, qlo = 0;
  bool r_top = false;
  for (int i = 127; i >= 0; --i) {
    // `r_top` is the remainder's 65th bit. When set, the remainder exceeds the divisor, and the
    // wrapping subtraction still gives the right low 64 bits.
    const bool take = r_top || r >= y.m;
    if (take) r -= y.m;
    if (take) {
      if (i >= 64) {
        qhi |= uint64_t{1} << (i - 64);
      } else {
        qlo |= uint64_t{1} << i;
      }
    }
    r_top = (r >> 63) != 0;
    r <<= 1;
  }
  // A remainder left over means the quotient is inexact, recorded as sticky.
  if (r != 0 || r_top) qlo |= 1;
  // The quotient was scaled by 2^127 and `hi` counts units of 2^64, leaving -63. For 1 / 1, qhi is
  // 2^63 and the result is 1.
  return Pack(neg, x.e - y.e - 63, qhi, qlo);
}

int SoftExtended::Compare(SoftExtended a, SoftExtended b) {
  if (a.IsNaN() || b.IsNaN()) return 2;
  if (a.IsInf() || b.IsInf()) {
    if (a.IsInf() && b.IsInf() && a.Negative() == b.Negative()) return 0;
    if (a.IsInf()) return a.Negative() ? -1 : 1;
    return b.Negative() ? 1 : -1;
  }
  Parts x = Unpack(a), y = Unpack(b);
  if (x.m == 0 && y.m == 0) return 0;
  // Sign first, then the magnitude.
  const bool xneg = x.m != 0 && x.neg, yneg = y.m != 0 && y.neg;
  if (x.m == 0) return yneg ? 1 : -1;
  if (y.m == 0) return xneg ? -1 : 1;
  if (xneg != yneg) return xneg ? -1 : 1;
  while ((x.m & kTop) == 0) x.m <<= 1, --x.e;
  while ((y.m & kTop) == 0) y.m <<= 1, --y.e;
  // With both top bits set, the exponents decide and the significands matter only when they are
  // equal.
  int mag = 0;
  if (x.e != y.e) {
    mag = x.e < y.e ? -1 : 1;
  } else if (x.m != y.m) {
    mag = x.m < y.m ? -1 : 1;
  }
  // Two negatives order the other way: for -3 and -2, mag is 1 and the result -1.
  return xneg ? -mag : mag;
}

}  // namespace vek::platform
