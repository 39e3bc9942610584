// The literal scan of TGrep's string tokens (see internal/grep_literal.h).
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "vek/platform/strutil.h"
#include "vek/stringl/internal/grep_literal.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define VEK_GREP_LITERAL_AVX2 1
#include <immintrin.h>
#endif

namespace Stringl::internal {

namespace {

using vek::platform::LowerAscii;

// How often a byte turns up in ordinary text, roughly: 255 for the space, the small letters
// by their frequency in prose, capitals below them, then digits and punctuation; bytes that
// text hardly holds (controls, most symbols, bytes above 127) lowest.
constexpr std::array<uint8_t, 256> kTextFrequency = [] {
  std::array<uint8_t, 256> f{};
  for (int c = 0x21; c < 0x7F; ++c) f[c] = 20;
  for (int c = 0x80; c < 0x100; ++c) f[c] = 10;
  constexpr std::string_view kLetters = "etaoinshrdlcumwfgypbvkjxqz";  // most frequent first
  for (size_t i = 0; i < kLetters.size(); ++i) {
    f[static_cast<uint8_t>(kLetters[i])] = static_cast<uint8_t>(220 - 6 * i);
    f[static_cast<uint8_t>(kLetters[i] - 32)] = static_cast<uint8_t>(110 - 3 * i);
  }
  for (int c = '0'; c <= '9'; ++c) f[c] = 90;
  for (char c : std::string_view(".,-'\"/:;()_=\t\r\n")) f[static_cast<uint8_t>(c)] = 100;
  f[' '] = 255;
  return f;
}();

bool IsSmallLetter(uint8_t c) { return c >= 'a' && c <= 'z'; }

template <class Word>
Word Load(const uint8_t* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Whether the `n` bytes at `a` and `b` are the same: short ones as two words that may overlap,
// which is cheaper than a call.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
  if (n >= 8 && n <= 16)
    return Load<uint64_t>(a) == Load<uint64_t>(b) &&
           Load<uint64_t>(a + n - 8) == Load<uint64_t>(b + n - 8);
  if (n >= 4 && n < 8)
    return Load<uint32_t>(a) == Load<uint32_t>(b) &&
           Load<uint32_t>(a + n - 4) == Load<uint32_t>(b + n - 4);
  if (n < 4) {
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  return std::memcmp(a, b, n) == 0;
}

// The literal at `p` (which has room for it). Kept here, where the scans can inline it.
inline bool EqualAt(const TLiteral& lit, const uint8_t* p) {
  if (!lit.fold) return SameBytes(p, lit.str, lit.len);
  for (size_t i = 0; i < lit.len; ++i)
    if (LowerAscii(p[i]) != lit.str[i]) return false;
  return true;
}

// Tests every start in [from, last] (last + len <= n); nullptr when none holds the literal.
const uint8_t* FindAtEachStart(const TLiteral& lit, const uint8_t* hay, size_t from, size_t last) {
  const uint8_t b = lit.str[lit.rare[0]];
  for (size_t i = from; i <= last; ++i) {
    const uint8_t c = hay[i + lit.rare[0]];
    if ((c == b || (lit.fold && LowerAscii(c) == b)) && EqualAt(lit, hay + i)) return hay + i;
  }
  return nullptr;
}

// Candidates from memchr on the rarest byte, where that byte has one form only.
const uint8_t* FindByRareByte(const TLiteral& lit, const uint8_t* hay, size_t n) {
  const size_t r = lit.rare[0];
  const uint8_t b = lit.str[r];
  const uint8_t* p = hay + r;
  const uint8_t* const end = hay + (n - lit.len) + r + 1;  // one past the last candidate's byte
  while (p < end) {
    const void* hit = std::memchr(p, b, static_cast<size_t>(end - p));
    if (hit == nullptr) return nullptr;
    const uint8_t* at = static_cast<const uint8_t*>(hit);
    if (EqualAt(lit, at - r)) return at - r;
    p = at + 1;
  }
  return nullptr;
}

#if VEK_GREP_LITERAL_AVX2
// One filter byte: its value in every lane, and 0x20 in every lane when it is a small letter
// searched without regard to case (setting that bit turns a capital into its small letter, and
// nothing else into a small letter that was not one already).
struct FilterByte {
  size_t at;
  __m256i want, fold_bit;
};

__attribute__((target("avx2"))) FilterByte MakeFilterByte(const TLiteral& lit, size_t at) {
  const uint8_t b = lit.str[at];
  const bool fold = lit.fold && IsSmallLetter(b);
  return {at, _mm256_set1_epi8(static_cast<char>(b)), _mm256_set1_epi8(fold ? 0x20 : 0)};
}

// The lanes of the 32 starts at `p` whose byte at the filter's place is in place.
__attribute__((target("avx2"))) inline __m256i Lanes(const uint8_t* p, const FilterByte& f) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + f.at));
  return _mm256_cmpeq_epi8(_mm256_or_si256(v, f.fold_bit), f.want);
}

__attribute__((target("avx2"))) inline uint32_t Mask(__m256i lanes) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(lanes));
}

// The first of the starts p + j, j a bit set in `mask`, that holds the literal.
const uint8_t* CheckStarts(const TLiteral& lit, const uint8_t* p, uint64_t mask) {
  for (; mask != 0; mask &= mask - 1) {
    const uint8_t* at = p + std::countr_zero(mask);
    if (EqualAt(lit, at)) return at;
  }
  return nullptr;
}

// The first of the 32 starts at `p` whose rarest byte is in place (`first`) and whose second
// filter byte and then whole literal are too.
__attribute__((target("avx2"))) inline const uint8_t* Check32(const TLiteral& lit, const uint8_t* p,
                                                              const FilterByte& second,
                                                              __m256i first) {
  return CheckStarts(lit, p, Mask(_mm256_and_si256(first, Lanes(p, second))));
}

// The lanes of the 32 bytes at `q` (32-byte aligned) that equal `want`, or'ed with `fold_bit`
// first when kFold.
template <bool kFold>
__attribute__((target("avx2"))) inline __m256i AlignedLanes(const uint8_t* q, __m256i fold_bit,
                                                            __m256i want) {
  const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(q));
  return _mm256_cmpeq_epi8(kFold ? _mm256_or_si256(v, fold_bit) : v, want);
}

// The first `q` from `q` on, in steps of 128 bytes, whose 128 bytes hold a byte that `f`
// takes, with in `found` the lanes that take it, 32 a word; the last `q` that leaves 128 bytes
// before `end` when none does.
template <bool kFold>
__attribute__((target("avx2"))) const uint8_t* SkipAbsent(const uint8_t* q, const uint8_t* end,
                                                          const FilterByte& f,
                                                          uint32_t (&found)[4]) {
  const __m256i want = f.want, fold_bit = f.fold_bit;
  for (; end - q >= 128; q += 128) {
    const __m256i a = AlignedLanes<kFold>(q, fold_bit, want);
    const __m256i b = AlignedLanes<kFold>(q + 32, fold_bit, want);
    const __m256i c = AlignedLanes<kFold>(q + 64, fold_bit, want);
    const __m256i d = AlignedLanes<kFold>(q + 96, fold_bit, want);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    if (!_mm256_testz_si256(any, any)) {
      found[0] = Mask(a);
      found[1] = Mask(b);
      found[2] = Mask(c);
      found[3] = Mask(d);
      break;
    }
  }
  return q;
}

// The rarest byte alone decides whether 128 starts need a closer look, its places read 32
// bytes aligned; only where it is found is the second filter byte read.
__attribute__((target("avx2"))) const uint8_t* FindAvx2(const TLiteral& lit, const uint8_t* hay,
                                                        size_t n) {
  const FilterByte f0 = MakeFilterByte(lit, lit.rare[0]), f1 = MakeFilterByte(lit, lit.rare[1]);
  const size_t reach = lit.len - 1;  // from a start to its last byte
  if (reach + 32 > n) return FindAtEachStart(lit, hay, 0, n - lit.len);
  if (const uint8_t* at = Check32(lit, hay, f1, Lanes(hay, f0))) return at;
  // On to where the rarest byte's places are aligned (the starts in between are tested again).
  size_t i = 32 - reinterpret_cast<uintptr_t>(hay + f0.at) % 32;
  const uint8_t* const end = hay + (n - reach) + f0.at;  // past the last start's rarest byte
  for (;;) {
    const uint8_t* q = hay + i + f0.at;
    uint32_t found[4] = {};
    q = lit.fold && IsSmallLetter(lit.str[f0.at]) ? SkipAbsent<true>(q, end, f0, found)
                                                  : SkipAbsent<false>(q, end, f0, found);
    i = static_cast<size_t>(q - hay) - f0.at;
    if (i + reach + 128 > n) break;
    for (size_t k = 0; k < 4; ++k) {
      const uint8_t* p = hay + i + 32 * k;
      if (found[k] == 0) continue;
      if (const uint8_t* at = CheckStarts(lit, p, found[k] & Mask(Lanes(p, f1)))) return at;
    }
    i += 128;
  }
  for (; i + reach + 32 <= n; i += 32)
    if (const uint8_t* at = Check32(lit, hay + i, f1, Lanes(hay + i, f0))) return at;
  return i + reach < n ? FindAtEachStart(lit, hay, i, n - lit.len) : nullptr;
}

bool HasAvx2() {
  static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return avx2;
}
#endif

}  // namespace

bool LiteralAt(const TLiteral& lit, const uint8_t* p) { return EqualAt(lit, p); }

TLiteral MakeLiteral(const uint8_t* str, size_t len, bool fold) {
  TLiteral lit;
  lit.str = str;
  lit.len = len;
  lit.fold = fold;
  // Without regard to case a small letter stands for its capital too.
  auto frequency = [&](size_t i) {
    const uint8_t c = str[i];
    return kTextFrequency[c] + (fold && IsSmallLetter(c) ? kTextFrequency[c - 32] : 0);
  };
  size_t best = 0;
  for (size_t i = 1; i < len; ++i)
    if (frequency(i) < frequency(best)) best = i;
  // The second: the rarest of the bytes at other places, one of another value if there is one.
  auto rank = [&](size_t i) { return std::pair(str[i] == str[best], frequency(i)); };
  size_t second = best;
  for (size_t i = 0; i < len; ++i)
    if (i != best && (second == best || rank(i) < rank(second))) second = i;
  lit.rare[0] = best;
  lit.rare[1] = second;
  return lit;
}

const uint8_t* FindLiteral(const TLiteral& lit, const uint8_t* hay, size_t n) {
#if VEK_GREP_LITERAL_AVX2
  const bool one_byte = lit.len == 1 && (!lit.fold || !IsSmallLetter(lit.str[0]));
  if (HasAvx2() && !one_byte && n >= lit.len) return FindAvx2(lit, hay, n);
#endif
  return FindLiteralScalar(lit, hay, n);
}

const uint8_t* FindLiteralScalar(const TLiteral& lit, const uint8_t* hay, size_t n) {
  if (lit.len == 0 || n < lit.len) return nullptr;
  const uint8_t b = lit.str[lit.rare[0]];
  if (lit.fold && IsSmallLetter(b)) return FindAtEachStart(lit, hay, 0, n - lit.len);
  if (lit.len == 1) return static_cast<const uint8_t*>(std::memchr(hay, b, n));
  return FindByRareByte(lit, hay, n);
}

}  // namespace Stringl::internal
