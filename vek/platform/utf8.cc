#include "vek/platform/utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vek::platform {
namespace {

// The characters of 0x80-0x9F; the unassigned bytes stand for their control characters.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the sequence a lead byte opens; 0 for a byte that opens none (a continuation
// byte, C0 and C1, which could only begin an overlong form, and F5-FF, beyond U+10FFFF).
int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF5) return 4;
  return 0;
}

// The bounds of the byte after `lead`: narrower than 80-BF where the wider range would give
// an overlong form (E0, F0), a surrogate (ED) or a code point above U+10FFFF (F4).
void SecondByteRange(uint8_t lead, uint8_t& lo, uint8_t& hi) {
  lo = 0x80, hi = 0xBF;
  if (lead == 0xE0) lo = 0xA0;
  if (lead == 0xED) hi = 0x9F;
  if (lead == 0xF0) lo = 0x90;
  if (lead == 0xF4) hi = 0x8F;
}

// The end of the run of ASCII bytes that starts at `i`: the index of the first byte from 0x80
// on, or the size. Eight bytes are looked at together while they last.
size_t AsciiRunEnd(std::string_view s, size_t i) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  while (i + 8 <= s.size()) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & kHighBits) break;
    i += 8;
  }
  while (i < s.size() && static_cast<uint8_t>(s[i]) < 0x80) ++i;
  return i;
}

}  // namespace

char32_t Cp1252ToCodePoint(uint8_t b) {
  return b >= 0x80 && b < 0xA0 ? static_cast<char32_t>(kHigh[b - 0x80]) : b;
}

bool CodePointToCp1252(char32_t u, uint8_t& b) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    b = static_cast<uint8_t>(u);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == u) {
      b = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}

void AppendUtf8(char32_t u, std::string& out) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

void AppendCp1252AsUtf8(std::string_view bytes, std::string& out) {
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t run = AsciiRunEnd(bytes, i);
    out.append(bytes.substr(i, run - i));
    if (run == bytes.size()) break;
    AppendUtf8(Cp1252ToCodePoint(static_cast<uint8_t>(bytes[run])), out);
    i = run + 1;
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp1252AsUtf8(bytes, out);
  return out;
}

std::string DescribeUtf8Error(const Utf8Error& e) {
  std::string hex;
  for (char c : e.bytes) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%s%02X", hex.empty() ? "" : " ", static_cast<uint8_t>(c));
    hex += buf;
  }
  std::string text = "offset " + std::to_string(e.offset) + ": ";
  switch (e.problem) {
    case Utf8Problem::kNone:
      return "no error";
    case Utf8Problem::kMalformed:
      return text +
             (e.bytes.size() == 1 ? "the byte " + hex + " is" : "the bytes " + hex + " are") +
             " not UTF-8";
    case Utf8Problem::kTruncated:
      return text + "the input ends inside a UTF-8 sequence (" + hex + ")";
    case Utf8Problem::kNotInCp1252: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(e.code_point));
      return text + buf + " has no Windows-1252 form";
    }
  }
  return text;
}

bool Utf8ToCp1252Decoder::Problem(Utf8Problem kind, uint64_t offset, std::string_view bytes,
                                  char32_t u, std::string& out) {
  error_.problem = kind;
  error_.offset = offset;
  error_.code_point = u;
  error_.bytes = std::string(bytes);  // not assign(): GCC 12 warns of an overlap it cannot have
  if (substitute_ && substitute_(error_, out)) return true;
  stopped_ = true;
  return false;
}

bool Utf8ToCp1252Decoder::Feed(std::string_view piece, std::string& out) {
  if (stopped_) return false;
  size_t i = 0;
  while (i < piece.size()) {
    const uint8_t c = static_cast<uint8_t>(piece[i]);
    if (need_ == 0) {
      if (c < 0x80) {  // a run of ASCII goes across whole
        const size_t run = AsciiRunEnd(piece, i + 1);
        out.append(piece.substr(i, run - i));
        offset_ += run - i;
        i = run;
        continue;
      }
      const int len = SequenceLength(c);
      if (len == 0) {
        if (!Problem(Utf8Problem::kMalformed, offset_, piece.substr(i, 1), 0, out)) return false;
      } else {
        pending_[0] = static_cast<char>(c);
        have_ = 1;
        need_ = static_cast<uint8_t>(len);
        value_ = c & (0x7F >> len);
      }
      ++i, ++offset_;
      continue;
    }
    uint8_t lo = 0x80, hi = 0xBF;
    if (have_ == 1) SecondByteRange(static_cast<uint8_t>(pending_[0]), lo, hi);
    const uint64_t start = offset_ - have_;
    if (c < lo || c > hi) {
      // The sequence so far is the fault; this byte starts afresh.
      need_ = 0;
      if (!Problem(Utf8Problem::kMalformed, start, std::string_view(pending_, have_), 0, out))
        return false;
      continue;
    }
    pending_[have_++] = static_cast<char>(c);
    value_ = value_ << 6 | (c & 0x3F);
    ++i, ++offset_;
    if (have_ == need_) {
      need_ = 0;
      uint8_t b;
      if (CodePointToCp1252(value_, b)) {
        out += static_cast<char>(b);
      } else if (!Problem(Utf8Problem::kNotInCp1252, start, std::string_view(pending_, have_),
                          value_, out)) {
        return false;
      }
    }
  }
  return true;
}

bool Utf8ToCp1252Decoder::Finish(std::string& out) {
  if (stopped_) return false;
  if (need_ == 0) return true;
  need_ = 0;
  return Problem(Utf8Problem::kTruncated, offset_ - have_, std::string_view(pending_, have_), 0,
                 out);
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out, Utf8Error* error,
                  const Utf8Substitute& substitute) {
  Utf8ToCp1252Decoder d(substitute);
  const bool ok = d.Feed(utf8, out) && d.Finish(out);
  if (error) *error = d.error();
  return ok;
}

}  // namespace vek::platform
