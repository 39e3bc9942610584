// The search of TGrep::MatchString: the plain depth-first search over the tokens, with every
// repeat remembering where its remaining attempts are known to fail (see internal/grep_matcher.h).
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "vek/platform/strutil.h"
#include "vek/stringl/internal/grep_literal.h"
#include "vek/stringl/internal/grep_matcher.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define VEK_GREP_VECTOR_SCAN 1
#include <immintrin.h>
#endif

namespace Stringl {

namespace {

using vek::platform::LowerAscii;

#if VEK_GREP_VECTOR_SCAN
// Membership of 16 (32) bytes at once: the low nibble picks a row of high-nibble bits from the
// tables (a byte >= 128 reads the second table), the high nibble picks the bit to test.
__attribute__((target("ssse3"))) const uint8_t* ScanSsse3(const TNibbleTables& t, const uint8_t* p,
                                                          const uint8_t* end) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.lo));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.hi));
  const __m128i bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m128i top = _mm_set1_epi8(static_cast<char>(0x80)), seven = _mm_set1_epi8(7);
  for (; p + 16 <= end; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // The byte shuffle gives 0 for an index with its top bit set. A byte >= 128 thus gets nothing
    // from lo, and with its top bit flipped a byte < 128 gets nothing from hi, so the OR joins one
    // real row with a zero one.
    __m128i rows =
        _mm_or_si128(_mm_shuffle_epi8(lo, v), _mm_shuffle_epi8(hi, _mm_xor_si128(v, top)));
    // The shift works on 16-bit units and carries in bits of the neighbouring byte; the mask with
    // 7 drops them together with the top bit, which the choice of table has already used. 'a' is
    // 0x61: row 1, bit 6, value 64.
    __m128i bit = _mm_shuffle_epi8(bits, _mm_and_si128(_mm_srli_epi16(v, 4), seven));
    int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(rows, bit), bit));
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
  // Fewer than 16 bytes are left and no member lies before p; the caller has to test the rest.
  return p;
}

__attribute__((target("avx2"))) const uint8_t* ScanAvx2(const TNibbleTables& t, const uint8_t* p,
                                                        const uint8_t* end) {
  // The AVX2 shuffle looks up within each 128-bit half, so both halves need a copy of the table.
  const __m256i lo =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.lo)));
  const __m256i hi =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.hi)));
  const __m256i bits = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
                                        1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m256i top = _mm256_set1_epi8(static_cast<char>(0x80)), seven = _mm256_set1_epi8(7);
  for (; p + 32 <= end; p += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i rows = _mm256_or_si256(_mm256_shuffle_epi8(lo, v),
                                   _mm256_shuffle_epi8(hi, _mm256_xor_si256(v, top)));
    __m256i bit = _mm256_shuffle_epi8(bits, _mm256_and_si256(_mm256_srli_epi16(v, 4), seven));
    unsigned mask = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(rows, bit), bit)));
    if (mask != 0) return p + __builtin_ctz(mask);
  }
  return p;
}

enum class VectorLevel { kNone, kSsse3, kAvx2 };

VectorLevel Level() {
  static const VectorLevel level = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return VectorLevel::kAvx2;
    if (__builtin_cpu_supports("ssse3")) return VectorLevel::kSsse3;
    return VectorLevel::kNone;
  }();
  return level;
}
#endif

// The first position in [from, to] whose bit differs from `skip` (0 or all ones), or to + 1.
int64_t FirstBitNot(const std::vector<uint64_t>& bits, uint64_t skip, int64_t from, int64_t to) {
  // The XOR turns the bits looked for into ones and the shift drops those below p. From position
  // 70, word 1 is shifted by 6, so a lowest set bit of 3 means position 73. An empty range gives
  // to + 1.
  int64_t p = from;
  while (p <= to) {
    uint64_t word = (bits[static_cast<size_t>(p >> 6)] ^ skip) >> (p & 63);
    if (word != 0) {
      int64_t hit = p + std::countr_zero(word);
      return hit <= to ? hit : to + 1;
    }
    p = (p | 63) + 1;
  }
  return to + 1;
}

}  // namespace

TNibbleTables::TNibbleTables(const TByteSet& set) {
  // A member sets one bit: the row is its low nibble, the bit number the lower three bits of its
  // high nibble. 0x41 goes to lo[1] and 0xC1 to hi[1], both as bit 4. The vector scans read this
  // layout.
  for (int c = 0; c < 256; ++c) {
    if (!set.Has(static_cast<uint8_t>(c))) continue;
    uint8_t bit = static_cast<uint8_t>(1u << ((c >> 4) & 7));
    (c < 128 ? lo : hi)[c & 15] |= bit;
  }
}

// Returns the first member in [p, end), or end. A vector scan stops at a hit or at the tail
// without saying which; the loops after it confirm the hit at once or finish the tail.
const uint8_t* ScanForSet(const TByteSet& set, const TNibbleTables& tables, const uint8_t* p,
                          const uint8_t* end) {
#if VEK_GREP_VECTOR_SCAN
  switch (Level()) {
    case VectorLevel::kAvx2:
      p = ScanAvx2(tables, p, end);
      break;
    case VectorLevel::kSsse3:
      p = ScanSsse3(tables, p, end);
      break;
    case VectorLevel::kNone:
      break;
  }
#else
  (void)tables;
#endif
  for (; p + 4 <= end; p += 4) {
    if (set.Has(p[0])) return p;
    if (set.Has(p[1])) return p + 1;
    if (set.Has(p[2])) return p + 2;
    if (set.Has(p[3])) return p + 3;
  }
  for (; p < end; ++p)
    if (set.Has(*p)) return p;
  return end;
}

int TByteSet::Count() const {
  return std::popcount(w[0]) + std::popcount(w[1]) + std::popcount(w[2]) + std::popcount(w[3]);
}

// Translates the tokens of g into steps_. It has to run before a search and again after the tokens
// change, since string steps keep pointers into g's own token records.
void TGrepMatcher::Prepare(const TGrep& g) {
  n_ = std::max(g.FNumTokens, 1);  // with no tokens the search concerns table slot 1
  fold_ = g.FIgnoreCase;
  int rows = 0;
  for (int k = 1; k <= n_; ++k) {
    const TGrepToken& tok = g.FTokens[k];
    Step& st = steps_[k];
    st = Step{};
    st.act = tok.Action;
    bool repeat = tok.Action == taMult0 || tok.Action == taMult1 || tok.Action == taOpti;
    if (tok.Action == taSet || (repeat && tok.NumChars < 0)) {
      st.unit = Unit::Set;
      st.len = 1;
      for (int c = 0; c < 256; ++c) {
        // With folding, a byte belongs if its lower-case form is in the map, so an 'a' there
        // admits both 'A' and 'a'. The searches can then test subject bytes unchanged.
        uint8_t probe = fold_ ? LowerAscii(static_cast<uint8_t>(c)) : static_cast<uint8_t>(c);
        if (tok.Chars[probe] == '*') st.set.Add(static_cast<uint8_t>(c));
      }
    } else if (tok.Action == taAnyByte || (repeat && tok.NumChars == 0)) {
      st.unit = Unit::Any;
      st.len = 1;
    } else if (tok.Action == taNormal || repeat) {
      st.unit = Unit::String;
      st.len = std::clamp(tok.NumChars, 0, kGrepMaxChars);
      st.str = tok.Chars + 1;
      // Subject bytes are lowered before they are compared, so a capital in the string can equal
      // none of them.
      for (int i = 0; i < st.len; ++i)
        if (fold_ && st.str[i] >= 'A' && st.str[i] <= 'Z') st.never = true;
      if (st.len > 0) {
        st.literal = internal::MakeLiteral(st.str, static_cast<size_t>(st.len), fold_);
        // Collects the bytes that can begin the string. A one-character repeat, made a Set below,
        // uses them as its whole set.
        for (int c = 0; c < 256; ++c) {
          uint8_t b = fold_ ? LowerAscii(static_cast<uint8_t>(c)) : static_cast<uint8_t>(c);
          if (b == st.str[0]) st.set.Add(static_cast<uint8_t>(c));
        }
      }
    }
    // A repeat of a single character is a repeat of the set of bytes that match it.
    if (repeat && st.unit == Unit::String && st.len == 1) st.unit = Unit::Set;
    st.set_count = st.set.Count();
    st.tables = TNibbleTables(st.set);
    // With the complement at hand, Greedy finds the end of a run as the first byte outside the
    // set.
    if (st.unit == Unit::Set) {
      for (int i = 0; i < 4; ++i) st.outside.w[i] = ~st.set.w[i];
      st.outside_tables = TNibbleTables(st.outside);
    }
    // A repeat that ends the pattern takes its longest run and is done, so it needs no memory of
    // failed positions.
    if (repeat && k < n_) st.row = rows++;
  }
  if (static_cast<int>(rows_.size()) < rows) rows_.resize(static_cast<size_t>(rows));
}

// Positions count from 1. With len_ 4, a string of 2 bytes may begin at 3, since 3 + 2 - 1 = 4,
// but not at 4. The empty string passes anywhere.
bool TGrepMatcher::StrAt(const Step& t, int64_t p) const {
  if (t.len == 0) return true;
  if (t.never || p + t.len - 1 > len_) return false;
  return internal::LiteralAt(t.literal, s_ + (p - 1));
}

bool TGrepMatcher::Occ(const Step& t, int64_t q) const {
  switch (t.unit) {
    case Unit::Any:
      return q <= len_;
    case Unit::Set:
      return q <= len_ && t.set.Has(s_[q - 1]);
    case Unit::String:
      return StrAt(t, q);
  }
  return false;
}

int64_t TGrepMatcher::Greedy(const Step& t, int64_t q) const {
  switch (t.unit) {
    case Unit::Any:
      return std::max(q, len_ + 1);
    case Unit::Set: {
      if (q > len_) return q;
      // Most runs are short: their first bytes one by one, the rest by the vector scan.
      const uint8_t *p = s_ + (q - 1), *end = s_ + len_;
      for (const uint8_t* stop = p + std::min<int64_t>(16, end - p); p < stop; ++p)
        if (!t.set.Has(*p)) return p - s_ + 1;
      return ScanForSet(t.outside, t.outside_tables, p, end) - s_ + 1;
    }
    // This ends because len is at least 1 here: Prepare gives a repeat with NumChars 0 the unit
    // Any.
    case Unit::String:
      while (StrAt(t, q)) q += t.len;
      return q;
  }
  return q;
}

int64_t TGrepMatcher::FindInSet(const Step& t, int64_t from, int64_t last) const {
  // len_ + 1 is a real position, the end of the subject, so "not found" has to be len_ + 2.
  const int64_t none = len_ + 2;
  last = std::min(last, len_);
  if (from > last || t.set_count == 0) return none;
  if (t.set_count == 256) return from;
  const uint8_t* p = s_ + (from - 1);
  const uint8_t* end = s_ + last;
  if (t.set_count == 1) {
    int c = 0;
    while (!t.set.Has(static_cast<uint8_t>(c))) ++c;
    const void* hit = std::memchr(p, c, static_cast<size_t>(end - p));
    return hit ? static_cast<const uint8_t*>(hit) - s_ + 1 : none;
  }
  const uint8_t* hit = ScanForSet(t.set, t.tables, p, end);
  return hit < end ? hit - s_ + 1 : none;
}

int64_t TGrepMatcher::FindString(const Step& t, int64_t from, int64_t last) const {
  const int64_t none = len_ + 2;
  last = std::min(last, len_ - t.len + 1);  // the last start with room for the string
  if (t.never || from > last) return none;
  // The length ends with the last byte of the last permitted start. For starts 2 to 5 and a string
  // of 3 it is 6 bytes, positions 2 to 7.
  const uint8_t* hit =
      internal::FindLiteral(t.literal, s_ + (from - 1), static_cast<size_t>(last - from + t.len));
  return hit ? hit - s_ + 1 : none;
}

// Gives the first position in [from, last] where step k's own test can pass, or a value above
// last. The rest of the pattern is not looked at; the callers use it to skip starts that Match
// would reject.
int64_t TGrepMatcher::Candidate(int k, int64_t from, int64_t last) const {
  const Step& t = steps_[k];
  const int64_t none = len_ + 2;
  if (from > last) return none;
  switch (t.act) {
    case taNormal:
      return t.len == 0 ? from : FindString(t, from, last);
    case taAnyByte:
      return from <= len_ ? from : none;
    case taSet:
      return FindInSet(t, from, last);
    case taEol:
      return last == len_ + 1 ? last : none;
    case taBol:
      return from <= 1 ? 1 : none;
    case taMult1:
      if (t.unit == Unit::Any) return from <= len_ ? from : none;
      if (t.unit == Unit::Set) return FindInSet(t, from, last);
      return FindString(t, from, last);
    case taMult0:
    case taOpti:
      return from;
  }
  return from;
}

TGrepMatcher::Row& TGrepMatcher::UseRow(int r) {
  Row& row = rows_[static_cast<size_t>(r)];
  if (!row.ready) {
    size_t words = static_cast<size_t>((len_ + 2) / 64 + 1);
    // A buffer left large by an earlier, much longer subject is given back (it is all zero).
    if (row.bits.size() > 4 * words && row.bits.size() > (size_t{1} << 17))
      std::vector<uint64_t>(words).swap(row.bits);
    if (row.bits.size() < words) row.bits.resize(words, 0);
    row.ready = true;
    // An empty span, lo above hi, until the first mark. The bits are zero already, as ReleaseRows
    // left them.
    row.lo = len_ + 2;
    row.hi = -1;
  }
  return row;
}

void TGrepMatcher::MarkFailed(Row& row, int64_t p) {
  row.bits[static_cast<size_t>(p >> 6)] |= uint64_t{1} << (p & 63);
  row.lo = std::min(row.lo, p);
  row.hi = std::max(row.hi, p);
}

// Marks [from, to). For 70 to 75, head keeps bits 6 and up of word 1 and tail the bits up to 10,
// so positions 70 to 74 are set.
void TGrepMatcher::MarkFailedRange(Row& row, int64_t from, int64_t to) {
  if (from >= to) return;
  row.lo = std::min(row.lo, from);
  row.hi = std::max(row.hi, to - 1);
  const size_t a = static_cast<size_t>(from >> 6), b = static_cast<size_t>((to - 1) >> 6);
  const uint64_t head = ~uint64_t{0} << (from & 63);
  const uint64_t tail = ~uint64_t{0} >> (63 - ((to - 1) & 63));
  if (a == b) {
    row.bits[a] |= head & tail;
    return;
  }
  row.bits[a] |= head;
  std::fill(row.bits.begin() + static_cast<std::ptrdiff_t>(a + 1),
            row.bits.begin() + static_cast<std::ptrdiff_t>(b), ~uint64_t{0});
  row.bits[b] |= tail;
}

int64_t TGrepMatcher::FirstFailed(const Row& row, int64_t from, int64_t to) const {
  return FirstBitNot(row.bits, 0, from, to);
}

int64_t TGrepMatcher::FirstOpen(const Row& row, int64_t from, int64_t to) const {
  return FirstBitNot(row.bits, ~uint64_t{0}, from, to);
}

int64_t TGrepMatcher::NextTry(int k, int64_t from, int64_t last) const {
  const Step& t = steps_[k];
  // Where the memo of step k is kept: a repeat's own row for `*` and `?`; for `+`, the row of
  // its loop, which starts after the first occurrence.
  const int64_t shift = t.act == taMult1 ? t.len : 0;
  for (;;) {
    int64_t c = Candidate(k, from, last);
    if (c > last || t.row < 0) return c;
    const Row& row = rows_[static_cast<size_t>(t.row)];
    // For `a+` a start at 5 has its loop begin at 6. If 6 to 8 have failed, FirstOpen gives 9 and
    // the next start to look at is 8.
    if (!row.ready || c + shift > len_ + 1 || !Failed(row, c + shift)) return c;
    // Every start before the next open position of the row is known to fail.
    from = FirstOpen(row, c + shift, std::min(last + shift, len_ + 1)) - shift;
    if (from > last) return len_ + 2;
  }
}

// Clears the words between the lowest and highest mark, so a search pays for the part it used.
// UseRow relies on the buffers being all zero afterwards.
void TGrepMatcher::ReleaseRows() {
  for (Row& row : rows_) {
    if (!row.ready) continue;
    if (row.hi >= row.lo)
      std::fill(row.bits.begin() + (row.lo >> 6), row.bits.begin() + (row.hi >> 6) + 1, 0);
    row.ready = false;
  }
}

// Goes on with repeat k from q, where its occurrences so far end. The rest of the pattern is tried
// first and one more occurrence taken after that fails, so a repeat before another token stops as
// early as it can.
bool TGrepMatcher::Loop(int k, int64_t q) {
  const Step& t = steps_[k];
  if (t.unit != Unit::String) return LoopRun(k, q);
  // The reference stays valid through the recursive calls because rows_ is resized in Prepare, not
  // during a search.
  Row& row = UseRow(t.row);
  for (;;) {
    if (Failed(row, q)) return false;
    if (Match(k + 1, q)) return true;
    // Marked before the longer attempts: if one of them succeeds the search is over, and if none
    // does the mark is true. What follows q does not depend on how q was reached, so the mark
    // holds for later paths too.
    MarkFailed(row, q);
    if (!Occ(t, q)) return false;
    q += t.len;
  }
}

// The loop of a repeat of one byte at a time (any byte or one out of a set): it can go no
// further than the end of the run of occurrences, and within the run it need stop only where
// the following token may match from.
bool TGrepMatcher::LoopRun(int k, int64_t q) {
  Row& row = UseRow(steps_[k].row);
  if (Failed(row, q)) return false;
  const int64_t run_end = Greedy(steps_[k], q);  // the last position the loop reaches
  for (;;) {
    int64_t c = NextTry(k + 1, q, run_end);
    if (c > run_end) break;
    // An earlier loop that failed at f tried everything from f on, and no start worth trying lies
    // between q and f, so q fails as well.
    int64_t f = FirstFailed(row, q, c);
    if (f <= c) {
      MarkFailedRange(row, q, f);
      return false;
    }
    MarkFailedRange(row, q, c);
    if (Match(k + 1, c)) return true;
    MarkFailed(row, c);
    q = c + 1;
    if (q > run_end) return false;
  }
  // No start is left in the run. `[ab]*c` on "abab" from 1 has run_end 5, finds no 'c' and marks 1
  // to 5, so a later loop at 3 would fail on its first test.
  MarkFailedRange(row, q, run_end + 1);
  return false;
}

// Matches step k at p and, by recursion, all steps after it; the depth is bounded by the tokens,
// not by the subject. pos_[k] is written once the step's own test passes and is not undone on
// failure, because Search reports pos_[1] of a failed search.
bool TGrepMatcher::Match(int k, int64_t p) {
  const Step& t = steps_[k];
  if (p < 1 || p > len_ + 1) return false;
  const bool last = k == n_;
  switch (t.act) {
    case taNormal:
      if (!StrAt(t, p)) return false;
      pos_[k] = p;
      if (last) return end_ = p + t.len - 1, true;
      return Match(k + 1, p + t.len);
    case taAnyByte:
    case taSet:
      if (!Occ(t, p)) return false;
      pos_[k] = p;
      if (last) return end_ = p, true;
      return Match(k + 1, p + 1);
    case taEol:
      if (p != len_ + 1) return false;
      pos_[k] = p;
      if (last) return end_ = len_, true;
      return Match(k + 1, p);
    case taBol:
      if (p != 1) return false;
      pos_[k] = p;
      if (last) return end_ = 1, true;
      return Match(k + 1, 1);
    case taMult0:
      pos_[k] = p;
      if (last) return end_ = Greedy(t, p) - 1, true;
      return Loop(k, p);
    case taMult1:
      if (!Occ(t, p)) return false;
      pos_[k] = p;
      if (last) return end_ = Greedy(t, p + t.len) - 1, true;
      return Loop(k, p + t.len);
    // Before another token the option is tried empty first; as the last token it takes its
    // occurrence if there is one.
    case taOpti: {
      pos_[k] = p;
      bool occ = Occ(t, p);
      if (last) return end_ = p - 1 + (occ ? t.len : 0), true;
      Row& row = UseRow(t.row);
      if (Failed(row, p)) return false;
      if (Match(k + 1, p) || (occ && Match(k + 1, p + t.len))) return true;
      MarkFailed(rows_[static_cast<size_t>(t.row)], p);
      return false;
    }
  }
  return false;
}

bool TGrepMatcher::Run(std::string_view subject, int64_t len, int64_t start) {
  s_ = reinterpret_cast<const uint8_t*>(subject.data());
  len_ = len;
  bool found = false;
  // An anchored pattern gets one attempt, at `start`, and taBol rejects it unless that is 1.
  if (steps_[1].act == taBol) {
    found = Match(1, start);
  } else {
    for (int64_t i = std::max<int64_t>(start, 1); i <= len_ + 1;) {
      int64_t c = Candidate(1, i, len_ + 1);
      if (c > len_ + 1) break;
      if (Match(1, c)) {
        found = true;
        break;
      }
      i = c + 1;
      // A leading repeat of a set or of any byte failed from c, so it fails from every later
      // position its loop went through (each passing its own test): go on after them.
      const Step& first = steps_[1];
      if ((first.act == taMult0 || first.act == taMult1) && first.unit != Unit::String && n_ > 1) {
        int64_t run_end = Greedy(first, first.act == taMult1 ? c + 1 : c);
        if (run_end >= i) {
          // Leaves pos_[1] as trying every start would have. For `[ab]+c` on "abab" the run ends
          // at 5, the last start to pass is 4 and the search goes on at 6.
          pos_[1] = first.act == taMult0 ? run_end : std::max(c, run_end - 1);
          i = run_end + 1;
        }
      }
    }
  }
  ReleaseRows();
  s_ = nullptr;
  return found;
}

// pos_[1] begins as the token's earlier MatchPos, so a failed search in which token 1 passed
// nowhere reports that value again. The length is capped before positions are narrowed to int32_t.
bool TGrepMatcher::Search(TGrep& g, std::string_view subject, int32_t& position) {
  pos_[1] = g.FTokens[1].MatchPos;
  const bool found =
      Run(subject, std::min<int64_t>(static_cast<int64_t>(subject.size()), kGrepMaxSubject),
          g.FSearchStartPos);
  if (found) {
    for (int k = 1; k <= n_; ++k) g.FTokens[k].MatchPos = static_cast<int32_t>(pos_[k]);
    g.FMatchEnd = static_cast<int32_t>(end_);
  }
  g.FTokens[1].MatchPos = static_cast<int32_t>(pos_[1]);
  g.FMatchStart = position = static_cast<int32_t>(pos_[1]);
  return found;
}

// Searches the full length with 64-bit positions, leaves g as it is and fills m on a match alone.
bool TGrepMatcher::SearchWide(const TGrep& g, std::string_view subject, int64_t start,
                              TGrepWideMatch& m) {
  pos_[1] = 0;
  if (!Run(subject, static_cast<int64_t>(subject.size()), start)) return false;
  for (int k = 1; k <= std::max(g.FNumTokens, 1); ++k) m.Pos[k] = pos_[k];
  m.Start = pos_[1];
  m.End = end_;
  return true;
}

}  // namespace Stringl
