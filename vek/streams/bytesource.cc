/*
 * Reads a stream byte by byte, from windows the stream lends where it can and by single reads
 * where it cannot, and supplies the scans and the match table for searching such bytes. While a
 * window is in use the stream's own position stays at the window's start and cur_ runs ahead.
 * Commit brings the stream up to date, so it must come before anything else uses the stream
 * directly.
 */
#include "vek/streams/internal/bytesource.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Streams::internal {

// Window may find that the stream lends nothing and switch to plain mode; the byte is then read
// singly below. In windowed mode an empty window means the end.
bool ByteSource::Slow(uint8_t& b) {
  if (mode_ != Mode::kPlain) {
    const uint8_t* first;
    if (Window(&first) > 0) {
      b = *cur_++;
      return true;
    }
    if (mode_ == Mode::kWindowed) return false;
  }
  uint8_t c;
  if (s_.Read(&c, 1) <= 0) return false;
  b = c;
  return true;
}

// Fetches a new window only when the current one is used up, after Commit has moved the stream
// past it. A null window switches to plain mode for good.
int64_t ByteSource::Window(const uint8_t** first) {
  if (cur_ == end_ && mode_ != Mode::kPlain) {
    Commit();
    int64_t n = 0;
    const uint8_t* w = s_.ReadWindow(n);
    if (w == nullptr) {
      mode_ = Mode::kPlain;
    } else {
      mode_ = Mode::kWindowed;
      begin_ = cur_ = w;
      end_ = w + (n > 0 ? n : 0);
    }
  }
  *first = cur_;
  return end_ - cur_;
}

// Skips only what was consumed: after 10 bytes of a 4096-byte window the stream moves on by 10.
void ByteSource::Commit() {
  if (cur_ != begin_) s_.Skip(cur_ - begin_);
  begin_ = cur_ = end_ = nullptr;
}

// Steps back inside the window if possible. At its start the stream itself has to move, and the
// window is dropped because it no longer matches the position.
void ByteSource::Back() {
  if (cur_ != begin_) {
    --cur_;
    return;
  }
  Commit();
  s_.Seek(-1, vek::platform::soCurrent);
}

// Builds the failure table of Knuth-Morris-Pratt over the lower-cased text, so a mismatch never
// needs earlier input again. For "abab" the table is 0, 0, 1, 2.
FoldedMatcher::FoldedMatcher(std::string_view text) : fail_(text.size(), 0) {
  pat_.reserve(text.size());
  for (char c : text) pat_.push_back(vek::platform::LowerAscii(static_cast<uint8_t>(c)));
  // fail_[i]: the length of the longest proper border of pat_[0..i].
  for (size_t i = 1, k = 0; i < pat_.size(); ++i) {
    while (k > 0 && pat_[i] != pat_[k]) k = fail_[k - 1];
    if (pat_[i] == pat_[k]) ++k;
    fail_[i] = k;
  }
}

const uint8_t* FindControl(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(31);
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // v <= 31 (unsigned) exactly where min(v, 31) == v.
    int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v));
    // Bit i of the mask stands for byte i, so the lowest set bit is the first control byte: a mask
    // of 8 gives p + 3.
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && *p >= 32) ++p;
  return p;
}

int64_t CountLF(const uint8_t* p, const uint8_t* end) {
  int64_t count = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  // Four lanes of 16 bytes at a time, each with an accumulator of its own, so that the adds
  // do not wait on one another; up to 255 rounds before the lanes are summed.
  while (end - p >= 64) {
    // An 8-bit lane gains at most 1 per round, so a 256th round could wrap it to 0.
    const int64_t rounds = std::min<int64_t>((end - p) / 64, 255);
    __m128i a0 = _mm_setzero_si128(), a1 = a0, a2 = a0, a3 = a0;
    for (int64_t i = 0; i < rounds; ++i, p += 64) {
      const auto* q = reinterpret_cast<const __m128i*>(p);
      // A match compares as 0xFF, which is -1, so subtracting it adds 1.
      a0 = _mm_sub_epi8(a0, _mm_cmpeq_epi8(_mm_loadu_si128(q), lf));
      a1 = _mm_sub_epi8(a1, _mm_cmpeq_epi8(_mm_loadu_si128(q + 1), lf));
      a2 = _mm_sub_epi8(a2, _mm_cmpeq_epi8(_mm_loadu_si128(q + 2), lf));
      a3 = _mm_sub_epi8(a3, _mm_cmpeq_epi8(_mm_loadu_si128(q + 3), lf));
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i sums =
        _mm_add_epi64(_mm_add_epi64(_mm_sad_epu8(a0, zero), _mm_sad_epu8(a1, zero)),
                      _mm_add_epi64(_mm_sad_epu8(a2, zero), _mm_sad_epu8(a3, zero)));
    // The sums lie in two 64-bit halves, each at most 4 * 8 * 255 = 8160, so reading 32 bits of
    // each is enough.
    count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
  while (end - p >= 16) {
    // Up to 255 blocks of 16 bytes add their matches in 8-bit lanes before the lanes are
    // summed.
    int64_t blocks = std::min<int64_t>((end - p) / 16, 255);
    __m128i acc = _mm_setzero_si128();
    for (int64_t i = 0; i < blocks; ++i, p += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, lf));
    }
    __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
    count += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
#endif
  for (; p < end; ++p) count += *p == '\n';
  return count;
}

}  // namespace Streams::internal
