// Text files of 8-bit characters, handled by the run-time library's procedures: AssignFile
// names the file, Reset opens it for reading, Rewrite creates (or empties) it, Append opens it
// for writing at its end; Read takes one character, ReadLn one line, Write and WriteLn write,
// Eof tests the end, CloseFile closes and Erase deletes the file.
//
// A line that ReadLn returns ends at a CR; the bytes after the CR up to and including the next
// LF are skipped (a file with LF-only line ends reads as one line). WriteLn ends each line with
// CR LF. Read at the end of the file gives Ctrl-Z (26); ReadLn there gives an empty line.
//
// A failing operation raises EInOutError with the run-time error number in ErrorCode:
//   2 file not found, 3 path not found, 4 too many open files, 5 access denied,
//   100 read error, 101 write error, 102 file not assigned, 103 file not open,
//   104 file not open for input, 105 file not open for output.
// Its message is the number's text followed by the file's name (`File not found:
// "/data/t.xml"`) and, where the number stands for several reasons, the system's own in
// parentheses (`File access denied: "/data" (Is a directory)`).
// With IOChecks off the error is only recorded: IOResult() returns it (and clears it), and
// until then every further operation on such a file does nothing (Eof answers true), so that
// the first failure of a sequence is the one reported.
#ifndef VEK_PLATFORM_TEXTFILE_H_
#define VEK_PLATFORM_TEXTFILE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vek/platform/filestream.h"

namespace vek::platform {

class TextFile {
 public:
  TextFile() = default;
  // Closes an open file (written bytes are kept; a failure then goes unreported).
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Whether failures raise EInOutError (true, the default) or are only recorded for IOResult.
  bool IOChecks = true;

  enum class Mode : uint8_t { kClosed, kInput, kOutput };
  Mode GetMode() const { return FMode; }
  const std::string& FileName() const { return FName; }

  // One character of a file open for input: false at the end of the file.
  bool NextChar(char& c) {
    if (FCur == FEnd && !Refill()) return false;
    c = static_cast<char>(*FCur++);
    return true;
  }
  // Whether the end of a file open for input has been reached.
  bool AtEnd() { return FCur == FEnd && !Refill(); }
  // The unread bytes of a file open for input that are at hand, read in when none are (empty
  // at the end of the file); Consume(n) takes the first n of them. Readers that look for a
  // byte take a block a call this way instead of a character a call.
  std::string_view Window() {
    if (FCur == FEnd) Refill();
    return {reinterpret_cast<const char*>(FCur), static_cast<size_t>(FEnd - FCur)};
  }
  void Consume(size_t n) { FCur += n; }

 private:
  friend void AssignFile(TextFile&, const std::string&);
  friend void Reset(TextFile&);
  friend void Rewrite(TextFile&);
  friend void Append(TextFile&);
  friend void Read(TextFile&, char&);
  friend void ReadLn(TextFile&, std::string&);
  friend void ReadLn(TextFile&);
  friend void Write(TextFile&, std::string_view);
  friend void WriteLn(TextFile&, std::string_view);
  friend bool Eof(TextFile&);
  friend void Flush(TextFile&);
  friend void CloseFile(TextFile&);
  friend void Erase(TextFile&);

  bool Refill();
  // Opens the named file; false (error recorded or raised) on failure.
  bool Open(uint16_t mode, Mode as, bool to_end);
  // Records or raises run-time error `code`, caused by the system's error `system_code` if
  // not 0; returns false for the caller to pass on.
  bool Fail(int code, int system_code = 0);
  // Whether an operation may go ahead: no error pending in query mode, and the file open in
  // `need` (raises or records 102/103/104/105 otherwise).
  bool Ready(Mode need);
  void Release() noexcept;

  std::string FName;
  bool FAssigned = false;
  Mode FMode = Mode::kClosed;
  std::unique_ptr<TFileStream> FStream;
  const uint8_t* FBegin = nullptr;  // the stream's read window; FCur..FEnd is unread
  const uint8_t* FCur = nullptr;
  const uint8_t* FEnd = nullptr;
};

void AssignFile(TextFile& F, const std::string& FileName);
void Reset(TextFile& F);
void Rewrite(TextFile& F);
void Append(TextFile& F);
// Reads one character (26 at the end of the file).
void Read(TextFile& F, char& C);
// Reads one line into S; the form without S skips a line.
void ReadLn(TextFile& F, std::string& S);
void ReadLn(TextFile& F);
void Write(TextFile& F, std::string_view S);
void WriteLn(TextFile& F, std::string_view S = {});
bool Eof(TextFile& F);
// Writes buffered output to the file.
void Flush(TextFile& F);
void CloseFile(TextFile& F);
// Deletes the assigned file, which must be closed (an open file gives error 5). A read-only
// file is refused (error 5) on every host, as DeleteFile refuses it.
void Erase(TextFile& F);

// The error recorded by the last failing operation in query mode, 0 if none; reading it
// clears it.
int IOResult();

// The text of run-time error `code` ("File not found", "Path not found", "I/O error 103" …),
// without a file name.
std::string InOutErrorMessage(int code);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_TEXTFILE_H_
