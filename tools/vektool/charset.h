// The character set of the text jobs. The library's strings are Windows-1252 bytes; the
// user's text is what the locale says (on Windows, the console's code page). When that is
// UTF-8, or --charset utf8 says so, a text job converts its input to Windows-1252 and its
// output back to UTF-8; otherwise, and with --charset cp1252, bytes pass as they are. Byte
// jobs (checksums, encoders, grep and replace) never convert.
#ifndef VEKTOOL_CHARSET_H_
#define VEKTOOL_CHARSET_H_

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

#include "tools/vektool/io.h"
#include "vek/platform/utf8.h"

namespace vektool {

// The rule in one paragraph, for the tool's help.
extern const char kCharsetRule[];
// For the help of the jobs that match bytes: what a pattern sees of UTF-8 text.
extern const char kBytesNotCharacters[];

// Adds the option --charset NAME (utf8, cp1252) to a text job.
void AddCharsetOption(CLI::App* cmd);

// Whether this run's text is UTF-8: --charset when it was given, else the locale's.
bool TextIsUtf8();

// What a text job's input does with a character that Windows-1252 lacks: it is an input
// error (exit 2, naming the input and the offset), or it is written as an HTML numeric
// reference of its code point ("&#20013;"). Bytes that are not UTF-8 are always an error.
enum class Foreign { kError, kHtmlReference };

// The input of a text job, in blocks, in the library's Windows-1252. A UTF-8 sequence cut
// by a block boundary converts as if it came whole. With `text` false the bytes pass as they
// are (the side of a job that is bytes of another code page).
class TextInput {
 public:
  TextInput(const std::string& path, const std::string& label, Foreign foreign = Foreign::kError,
            bool text = true);

  // The next converted piece (never empty) in `data`, valid until the next call; false at the
  // end. Raises Failure at a problem of the input.
  bool Next(std::string_view& data);

 private:
  Input in_;
  const std::string path_;
  const bool convert_;
  vek::platform::Utf8ToCp1252Decoder decoder_;
  std::string buf_;
  bool done_ = false;
  bool failed_ = false;  // a problem follows the piece last handed out
};

// Standard output of a text job: Windows-1252 text written in the run's character set. With
// `text` false the bytes pass as they are.
class TextOutput {
 public:
  explicit TextOutput(bool text = true);
  void Add(std::string_view cp1252);
  void Flush() { out_.Flush(); }

 private:
  Output out_;
  const bool convert_;
  std::string buf_;
};

// ReadInput and WriteOut for a text job's whole input and output.
std::string ReadText(const std::string& path);
void WriteText(std::string_view cp1252);

}  // namespace vektool

#endif  // VEKTOOL_CHARSET_H_
