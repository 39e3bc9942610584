#include "vek/dstruct/ascii85.h"

#include <cstring>
#include <memory>

namespace Dstruct {
namespace {

constexpr int32_t kBlock = 1 << 16;  // bytes read or written per stream call

// Collects output and writes it in blocks.
class BlockWriter {
 public:
  explicit BlockWriter(TStream& out) : out_(out), buf_(new uint8_t[kBlock + 8]) {}
  // Room for at least 8 more bytes.
  uint8_t* Reserve() {
    if (len_ > kBlock) Flush();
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

}  // namespace

void EncodeASCII85(TStream& InStream, TStream& OutStream) {
  std::unique_ptr<uint8_t[]> in(new uint8_t[kBlock]);
  BlockWriter w(OutStream);
  for (;;) {
    int32_t n = ReadFull(InStream, in.get(), kBlock);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
      uint8_t* o = w.Reserve();
      uint32_t v = (uint32_t{in[i]} << 24) | (uint32_t{in[i + 1]} << 16) |
                   (uint32_t{in[i + 2]} << 8) | in[i + 3];
      if (v == 0) {
        *o = 'z';
        w.Commit(1);
      } else {
        PutDigits(v, 4, o);
        w.Commit(5);
      }
    }
    if (n < kBlock) {
      int rest = n - i;
      if (rest > 0) {
        uint32_t v = 0;
        for (int j = 0; j < rest; ++j) v = (v << 8) | in[i + j];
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

// Hands out the input's characters with CR and LF skipped, reading in blocks; Release puts
// the stream back behind the last character handed out.
class CharReader {
 public:
  explicit CharReader(TStream& in) : in_(in), buf_(new uint8_t[kBlock]) {}
  // The next character, or -1 at the end of the input.
  int Next() {
    for (;;) {
      if (pos_ == len_ && !Refill()) return -1;
      uint8_t c = buf_[pos_++];
      if (c != 13 && c != 10) return c;
    }
  }
  // Five unread characters, when they are all plain digits (the common case); else null.
  const uint8_t* FiveDigits() {
    if (len_ - pos_ < 5) return nullptr;
    const uint8_t* p = buf_.get() + pos_;
    for (int i = 0; i < 5; ++i)
      if (static_cast<uint8_t>(p[i] - 33) > 84) return nullptr;
    pos_ += 5;
    return p;
  }
  void Release() {
    if (len_ > pos_) in_.Seek(-static_cast<int64_t>(len_ - pos_), vek::platform::soCurrent);
    pos_ = len_;
  }

 private:
  bool Refill() {
    len_ = in_.Read(buf_.get(), kBlock);
    pos_ = 0;
    if (len_ < 0) len_ = 0;
    return len_ > 0;
  }
  TStream& in_;
  std::unique_ptr<uint8_t[]> buf_;
  int32_t pos_ = 0, len_ = 0;
};

}  // namespace

int32_t DecodeASCII85(TStream& InStream, TStream& OutStream) {
  CharReader r(InStream);
  BlockWriter w(OutStream);
  int32_t result = 0;
  for (;;) {
    if (const uint8_t* g = r.FiveDigits()) {
      uint32_t v = 0;
      for (int i = 0; i < 5; ++i) v = v * 85 + (g[i] - 33u);
      uint8_t* o = w.Reserve();
      o[0] = static_cast<uint8_t>(v >> 24);
      o[1] = static_cast<uint8_t>(v >> 16);
      o[2] = static_cast<uint8_t>(v >> 8);
      o[3] = static_cast<uint8_t>(v);
      w.Commit(4);
      continue;
    }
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
