// Conversion between the library's byte strings (Windows-1252) and UTF-8 text.
//
// Every Windows-1252 byte stands for one Unicode character: 0x00-0x7F and 0xA0-0xFF for the
// character of the same number, 0x80-0x9F for the typographic marks and letters of the code
// page (0x80 is U+20AC, 0x99 U+2122), the five bytes the code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) for the control characters of the same number. So bytes -> UTF-8
// -> bytes gives back every byte string exactly.
//
// The way back meets two kinds of problem: bytes that are not UTF-8 (a stray continuation
// byte, a lead byte without its continuation, an overlong form, a surrogate, a code point
// above U+10FFFF, a sequence cut off at the end) and characters that Windows-1252 lacks.
// Either stops the conversion with the offset of the first byte of the sequence at fault,
// unless the caller gives a substitute, which then decides what stands in for it. A
// malformed stretch counts as the longest start of a valid sequence it holds, or as its
// first byte alone (E0 80 is two problems, E2 82 followed by 'x' one).
// This module holds the plain algorithm; the platform is here because the host boundary
// (file names, consoles, fonts) is where these conversions are needed.
#ifndef VEK_PLATFORM_UTF8_H_
#define VEK_PLATFORM_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vek::platform {

// The character a Windows-1252 byte stands for.
char32_t Cp1252ToCodePoint(uint8_t b);
// The Windows-1252 byte of code point `u` in `b`; false (b unchanged) when it has none.
bool CodePointToCp1252(char32_t u, uint8_t& b);

// Appends code point `u` (at most U+10FFFF, no surrogate) to `out` in UTF-8.
void AppendUtf8(char32_t u, std::string& out);

// Windows-1252 bytes as UTF-8; never fails.
std::string Cp1252ToUtf8(std::string_view bytes);
void AppendCp1252AsUtf8(std::string_view bytes, std::string& out);

enum class Utf8Problem : uint8_t {
  kNone,
  kMalformed,    // bytes that are no UTF-8 sequence
  kTruncated,    // the input ends inside a sequence
  kNotInCp1252,  // a valid character that Windows-1252 lacks (`code_point`)
};

struct Utf8Error {
  Utf8Problem problem = Utf8Problem::kNone;
  uint64_t offset = 0;      // of the first byte of the sequence at fault, from the input's start
  char32_t code_point = 0;  // for kNotInCp1252
  std::string bytes;        // the bytes at fault (up to 4)
};

// English text for an error: "offset 5: U+4E2D has no Windows-1252 form",
// "offset 2: the bytes E0 80 are not UTF-8", "offset 7: the input ends inside a UTF-8
// sequence (E4 B8)".
std::string DescribeUtf8Error(const Utf8Error& e);

// Given a problem (never kNone), appends what stands in its place to `out` and returns true,
// or returns false to stop the conversion with that error.
using Utf8Substitute = std::function<bool(const Utf8Error& problem, std::string& out)>;

// UTF-8 to Windows-1252, fed in pieces of any size: a sequence cut between two pieces
// converts as if it came whole.
class Utf8ToCp1252Decoder {
 public:
  explicit Utf8ToCp1252Decoder(Utf8Substitute substitute = {})
      : substitute_(std::move(substitute)) {}

  // Appends the Windows-1252 form of `piece` to `out`; the bytes of a sequence still open
  // at its end wait for the next piece. Returns false at the first problem the substitute
  // does not take (error() says which; `out` then ends with what came before it, and the
  // decoder stays stopped).
  bool Feed(std::string_view piece, std::string& out);
  // The end of the input: a sequence still open is a kTruncated problem.
  bool Finish(std::string& out);

  const Utf8Error& error() const { return error_; }

 private:
  bool Problem(Utf8Problem kind, uint64_t offset, std::string_view bytes, char32_t u,
               std::string& out);

  Utf8Substitute substitute_;
  Utf8Error error_;
  uint64_t offset_ = 0;   // of the next byte fed
  char pending_[4] = {};  // the open sequence's bytes so far
  uint8_t have_ = 0;      // of them
  uint8_t need_ = 0;      // its length
  char32_t value_ = 0;    // its bits so far
  bool stopped_ = false;
};

// The whole of `utf8` in Windows-1252, appended to `out`; false at the first problem the
// substitute does not take, with `error` (when given) saying which.
bool Utf8ToCp1252(std::string_view utf8, std::string& out, Utf8Error* error = nullptr,
                  const Utf8Substitute& substitute = {});

}  // namespace vek::platform

#endif  // VEK_PLATFORM_UTF8_H_
