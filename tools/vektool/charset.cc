/*
 * Decides once per run whether text is UTF-8, and converts between it and Windows-1252 at the
 * edges of a job. The --charset option stores a normalised name in a variable shared by the whole
 * file, and the block and whole-text readers and writers consult it through one function. The
 * block classes fix their choice when they are constructed, so the command line has to be parsed
 * before that.
 */
#include "tools/vektool/charset.h"

#include "tools/vektool/command.h"
#include "vek/platform/strutil.h"
#include "vek/platform/textcharset.h"

namespace vektool {

const char kCharsetRule[] =
    "Text jobs (html, demo, oem2ansi, ansi2oem, table, extract, strff, formatdata,\n"
    "timestring, booltostr) read and write the locale's character set: under a UTF-8 locale\n"
    "(on Windows, a console in code page 65001) text is converted to the library's\n"
    "Windows-1252 and back, and a character Windows-1252 lacks is an input error (html escape\n"
    "writes it as &#N;); otherwise, and with --charset cp1252, bytes pass as they are.\n"
    "--charset utf8 asks for UTF-8. The other jobs work on bytes.\n";

const char kBytesNotCharacters[] =
    "Patterns match bytes whatever the locale: a character of UTF-8 text is several bytes (. "
    "matches one of them), and -i folds A-Z only.";

namespace {

// "utf8" or "cp1252" when --charset was given.
std::string g_charset;

std::string Named(const std::string& path) {
  return IsStdin(path) ? std::string("standard input") : "'" + path + "'";
}

[[noreturn]] void BadText(const std::string& path, const vek::platform::Utf8Error& e) {
  throw Failure(Named(path) + ", " + vek::platform::DescribeUtf8Error(e) +
                " (--charset cp1252 reads the bytes as they are)");
}

// With kError the result is empty, so nothing is substituted. Otherwise the callback handles just
// a character that Windows-1252 lacks, such as U+4E2D, written as "&#20013;"; by returning false
// it leaves malformed bytes an error.
vek::platform::Utf8Substitute SubstituteFor(Foreign foreign) {
  if (foreign == Foreign::kError) return {};
  return [](const vek::platform::Utf8Error& e, std::string& out) {
    if (e.problem != vek::platform::Utf8Problem::kNotInCp1252) return false;
    out += "&#" + std::to_string(static_cast<uint32_t>(e.code_point)) + ";";
    return true;
  };
}

}  // namespace

void AddCharsetOption(CLI::App* cmd) {
  cmd->add_option("--charset", g_charset,
                  "the text's character set: utf8 (converted to and from the library's "
                  "Windows-1252) or cp1252 (bytes as they are); by default the locale's")
      ->option_text("NAME")
      ->transform([](std::string name) {
        name = vek::platform::LowerCase(name);
        if (name == "utf8" || name == "utf-8") return std::string("utf8");
        if (name == "cp1252" || name == "windows-1252" || name == "1252")
          return std::string("cp1252");
        throw CLI::ValidationError("'" + name + "' is not a character set here (utf8, cp1252)");
      });
}

bool TextIsUtf8() {
  // The locale is asked on the first call and the answer kept; the option is looked at on each
  // call and wins.
  static const bool locale = vek::platform::UserTextIsUtf8();
  if (!g_charset.empty()) return g_charset == "utf8";
  return locale;
}

TextInput::TextInput(const std::string& path, const std::string& label, Foreign foreign, bool text)
    : in_(path, label),
      path_(path),
      convert_(text && TextIsUtf8()),
      decoder_(SubstituteFor(foreign)) {}

// Call this until it returns false or throws: for "x" followed by the byte FF, the first call
// hands out "x" and the second raises the Failure.
bool TextInput::Next(std::string_view& data) {
  if (!convert_) return in_.Next(data);
  buf_.clear();
  if (failed_) BadText(path_, decoder_.error());
  std::string_view piece;
  // A block can end inside a character and yield nothing. With one-byte blocks, the first two
  // bytes of a euro sign leave the buffer empty, so reading goes on rather than returning an empty
  // piece. At the end of input, Finish reports a sequence left incomplete.
  while (buf_.empty() && !done_) {
    const bool ok =
        in_.Next(piece) ? decoder_.Feed(piece, buf_) : (done_ = true, decoder_.Finish(buf_));
    // The text before the problem is the job's to use; the error comes with the next call.
    if (!ok && buf_.empty()) BadText(path_, decoder_.error());
    failed_ = !ok;
    if (failed_) break;
  }
  data = buf_;
  return !buf_.empty();
}

TextOutput::TextOutput(bool text) : convert_(text && TextIsUtf8()) {}

void TextOutput::Add(std::string_view cp1252) {
  if (!convert_) return out_.Add(cp1252);
  // The conversion appends, so the previous piece must go first or it would be written twice.
  buf_.clear();
  vek::platform::AppendCp1252AsUtf8(cp1252, buf_);
  out_.Add(buf_);
}

std::string ReadText(const std::string& path) {
  std::string bytes = ReadInput(path);
  if (!TextIsUtf8()) return bytes;
  std::string text;
  // Each character takes one byte in Windows-1252 and at least one in UTF-8, so the result fits in
  // the input's size.
  text.reserve(bytes.size());
  vek::platform::Utf8Error e;
  if (!vek::platform::Utf8ToCp1252(bytes, text, &e)) BadText(path, e);
  return text;
}

void WriteText(std::string_view cp1252) {
  if (!TextIsUtf8()) return WriteOut(cp1252);
  WriteOut(vek::platform::Cp1252ToUtf8(cp1252));
}

}  // namespace vektool
