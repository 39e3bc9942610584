// UU encoding of whole byte streams, built on the one-line routines of uucode.h: text of any
// length in lines of 45 bytes, optionally framed by "begin MODE NAME" and "`" + "end" lines as
// the files of other UU tools are, and a decoder that takes such text in pieces of any size.
#ifndef VEK_STRINGL_UUSTREAM_H_
#define VEK_STRINGL_UUSTREAM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Stringl {

// The number of characters a UU line needs for the length character `c`: 1 + ceil(8n / 6)
// for n = c - 32 data bytes ('`' counting as 0); -1 for a character below the blank.
int32_t UULineLength(char c);

// Encodes a stream in pieces: Feed any number of times, then Finish. Each line is
// UUEncodeStr of 45 bytes (the last line fewer) and LF. With a frame, the text begins with
// "begin MODE NAME" and ends with a "`" line (no more data) and "end".
class TUUStreamEncoder {
 public:
  TUUStreamEncoder() = default;
  // A framed encoder; `mode` is written as given (for instance "644").
  TUUStreamEncoder(const std::string& mode, const std::string& name);
  // Appends the text for `data` to `out`; up to 44 bytes wait for the next call.
  void Feed(std::string_view data, std::string& out);
  // Appends the last line and the frame's end.
  void Finish(std::string& out);

 private:
  std::string pending_;
  bool framed_ = false;
  bool started_ = false;
  std::string begin_;
};

// Decodes UU text given in pieces split anywhere. Lines end at LF (a CR before it is
// dropped); empty lines are skipped. A "begin MODE NAME" line starts a frame (the line itself
// is no data) and everything before it is skipped, as the headers of a mail are; in a frame the
// line "end" ends the text: what follows is ignored, and a frame the text ends inside is an
// error (Finish gives false, Unended tells). Until a "begin" line comes the decoder cannot know
// whether one will: it holds the bytes of the lines before it (up to kUUHoldBytes, after which
// it takes the text for plain UU lines and lets them through) and reports a line that is not
// UU only at the end. A line whose length character asks for more characters than the line
// holds (UULineLength) is not UU: decoding stops there and ErrorLine tells which line it was.
// Only the characters a line's length asks for are kept, so a line of any length costs no
// more memory than a UU line.
inline constexpr size_t kUUHoldBytes = size_t{1} << 16;

class TUUStreamDecoder {
 public:
  // Appends the bytes of the complete lines in `text` to `out`; false once a line was not UU.
  bool Feed(std::string_view text, std::string& out);
  // Decodes a last line without LF and ends the text: false when a line was not UU or a frame
  // was not ended.
  bool Finish(std::string& out);
  // The 1-based number of the line that was not UU, 0 while every line was.
  int64_t ErrorLine() const { return error_line_; }
  // Whether a "begin" line was met, and whether its "end" line was.
  bool Framed() const { return framed_; }
  bool Ended() const { return ended_; }
  // After Finish: every line was UU, but the text ended inside a frame, before its "end" line.
  bool Unended() const { return finished_ && error_line_ == 0 && framed_ && !ended_; }

 private:
  bool Line(std::string_view line, std::string& out);
  // Takes the part of a line that matters (the most a length character can ask for).
  void KeepPartial(std::string_view piece);
  std::string partial_;    // a line the last piece ended inside, cut to what matters
  bool overlong_ = false;  // the partial line is longer than what was kept of it
  std::string held_;       // bytes of lines before any "begin" line, while one may come
  int64_t line_ = 0;
  int64_t error_line_ = 0;
  int64_t held_error_ = 0;  // the first line that was not UU while a "begin" line may come
  bool framed_ = false;
  bool ended_ = false;
  bool plain_ = false;  // taken for plain UU lines: no "begin" line is looked for any more
  bool finished_ = false;
};

}  // namespace Stringl

#endif  // VEK_STRINGL_UUSTREAM_H_
