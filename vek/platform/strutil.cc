#include "vek/platform/strutil.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VEK_STRUTIL_SSE2 1
#endif
#if defined(VEK_STRUTIL_SSE2) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VEK_STRUTIL_AVX2 1
#endif

namespace vek::platform {

namespace {

// Changes the bytes from `lo` to `lo` + 25 by `delta` (+32 or -32): A–Z or a–z.
void ShiftLetters(std::string& s, char lo, int delta) {
  char* p = s.data();
  char* const end = p + s.size();
#ifdef VEK_STRUTIL_SSE2
  // Moved by 0x80 - lo, the letters are the 26 smallest signed bytes.
  const __m128i move = _mm_set1_epi8(static_cast<char>(0x80 - lo));
  const __m128i limit = _mm_set1_epi8(static_cast<char>(-128 + 26));
  const __m128i shift = _mm_set1_epi8(static_cast<char>(delta));
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i letter = _mm_cmplt_epi8(_mm_add_epi8(v, move), limit);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_add_epi8(v, _mm_and_si128(letter, shift)));
  }
#endif
  for (; p < end; ++p)
    if (*p >= lo && *p <= lo + 25) *p = static_cast<char>(*p + delta);
}

// Whether the `n` bytes at `p`, folded, equal `folded`.
bool EqualFolded(const uint8_t* p, const uint8_t* folded, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (LowerAscii(p[i]) != folded[i]) return false;
  return true;
}

// The bit that, set in a byte, turns it into the folded letter `c` from either case; 0 when `c`
// is no letter (only the byte itself then equals it).
inline uint8_t CaseBit(uint8_t c) { return c >= 'a' && c <= 'z' ? 0x20 : 0; }

// The first candidate of `mask` (bit j: a place at `i` + j whose first and last byte fit) that
// holds the text; npos when none does.
inline size_t FirstEqual(unsigned mask, const uint8_t* h, size_t i, const uint8_t* f, size_t m) {
  for (; mask != 0; mask &= mask - 1) {
    const size_t at = i + static_cast<size_t>(std::countr_zero(mask));
    if (EqualFolded(h + at, f, m)) return at;
  }
  return std::string_view::npos;
}

// The stages of the search. Each looks at the starts from `i` to `last` (inclusive) that it
// can take whole blocks of, leaves `i` at the first start it did not look at and returns the
// start found, or npos. A letter matches in either case: setting its case bit turns only its
// capital into it, so one compare per byte filters both cases.
constexpr size_t kNone = std::string_view::npos;

size_t FindFoldedPlain(const uint8_t* h, size_t& i, size_t last, const uint8_t* f, size_t m) {
  for (; i <= last; ++i)
    if (LowerAscii(h[i]) == f[0] && EqualFolded(h + i + 1, f + 1, m - 1)) return i;
  return kNone;
}

#ifdef VEK_STRUTIL_SSE2
size_t FindFoldedSse2(const uint8_t* h, size_t& i, size_t last, const uint8_t* f, size_t m) {
  const __m128i first = _mm_set1_epi8(static_cast<char>(f[0]));
  const __m128i final = _mm_set1_epi8(static_cast<char>(f[m - 1]));
  const __m128i first_bit = _mm_set1_epi8(static_cast<char>(CaseBit(f[0])));
  const __m128i final_bit = _mm_set1_epi8(static_cast<char>(CaseBit(f[m - 1])));
  for (; i + 15 <= last; i += 16) {
    const __m128i a =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i)), first_bit);
    const __m128i b =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1)), final_bit);
    const unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, final))));
    if (const size_t at = FirstEqual(mask, h, i, f, m); at != kNone) return at;
  }
  return kNone;
}
#endif

#ifdef VEK_STRUTIL_AVX2
__attribute__((target("avx2"))) size_t FindFoldedAvx2(const uint8_t* h, size_t& i, size_t last,
                                                      const uint8_t* f, size_t m) {
  const __m256i first = _mm256_set1_epi8(static_cast<char>(f[0]));
  const __m256i final = _mm256_set1_epi8(static_cast<char>(f[m - 1]));
  const __m256i first_bit = _mm256_set1_epi8(static_cast<char>(CaseBit(f[0])));
  const __m256i final_bit = _mm256_set1_epi8(static_cast<char>(CaseBit(f[m - 1])));
  for (; i + 31 <= last; i += 32) {
    const __m256i a =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i)), first_bit);
    const __m256i b = _mm256_or_si256(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + m - 1)), final_bit);
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, final))));
    if (const size_t at = FirstEqual(mask, h, i, f, m); at != kNone) return at;
  }
  return kNone;
}

bool HaveAvx2() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
}
#endif

}  // namespace

std::string LowerCase(std::string_view s) {
  std::string r(s);
  ShiftLetters(r, 'A', 32);
  return r;
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  ShiftLetters(r, 'a', -32);
  return r;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

size_t FindFolded(std::string_view hay, std::string_view folded, size_t from) {
  const size_t m = folded.size();
  if (m == 0 || from > hay.size() || hay.size() - from < m) return kNone;
  const auto* h = reinterpret_cast<const uint8_t*>(hay.data());
  const auto* f = reinterpret_cast<const uint8_t*>(folded.data());
  const size_t last = hay.size() - m;  // the last start with room for the text
  // Wide blocks first, then narrower ones for what is left, then byte by byte.
  size_t i = from;
#ifdef VEK_STRUTIL_AVX2
  if (HaveAvx2())
    if (const size_t at = FindFoldedAvx2(h, i, last, f, m); at != kNone) return at;
#endif
#ifdef VEK_STRUTIL_SSE2
  if (const size_t at = FindFoldedSse2(h, i, last, f, m); at != kNone) return at;
#endif
  return FindFoldedPlain(h, i, last, f, m);
}

}  // namespace vek::platform
