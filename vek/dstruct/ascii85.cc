#include "vek/dstruct/ascii85.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <typeinfo>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VEK_A85_VECTOR 1
#include <immintrin.h>
#endif

namespace Dstruct {
namespace {

using vek::platform::TMemoryStream;

constexpr int32_t kBlock = 1 << 16;  // bytes read or written per stream call

// Collects output and writes it in blocks.
class BlockWriter {
 public:
  static constexpr int32_t kCapacity = 4 * kBlock + 64;
  explicit BlockWriter(TStream& out) : out_(out), buf_(new uint8_t[kCapacity]) {}
  // Room for at least `n` (at most 4 x kBlock + 8) more bytes.
  uint8_t* Reserve(int32_t n = 8) {
    if (len_ + n > kCapacity) Flush();
    return buf_.get() + len_;
  }
  void Commit(int32_t n) { len_ += n; }
  void Flush() {
    if (len_ > 0) out_.WriteBuffer(buf_.get(), len_);
    len_ = 0;
  }

 private:
  TStream& out_;
  std::unique_ptr<uint8_t[]> buf_;
  int32_t len_ = 0;
};

// The same interface for a memory stream, written in place: the stream grows to make room
// (zeros that the text then overwrites), and Flush trims it back to the text's end (or to its
// old size, when that lies further out) and puts the position behind the text.
class MemoryWriter {
 public:
  // `expect`: how many bytes the whole text is likely to take (0 when not known).
  MemoryWriter(TMemoryStream& out, int64_t expect)
      : out_(out),
        old_size_(out.GetSize()),
        size_(old_size_),
        start_(out.GetPosition()),
        at_(start_) {
    if (expect > 0) Reserve(expect);
  }
  uint8_t* Reserve(int64_t n = 8) {
    if (at_ + n > size_) {
      // Beyond the estimate the room doubles what has been written.
      size_ = at_ + std::max(n, at_ - start_);
      out_.SetSize(size_);
    }
    return out_.Memory() + at_;
  }
  void Commit(int64_t n) { at_ += n; }
  void Flush() {
    out_.SetSize(std::max(old_size_, at_));
    out_.SetPosition(at_);
    size_ = out_.GetSize();
  }

 private:
  TMemoryStream& out_;
  const int64_t old_size_;
  int64_t size_;
  const int64_t start_;
  int64_t at_;
};

// The memory stream that `out` is, when it is exactly one and not also `in` (so that the
// writer may move its bytes under no one's window); else null.
TMemoryStream* DirectTarget(TStream& in, TStream& out) {
  if (&in == &out || typeid(out) != typeid(TMemoryStream)) return nullptr;
  return static_cast<TMemoryStream*>(&out);
}

// Reads until `count` bytes have come or the stream has no more; returns how many came.
int32_t ReadFull(TStream& in, uint8_t* buf, int32_t count) {
  int32_t got = 0;
  while (got < count) {
    int32_t n = in.Read(buf + got, count - got);
    if (n <= 0) break;
    got += n;
  }
  return got;
}

// The n + 1 digits of v, most significant first.
inline void PutDigits(uint32_t v, int n, uint8_t* out) {
  for (int i = n; i >= 0; --i) {
    out[i] = static_cast<uint8_t>(v % 85 + 33);
    v /= 85;
  }
}

// The two digits of each value below 85^2, as the characters they are written as.
constexpr auto kDigitPairs = [] {
  std::array<uint16_t, 7225> t{};
  for (uint32_t i = 0; i < 7225; ++i)
    t[i] = static_cast<uint16_t>((i / 85 + 33) | (i % 85 + 33) << 8);
  return t;
}();

// Encodes the whole groups of `n` bytes (a multiple of 4) at `in` into `o`, which has room for
// n / 4 * 5 + 8 bytes; returns the end of what it wrote.
uint8_t* EncodeGroups(const uint8_t* in, size_t n, uint8_t* o) {
  for (size_t i = 0; i < n; i += 4) {
    uint32_t v;
    std::memcpy(&v, in + i, 4);
    v = __builtin_bswap32(v);
    if (v == 0) {
      *o++ = 'z';
      continue;
    }
    // v = (d0 * 85^2 + mid) * 85^2 + lo, with d0 below 85.
    const uint32_t hi = v / 7225, lo = v % 7225;
    o[0] = static_cast<uint8_t>(hi / 7225 + 33);
    std::memcpy(o + 1, &kDigitPairs[hi % 7225], 2);
    std::memcpy(o + 3, &kDigitPairs[lo], 2);
    o += 5;
  }
  return o;
}

#ifdef VEK_A85_VECTOR

#define VEK_A85_TARGET __attribute__((target("avx2")))

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

// x div d in each 32-bit lane, for x below 2^bits: (x * magic) >> shift, where magic is
// d's reciprocal rounded up and exceeds 2^shift / d by less than 2^(shift - bits) / d.
template <uint32_t kMagic, int kShift>
VEK_A85_TARGET inline __m256i DivBy(__m256i x) {
  const __m256i magic = _mm256_set1_epi32(static_cast<int>(kMagic));
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(x, magic), kShift);
  const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), magic), kShift);
  return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

// EncodeGroups eight groups (32 bytes in, 40 characters out) at a time; a stretch of eight
// holding a zero group, and the bytes after the last whole stretch, go the plain way.
VEK_A85_TARGET uint8_t* EncodeGroupsAvx2(const uint8_t* in, size_t n, uint8_t* o) {
  const __m256i rev = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2,
                                       1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  // Per 128-bit lane (four groups): the first 16 characters from the four leading digits of
  // each group (t holds them in the order 3rd, 4th, 1st, 2nd) and the last digit (l, the low
  // byte of each 32-bit lane), then the last 4 characters.
  constexpr char Z = static_cast<char>(0x80);
  const __m256i t_head = _mm256_setr_epi8(2, 3, 0, 1, Z, 6, 7, 4, 5, Z, 10, 11, 8, 9, Z, 14, 2, 3,
                                          0, 1, Z, 6, 7, 4, 5, Z, 10, 11, 8, 9, Z, 14);
  const __m256i l_head = _mm256_setr_epi8(Z, Z, Z, Z, 0, Z, Z, Z, Z, 4, Z, Z, Z, Z, 8, Z, Z, Z, Z,
                                          Z, 0, Z, Z, Z, Z, 4, Z, Z, Z, Z, 8, Z);
  const __m256i t_tail = _mm256_setr_epi8(15, 12, 13, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 15, 12,
                                          13, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
  const __m256i l_tail = _mm256_setr_epi8(Z, Z, Z, 12, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z,
                                          12, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v =
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), rev);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(v, _mm256_setzero_si256())) != 0) {
      o = EncodeGroups(in + i, 32, o);  // a "z" among them
      continue;
    }
    // v = q * 85 + d4, q = hi * 7225 + lo; then hi and lo (both below 7225) side by side in
    // 16-bit halves give the other four digits with one 16-bit division by 85.
    const __m256i q = DivBy<3233857729u, 38>(v);  // v below 2^32
    const __m256i d4 = _mm256_sub_epi32(v, _mm256_mullo_epi32(q, _mm256_set1_epi32(85)));
    const __m256i hi = DivBy<152181541u, 40>(q);  // q below 2^26
    const __m256i lo = _mm256_sub_epi32(q, _mm256_mullo_epi32(hi, _mm256_set1_epi32(7225)));
    const __m256i pair = _mm256_or_si256(lo, _mm256_slli_epi32(hi, 16));
    // x div 85 for x below 2^13: (x * 49345) >> 22.
    const __m256i tens = _mm256_srli_epi16(_mm256_mulhi_epu16(pair, _mm256_set1_epi16(-16191)), 6);
    const __m256i ones = _mm256_sub_epi16(pair, _mm256_mullo_epi16(tens, _mm256_set1_epi16(85)));
    // Bytes per lane: 3rd, 4th, 1st, 2nd digit, as characters.
    const __m256i t =
        _mm256_add_epi8(_mm256_or_si256(tens, _mm256_slli_epi16(ones, 8)), _mm256_set1_epi8(33));
    const __m256i l = _mm256_add_epi32(d4, _mm256_set1_epi32(33));
    const __m256i head =
        _mm256_or_si256(_mm256_shuffle_epi8(t, t_head), _mm256_shuffle_epi8(l, l_head));
    const __m256i tail =
        _mm256_or_si256(_mm256_shuffle_epi8(t, t_tail), _mm256_shuffle_epi8(l, l_tail));
    const uint32_t tail_lo = static_cast<uint32_t>(_mm256_cvtsi256_si32(tail));
    const uint32_t tail_hi = static_cast<uint32_t>(_mm256_extract_epi32(tail, 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(head));
    std::memcpy(o + 16, &tail_lo, 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 20), _mm256_extracti128_si256(head, 1));
    std::memcpy(o + 36, &tail_hi, 4);
    o += 40;
  }
  return EncodeGroups(in + i, n - i, o);
}

#endif

// The groups of EncodeGroups by the fastest form this processor runs.
uint8_t* EncodeGroupsFast(const uint8_t* in, size_t n, uint8_t* o) {
#ifdef VEK_A85_VECTOR
  if (HaveAvx2()) return EncodeGroupsAvx2(in, n, o);
#endif
  return EncodeGroups(in, n, o);
}

template <class Writer>
void Encode(TStream& InStream, Writer& w) {
  std::unique_ptr<uint8_t[]> in;
  for (;;) {
    // Straight from the stream's memory where it has a window of at least a group.
    int64_t avail = 0;
    if (const uint8_t* win = InStream.ReadWindow(avail); win != nullptr && avail >= 4) {
      const size_t take = static_cast<size_t>(std::min<int64_t>(avail, kBlock)) & ~size_t{3};
      uint8_t* start = w.Reserve(static_cast<int32_t>(take / 4 * 5 + 8));
      w.Commit(static_cast<int32_t>(EncodeGroupsFast(win, take, start) - start));
      InStream.Skip(static_cast<int64_t>(take));
      continue;
    }
    if (!in) in.reset(new uint8_t[kBlock]);
    const int32_t n = ReadFull(InStream, in.get(), kBlock);
    const int32_t whole = n & ~3;
    uint8_t* start = w.Reserve(whole / 4 * 5 + 8);
    w.Commit(static_cast<int32_t>(EncodeGroupsFast(in.get(), static_cast<size_t>(whole), start) -
                                  start));
    if (n < kBlock) {
      const int rest = n - whole;
      if (rest > 0) {
        uint32_t v = 0;
        for (int j = 0; j < rest; ++j) v = (v << 8) | in[whole + j];
        PutDigits(v, rest, w.Reserve());
        w.Commit(rest + 1);
      }
      break;
    }
  }
  uint8_t* o = w.Reserve();
  o[0] = '~';
  o[1] = '>';
  w.Commit(2);
  w.Flush();
}

}  // namespace

void EncodeASCII85(TStream& InStream, TStream& OutStream) {
  if (TMemoryStream* mem = DirectTarget(InStream, OutStream)) {
    // The input's window bounds the text's length (a stream held in memory shows all the rest
    // of it in one window): grown once up front, trimmed at the end.
    int64_t avail = 0;
    InStream.ReadWindow(avail);
    MemoryWriter w(*mem, avail / 4 * 5 + 8);
    Encode(InStream, w);
    return;
  }
  BlockWriter w(OutStream);
  Encode(InStream, w);
}

namespace {

// Whether the five bytes at p are all digits ("!" … "u"), testing them at once. Reads eight
// bytes: the caller makes sure they are there.
inline bool FiveDigitsAt(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  w = (w & 0xFFFFFFFFFFull) | 0x2121210000000000ull;  // the three bytes beyond count as digits
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  // A byte below 33, or above 117 (bytes at or above 128 included).
  const uint64_t below = (w - kOnes * 33) & ~w & kHigh;
  const uint64_t above = ((w + kOnes * (127 - 117)) | w) & kHigh;
  return (below | above) == 0;
}

// Whether all eight bytes of w are digits, as a mask that is 0 when they are.
inline uint64_t NonDigits8(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  return (((w - kOnes * 33) & ~w) | ((w + kOnes * (127 - 117)) | w)) & kHigh;
}

// The four bytes, most significant first, of the five digits at p. The sum of the digits'
// weights is the same modulo 2^32 as the step-by-step form.
inline void PutGroup(const uint8_t* p, uint8_t* o) {
  uint32_t v = (p[0] - 33u) * 52200625u + (p[1] - 33u) * 614125u + (p[2] - 33u) * 7225u +
               (p[3] - 33u) * 85u + (p[4] - 33u);
  v = __builtin_bswap32(v);
  std::memcpy(o, &v, 4);
}

#ifdef VEK_A85_VECTOR

// Decodes runs of eight plain groups (40 digits, 32 bytes out) while they last and at least
// 40 characters remain; moves p and o past what it did.
VEK_A85_TARGET void DecodeRunsAvx2(const uint8_t*& p, const uint8_t* end, uint8_t*& o) {
  constexpr char Z = static_cast<char>(0x80);
  const __m256i k33 = _mm256_set1_epi8(33), k84 = _mm256_set1_epi8(84);
  // Per 128-bit lane (four groups, characters 0 … 19): x holds characters 0 … 15, y 4 … 19.
  // Each 32-bit lane gets the second to fifth digit of its group, and separately the first.
  const __m256i x_rest = _mm256_setr_epi8(1, 2, 3, 4, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 1, 2, 3,
                                          4, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z);
  const __m256i y_rest = _mm256_setr_epi8(Z, Z, Z, Z, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, Z, Z,
                                          Z, Z, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15);
  const __m256i x_first = _mm256_setr_epi8(0, Z, Z, Z, 5, Z, Z, Z, 10, Z, Z, Z, 15, Z, Z, Z, 0, Z,
                                           Z, Z, 5, Z, Z, Z, 10, Z, Z, Z, 15, Z, Z, Z);
  const __m256i pair_weights = _mm256_set1_epi16(1 << 8 | 85);  // bytes 85, 1: c * 85 + c'
  const __m256i quad_weights = _mm256_set1_epi32(1 << 16 | 7225);
  const __m256i rev = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2,
                                       1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
  while (end - p >= 40) {
    const __m256i x = _mm256_sub_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 20),
                                                          reinterpret_cast<const __m128i*>(p)),
                                      k33);
    const __m256i y = _mm256_sub_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 24),
                                                          reinterpret_cast<const __m128i*>(p + 4)),
                                      k33);
    // Digits are 0 … 84 now; anything else (a "z", a line end, "~") takes the careful path.
    const __m256i ok = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(x, k84), k84),
                                        _mm256_cmpeq_epi8(_mm256_max_epu8(y, k84), k84));
    if (_mm256_movemask_epi8(ok) != -1) break;
    const __m256i rest =
        _mm256_or_si256(_mm256_shuffle_epi8(x, x_rest), _mm256_shuffle_epi8(y, y_rest));
    const __m256i low = _mm256_madd_epi16(_mm256_maddubs_epi16(rest, pair_weights), quad_weights);
    const __m256i first = _mm256_shuffle_epi8(x, x_first);
    // The sum wraps modulo 2^32, as the step-by-step form does.
    const __m256i v = _mm256_add_epi32(_mm256_mullo_epi32(first, _mm256_set1_epi32(52200625)), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_shuffle_epi8(v, rev));
    p += 40;
    o += 32;
  }
}

#endif

// Hands out the input's characters with CR and LF skipped, reading in blocks; Release puts
// the stream back behind the last character handed out.
class CharReader {
 public:
  explicit CharReader(TStream& in) : in_(in) {}
  // The next character, or -1 at the end of the input.
  int Next() {
    for (;;) {
      if (pos_ == len_ && !Refill()) return -1;
      uint8_t c = data_[pos_++];
      if (c != 13 && c != 10) return c;
    }
  }
  // Decodes, straight from the buffer, the groups that are plain: five digits, or a "z" at
  // a group's start. Stops at the first character that needs the careful path (CR, LF, "~",
  // anything invalid) or when fewer than eight characters are buffered.
  void DecodePlainGroups(BlockWriter& w) {
    const uint8_t* p = data_ + pos_;
    const uint8_t* const end = data_ + len_;
    // Output per input character is at most 4 bytes (a "z").
    uint8_t* const start = w.Reserve(static_cast<int32_t>(4 * (end - p)) + 8);
    uint8_t* o = start;
    for (;;) {
      // Runs of eight plain groups, tested all at once.
#ifdef VEK_A85_VECTOR
      if (HaveAvx2()) DecodeRunsAvx2(p, end, o);
#endif
      while (end - p >= 40) {
        uint64_t bad = 0;
        for (int i = 0; i < 5; ++i) {
          uint64_t word;
          std::memcpy(&word, p + 8 * i, 8);
          bad |= NonDigits8(word);
        }
        if (bad != 0) break;
        for (int g = 0; g < 8; ++g) PutGroup(p + 5 * g, o + 4 * g);
        p += 40;
        o += 32;
      }
      // Then one group at a time, up to the next run.
      if (end - p < 8) break;
      if (*p == 'z') {
        std::memset(o, 0, 4);
        o += 4;
        ++p;
        continue;
      }
      if (!FiveDigitsAt(p)) break;
      PutGroup(p, o);
      o += 4;
      p += 5;
    }
    w.Commit(static_cast<int32_t>(o - start));
    pos_ = static_cast<int32_t>(p - data_);
  }
  void Release() {
    if (len_ > pos_) in_.Seek(-static_cast<int64_t>(len_ - pos_), vek::platform::soCurrent);
    pos_ = len_;
  }

  // The offset, from where reading began, of the character Next returned last.
  int64_t Offset() const { return base_ + pos_ - 1; }

 private:
  bool Refill() {
    base_ += len_;
    pos_ = 0;
    // A window of the stream's memory is taken whole; Release gives back what is unused.
    int64_t avail = 0;
    if (const uint8_t* win = in_.ReadWindow(avail); win != nullptr && avail > 0) {
      len_ = static_cast<int32_t>(std::min<int64_t>(avail, kBlock));
      in_.Skip(len_);
      data_ = win;
      return true;
    }
    if (!buf_) buf_.reset(new uint8_t[kBlock]);
    len_ = std::max(in_.Read(buf_.get(), kBlock), 0);
    data_ = buf_.get();
    return len_ > 0;
  }
  TStream& in_;
  std::unique_ptr<uint8_t[]> buf_;
  const uint8_t* data_ = nullptr;  // the buffer or the stream's window
  int32_t pos_ = 0, len_ = 0;
  int64_t base_ = 0;  // the offset of data_[0]
};

}  // namespace

int32_t DecodeASCII85(TStream& InStream, TStream& OutStream, int64_t* FirstInvalid) {
  if (FirstInvalid != nullptr) *FirstInvalid = -1;
  CharReader r(InStream);
  BlockWriter w(OutStream);
  int32_t result = 0;
  for (;;) {
    r.DecodePlainGroups(w);
    int c = r.Next();
    if (c < 0) break;
    if (c == 'z') {
      std::memset(w.Reserve(), 0, 4);
      w.Commit(4);
      continue;
    }
    uint8_t group[5];
    int64_t offset[5];
    int held = 0;
    offset[held] = r.Offset();
    group[held++] = static_cast<uint8_t>(c);
    bool last = false;
    while (held < 5) {
      c = r.Next();
      if (c < 0) {
        last = true;
        break;
      }
      offset[held] = r.Offset();
      group[held++] = static_cast<uint8_t>(c);
    }
    int k = held;
    for (int i = held - 1; i >= 0; --i)
      if (group[i] == '~') {
        k = i;
        last = true;
        break;
      }
    uint32_t v = 0;
    for (int i = 0; i < k; ++i) {
      uint8_t ch = group[i];
      v = v * 85 + (static_cast<uint32_t>(ch) - 33u);
      if (ch >= '!' && ch <= 'u') continue;
      result = ch == 'z' ? -2 : -1;
      if (FirstInvalid != nullptr && *FirstInvalid < 0) *FirstInvalid = offset[i];
    }
    if (k > 1) {
      uint8_t* o = w.Reserve();
      for (int i = 0; i < k - 1; ++i) o[i] = static_cast<uint8_t>(v >> (8 * (k - 2 - i)));
      w.Commit(k - 1);
    }
    if (last) break;
  }
  r.Release();
  w.Flush();
  return result;
}

}  // namespace Dstruct
