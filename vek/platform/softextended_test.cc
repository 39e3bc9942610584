// The software extended float against the x87 unit's own, bit for bit: arithmetic,
// comparisons, conversions and decimal text, over random values and every boundary. Only
// where long double is the x87 type; elsewhere the suites of the formatting and stream code
// hold the software type to the bytes the x87 unit gives.
#include "vek/platform/softextended.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))

namespace vek::platform {
namespace {

// The x87 layout is the 64-bit significand in bytes 0 to 7 and the sign with the exponent in bytes
// 8 and 9. Copying the bytes involves no conversion, so denormals and NaN payloads arrive
// unchanged.
long double Hard(SoftExtended x) {
  long double v = 0;
  const uint64_t m = x.Significand();
  const uint16_t se = x.SignExponent();
  std::memcpy(&v, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &se, 2);
  return v;
}

SoftExtended Soft(long double v) {
  uint64_t m;
  uint16_t se;
  std::memcpy(&m, &v, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&v) + 8, 2);
  return SoftExtended::FromBits(se, m);
}

std::string Bits(SoftExtended x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04X:%016llX", x.SignExponent(),
                static_cast<unsigned long long>(x.Significand()));
  return buf;
}

// Compares the encoding, not the value: == would take +0 for -0 and refuse a NaN equal to itself.
bool Same(SoftExtended a, SoftExtended b) {
  return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

// The values at the edges of the format and of the operations.
std::vector<SoftExtended> Boundaries() {
  const uint64_t top = uint64_t{1} << 63;
  std::vector<SoftExtended> v;
  // Biased exponents: 16383 is that of 1.0, at 16383 + 63 the last significand bit is worth one,
  // and 0x7FFE is the largest finite exponent.
  const uint16_t exps[] = {0,     1,     2,          63,         64,     16383 - 64, 16382,
                           16383, 16384, 16383 + 63, 16383 + 64, 0x7FFD, 0x7FFE};
  // A double keeps 11 significand bits fewer, so bit 11 is its last one and bit 10 is exactly half
  // of that, a tie when narrowing.
  const uint64_t mants[] = {top,
                            top | 1,
                            ~uint64_t{0},
                            ~uint64_t{0} - 1,
                            top | (top >> 1),
                            top | (uint64_t{1} << 11),
                            top | (uint64_t{1} << 10)};
  // Exponent 0 goes without the leading bit, so it is cleared there and the values become
  // denormals, or zero for the bare top bit.
  for (uint16_t e : exps)
    for (uint64_t m : mants) v.push_back(SoftExtended::FromBits(e, e == 0 ? m & ~top : m));
  for (uint64_t m : {uint64_t{0}, uint64_t{1}, uint64_t{2}, top - 1, top >> 1})
    v.push_back(SoftExtended::FromBits(0, m));                    // zero and denormals
  v.push_back(SoftExtended::FromBits(0x7FFF, top));               // infinity
  v.push_back(SoftExtended::FromBits(0x7FFF, top | (top >> 1)));  // quiet NaN
  v.push_back(SoftExtended::FromBits(0x7FFF, top | 5));           // signalling NaN
  // Round numbers and the double range's edges.
  for (double d :
       {1.0, 2.0, 3.0, 0.5, 0.1, 10.0, 1e300, 1e-300, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 4.9e-324 * 3})
    v.push_back(SoftExtended(d));
  // The count is fixed before the loop appends, so each value gets one negated copy: 111 values
  // become 222.
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

// A random finite or special value; exponents are drawn near `center` most of the time, so
// that sums cancel and products stay in range.
SoftExtended Random(std::mt19937_64& rng, int center) {
  const uint64_t r = rng();
  const uint64_t top = uint64_t{1} << 63;
  uint64_t m = rng();
  int e;
  switch (r % 8) {
    case 0:
      e = static_cast<int>(rng() % 0x7FFF);  // anywhere
      break;
    case 1:
      e = static_cast<int>(rng() % 70);  // the denormal edge
      break;
    case 2:
      m &= ~uint64_t{0} << (rng() % 64);  // short significands: exact results and ties
      [[fallthrough]];
    default:
      // Within -70 to +69 of center, so two values drawn with one center can lie further apart
      // than the 64 bits of a significand.
      e = center + static_cast<int>(rng() % 140) - 70;
  }
  // 0x7FFF would mean infinity or NaN; those come from Boundaries.
  if (e > 0x7FFE) e = 0x7FFE;
  if (e <= 0) {
    e = 0;
    m &= ~top;
  } else {
    // The x87 unit treats a non-zero exponent without the leading bit as an invalid operand, so
    // the bit must be set.
    m |= top;
  }
  const uint16_t se = static_cast<uint16_t>(e | ((r >> 8) & 1 ? 0x8000 : 0));
  return SoftExtended::FromBits(se, m);
}

template <class F>
void ForPairs(F f) {
  // All 222 by 222 boundary pairs, 49,284 of them, then 300,000 random ones. The fixed seed
  // repeats the same draws on a rerun.
  const std::vector<SoftExtended> b = Boundaries();
  for (SoftExtended x : b)
    for (SoftExtended y : b) f(x, y);
  std::mt19937_64 rng(25);
  for (int i = 0; i < 300000; ++i) {
    const int center = static_cast<int>(rng() % 0x7FFE) + 1;
    f(Random(rng, center), Random(rng, center));
  }
}

TEST(SoftExtended, ArithmeticGivesTheX87Bits) {
  ForPairs([](SoftExtended x, SoftExtended y) {
    // volatile makes the x87 unit do the work at run time; otherwise the compiler could fold the
    // results.
    const volatile long double hx = Hard(x), hy = Hard(y);
    const struct {
      const char* op;
      SoftExtended soft;
      long double hard;
    } results[] = {
        {"+", x + y, hx + hy}, {"-", x - y, hx - hy}, {"*", x * y, hx * hy}, {"/", x / y, hx / hy}};
    for (const auto& r : results) {
      // A failed ASSERT returns from the lambda alone, so ForPairs still goes on to the next pair.
      ASSERT_TRUE(Same(r.soft, Soft(r.hard)))
          << Bits(x) << " " << r.op << " " << Bits(y) << ": " << Bits(r.soft) << " instead of "
          << Bits(Soft(r.hard));
    }
  });
}

TEST(SoftExtended, ComparisonsOrderAsTheX87Unit) {
  ForPairs([](SoftExtended x, SoftExtended y) {
    const volatile long double hx = Hard(x), hy = Hard(y);
    // The index in the message follows this order, from 0 for == to 5 for >=. With a NaN on either
    // side only != holds.
    const bool soft[6] = {x == y, x != y, x<y, x <= y, x> y, x >= y};
    const bool hard[6] = {hx == hy, hx != hy, hx<hy, hx <= hy, hx> hy, hx >= hy};
    for (int i = 0; i < 6; ++i)
      ASSERT_EQ(soft[i], hard[i]) << Bits(x) << " " << Bits(y) << " " << i;
  });
}

TEST(SoftExtended, ConversionsAndFloorGiveTheX87Results) {
  std::vector<SoftExtended> values = Boundaries();
  std::mt19937_64 rng(26);
  for (int i = 0; i < 200000; ++i) {
    // Around the double range and the integer range most of the time.
    const int center = i % 3 == 0 ? 16383 + static_cast<int>(rng() % 70)
                                  : 16383 - 1100 + static_cast<int>(rng() % 2200);
    values.push_back(Random(rng, center));
  }
  for (SoftExtended x : values) {
    const volatile long double h = Hard(x);
    const double hd = static_cast<double>(h), sd = static_cast<double>(x);
    // Bytes are compared so that the sign of a zero and the payload of a NaN count.
    ASSERT_EQ(std::memcmp(&hd, &sd, sizeof hd), 0) << Bits(x);
    ASSERT_TRUE(Same(SoftExtended(sd), Soft(static_cast<long double>(sd)))) << Bits(x);
    if (x.IsFinite()) {
      ASSERT_TRUE(Same(x.Floor(), Soft(std::floor(h)))) << Bits(x);
    }
    // The limits lie just under 2^63 here and 2^64 below, since converting a value out of the
    // integer's range is undefined in C++.
    if (x.IsFinite() && std::fabs(h) < 9.2e18L) {
      ASSERT_EQ(static_cast<int64_t>(x), static_cast<int64_t>(h)) << Bits(x);
      const int64_t i64 = static_cast<int64_t>(h);
      ASSERT_TRUE(Same(SoftExtended(i64), Soft(static_cast<long double>(i64))));
    }
    if (x.IsFinite() && h >= 0 && h < 1.8e19L) {
      ASSERT_EQ(static_cast<uint64_t>(x), static_cast<uint64_t>(h)) << Bits(x);
      const uint64_t u64 = static_cast<uint64_t>(h);
      ASSERT_TRUE(Same(SoftExtended(u64), Soft(static_cast<long double>(u64))));
    }
    ASSERT_EQ(x.IsNaN(), std::isnan(h)) << Bits(x);
    ASSERT_EQ(x.IsInf(), std::isinf(h)) << Bits(x);
  }
}

// The C library's reading, with DecimalToExtended's rules for out of range.
bool LibraryReads(const std::string& text, SoftExtended& value, bool& out_of_range) {
  // The C library also reads blanks, hexadecimal, infinities and NaNs; a decimal text has none.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  // strtold sets errno on a range error but never clears it.
  errno = 0;
  char* end = nullptr;
  const long double v = std::strtold(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  // ERANGE can also come with a denormal result, which still counts as in range here; only
  // infinity and zero do not.
  out_of_range = errno == ERANGE && (std::isinf(v) || v == 0);
  value = Soft(out_of_range && !std::isinf(v) ? (std::signbit(v) ? -0.0L : 0.0L) : v);
  return true;
}

void ExpectReadsAsTheLibrary(const std::string& text) {
  SoftExtended soft, hard;
  bool soft_range = false, hard_range = false;
  const bool soft_ok = SoftExtended::FromDecimal(text, soft, soft_range);
  ASSERT_EQ(soft_ok, LibraryReads(text, hard, hard_range)) << text;
  if (!soft_ok) return;
  ASSERT_TRUE(Same(soft, hard)) << text << ": " << Bits(soft) << " instead of " << Bits(hard);
  ASSERT_EQ(soft_range, hard_range) << text;
}

TEST(SoftExtended, DecimalTextReadsAsTheCLibraryReadsIt) {
  // strtold takes its decimal point from the locale, while FromDecimal reads only '.'.
  std::setlocale(LC_NUMERIC, "C");
  // The e-4951 texts ending in 012 and 013 lie either side of half the smallest denormal: the
  // first reads as zero and out of range, the second as that denormal. 18446744073709551617 is
  // 2^64 + 1, halfway between 2^64 and 2^64 + 2, and goes to 2^64, whose significand is even. The
  // texts from "1e" to the end of the list must be rejected by both readers.
  const char* fixed[] = {
      "0",
      "-0",
      "0.0e999999",
      "1",
      "-1.5",
      ".5",
      "5.",
      "1e4932",
      "1.18973149535723176502e4932",
      "1.18973149535723176508e4932",
      "1.2e4932",
      "1e4933",
      "1e99999999999",
      "3.6e-4951",
      "1.8225997659412373012e-4951",
      "1.8225997659412373013e-4951",
      "1.8e-4951",
      "1e-4952",
      "3.3621031431120935063e-4932",
      "3.3621031431120935062e-4932",
      "0.1",
      "0.30000000000000000001",
      "9223372036854775807",
      "9223372036854775808",
      "18446744073709551615",
      "18446744073709551616",
      "18446744073709551617",
      "36893488147419103233",
      "1e-99999999999",
      "00000.000001e+6",
      "1e",
      "1e+",
      "e5",
      ".",
      "-",
      "1.2.3",
      "1x",
      "+-1",
      " 1",
      "",
  };
  for (const char* t : fixed) ExpectReadsAsTheLibrary(t);
  std::mt19937_64 rng(27);
  for (int i = 0; i < 20000; ++i) {
    std::string t;
    if (rng() & 1) t.push_back('-');
    const int digits = 1 + static_cast<int>(rng() % (i % 10 == 0 ? 60 : 25));
    for (int d = 0; d < digits; ++d) t += static_cast<char>('0' + rng() % 10);
    if (rng() % 3 == 0) t.insert(t.end() - static_cast<std::ptrdiff_t>(rng() % digits), '.');
    // A quarter of the exponents span -4950 to 4949, nearly the whole range of the format; the
    // others stay within -350 to 349.
    const int range = i % 4 == 0 ? 9900 : 700;
    t.push_back('e');
    t.append(std::to_string(static_cast<int>(rng() % range) - range / 2));
    ExpectReadsAsTheLibrary(t);
  }
  // Exactly halfway between neighbours, and a hair off it either way: the digits of
  // (2k+1) * 2^(e-1) written out in full.
  for (int i = 0; i < 300; ++i) {
    // Even rounds aim at the denormal end, where exact texts are longest, and odd ones around 1.
    const SoftExtended a = Random(rng, i % 2 == 0 ? static_cast<int>(rng() % 64) + 1 : 16383);
    if (!a.IsFinite() || a.Significand() == 0) continue;
    char buf[20000];
    const long double h = Hard(a.Abs());
    const long double next = std::nextafter(h, HUGE_VALL);
    const long double mid = h + (next - h) / 2;  // not exact: only the neighbourhood
    // 12,000 digits after the point write mid out exactly, since values of this format need fewer;
    // the buffer leaves room for the exponent.
    std::snprintf(buf, sizeof buf, "%.12000Le", mid);
    std::string s = buf;
    ExpectReadsAsTheLibrary(s);
    const size_t e = s.find('e');
    std::string up = s;
    // Raises the value just beyond the 12,001 digits printed. FromDecimal keeps 12,000 digits, so
    // this last 1 reaches it only through dropped_nonzero.
    up.insert(e, "0001");
    ExpectReadsAsTheLibrary(up);
  }
}

TEST(SoftExtended, ShortestTextIsTheCLibrarysShortest) {
  std::vector<SoftExtended> values = Boundaries();
  std::mt19937_64 rng(28);
  for (int i = 0; i < 4000; ++i) {
    const int center = i % 4 == 0 ? static_cast<int>(rng() % 0x7FFE) + 1
                                  : 16383 + static_cast<int>(rng() % 200) - 100;
    values.push_back(Random(rng, center));
  }
  for (SoftExtended x : values) {
    char buf[128];
    const auto r = std::to_chars(buf, buf + sizeof buf, Hard(x));
    // to_chars writes no terminating zero, so the text ends at r.ptr. Without a format argument it
    // gives the shortest text that reads back, in plain form unless the scientific one is shorter.
    ASSERT_EQ(ShortestDecimal(x), std::string(buf, r.ptr)) << Bits(x);
  }
}

}  // namespace
}  // namespace vek::platform

#endif
