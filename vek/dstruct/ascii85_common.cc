/*
 * Turns bytes into base-85 text and back, reading the input in 64 KiB blocks and collecting the
 * output in a Sink. The value and digit count of an open group live outside the block loops, so a
 * group may straddle two blocks. The decoder reads ahead by whole blocks, so InStream may be left
 * well behind the "~>".
 */
#include "vek/dstruct/ascii85_common.h"

#include <string>

namespace Dstruct {
namespace {

constexpr int32_t kBlock = 1 << 16;

// Writes collected text in blocks.
class Sink {
 public:
  explicit Sink(TStream& out) : out_(out) { buf_.reserve(kBlock + 16); }
  // The tail of the output leaves here, so the stream holds the whole result only once the coder
  // has returned; after a decoding fault this still writes the groups before it.
  ~Sink() { Flush(); }
  void Put(char c) {
    buf_.push_back(c);
    if (buf_.size() >= kBlock) Flush();
  }
  void Flush() {
    if (!buf_.empty()) out_.WriteBuffer(buf_.data(), static_cast<int32_t>(buf_.size()));
    buf_.clear();
  }

 private:
  TStream& out_;
  std::string buf_;
};

// Division yields the lowest digit first, so the array is filled from the back and the leading
// `digits` of it are written.
void PutGroup(Sink& s, uint32_t v, int digits) {
  char d[5];
  for (int i = 4; i >= 0; --i) {
    d[i] = static_cast<char>('!' + v % 85);
    v /= 85;
  }
  for (int i = 0; i < digits; ++i) s.Put(d[i]);
}

}  // namespace

void EncodeASCII85Common(TStream& InStream, TStream& OutStream) {
  Sink out(OutStream);
  std::string buf(kBlock, '\0');
  uint32_t v = 0;
  int n = 0;
  for (;;) {
    const int32_t got = InStream.Read(buf.data(), kBlock);
    if (got <= 0) break;
    for (int32_t i = 0; i < got; ++i) {
      v = (v << 8) | static_cast<uint8_t>(buf[i]);
      if (++n == 4) {
        if (v == 0) {
          out.Put('z');
        } else {
          PutGroup(out, v, 5);
        }
        v = 0;
        n = 0;
      }
    }
  }
  // The shift is the padding with zero bytes: "a" becomes 0x61000000, whose first two digits 31
  // and 14 give "@/".
  if (n > 0) PutGroup(out, v << (8 * (4 - n)), n + 1);
  out.Put('~');
  out.Put('>');
}

int32_t DecodeASCII85Common(TStream& InStream, TStream& OutStream, int64_t* FaultOffset) {
  Sink out(OutStream);
  std::string buf(kBlock, '\0');
  uint64_t v = 0;
  int k = 0;          // characters of the group so far
  bool start = true;  // nothing but white space met yet: "<~" may come
  bool tilde = false;
  bool lt = false;
  int64_t at = 0;  // the offset of the character being read
  auto fault = [&](int32_t code) {
    if (FaultOffset != nullptr) *FaultOffset = code == kA85CommonOk ? -1 : at;
    return code;
  };
  auto flush_group = [&](int count) {
    // The highest digit stands in for those the encoder dropped: "@/" becomes 1627431249, whose
    // top byte is 97, "a".
    for (int i = count; i < 5; ++i) v = v * 85 + 84;  // pad with "u"
    // Five digits reach 85^5 - 1 = 4437053124, which is why v has 64 bits; nothing of such a group
    // is written.
    if (v > 0xFFFFFFFFu) return false;
    for (int i = 0; i < count - 1; ++i) out.Put(static_cast<char>(v >> (24 - 8 * i)));
    v = 0;
    k = 0;
    return true;
  };
  for (;;) {
    const int32_t got = InStream.Read(buf.data(), kBlock);
    if (got <= 0) break;
    for (int32_t i = 0; i < got; ++i, ++at) {
      const uint8_t c = static_cast<uint8_t>(buf[i]);
      if (lt) {  // a first "<" opens the text only as "<~"; else it is the first digit
        lt = false;
        if (c == '~') continue;
        v = '<' - '!';
        k = 1;
      }
      // Comes after the "<" test and before the "~" test: "< ~" is no opening marker, while "~ >"
      // does end the text.
      if (c == ' ' || (c >= '\t' && c <= '\r') || c == 0) continue;
      if (tilde) {  // "~" ends the text only as "~>"
        if (c != '>') return fault(kA85CommonBadChar);
        if (k == 1) return fault(kA85CommonLoneDigit);
        if (k > 1 && !flush_group(k)) return fault(kA85CommonOverflow);
        return fault(kA85CommonOk);
      }
      if (start && c == '<') {
        start = false;
        lt = true;
        continue;
      }
      start = false;
      if (c == '~') {
        tilde = true;
      } else if (c == 'z') {
        if (k != 0) return fault(kA85CommonZInGroup);
        for (int j = 0; j < 4; ++j) out.Put('\0');
      } else if (c >= '!' && c <= 'u') {
        v = v * 85 + (c - '!');
        if (++k == 5 && !flush_group(5)) return fault(kA85CommonOverflow);
      } else {
        return fault(kA85CommonBadChar);
      }
    }
  }
  // Here `at` equals the length of the input read.
  if (tilde) return fault(kA85CommonBadChar);
  if (k == 1 || lt) return fault(kA85CommonLoneDigit);
  if (k > 1 && !flush_group(k)) return fault(kA85CommonOverflow);
  return fault(kA85CommonOk);
}

}  // namespace Dstruct
