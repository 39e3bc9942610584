#include "vek/dstruct/ascii85.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace Dstruct {
namespace {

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
  for (uint32_t i = 0; i < 7225; ++i) t[i] = static_cast<uint16_t>((i / 85 + 33) | (i % 85 + 33) << 8);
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

}  // namespace

void EncodeASCII85(TStream& InStream, TStream& OutStream) {
  std::unique_ptr<uint8_t[]> in;
  BlockWriter w(OutStream);
  for (;;) {
    // Straight from the stream's memory where it has a window of at least a group.
    int64_t avail = 0;
    if (const uint8_t* win = InStream.ReadWindow(avail); win != nullptr && avail >= 4) {
      const size_t take = static_cast<size_t>(std::min<int64_t>(avail, kBlock)) & ~size_t{3};
      uint8_t* start = w.Reserve(static_cast<int32_t>(take / 4 * 5 + 8));
      w.Commit(static_cast<int32_t>(EncodeGroups(win, take, start) - start));
      InStream.Skip(static_cast<int64_t>(take));
      continue;
    }
    if (!in) in.reset(new uint8_t[kBlock]);
    const int32_t n = ReadFull(InStream, in.get(), kBlock);
    const int32_t whole = n & ~3;
    uint8_t* start = w.Reserve(whole / 4 * 5 + 8);
    w.Commit(static_cast<int32_t>(EncodeGroups(in.get(), static_cast<size_t>(whole), start) - start));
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

 private:
  bool Refill() {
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
};

}  // namespace

int32_t DecodeASCII85(TStream& InStream, TStream& OutStream) {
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
    int held = 0;
    group[held++] = static_cast<uint8_t>(c);
    bool last = false;
    while (held < 5) {
      c = r.Next();
      if (c < 0) {
        last = true;
        break;
      }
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
      if (ch < '!' || ch > 'u') result = ch == 'z' ? -2 : -1;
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
