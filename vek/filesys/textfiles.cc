#include "vek/filesys/textfiles.h"

#include "vek/platform/exception.h"
#include "vek/platform/files.h"
#include "vek/platform/strutil.h"
#include "vek/streams/numscan.h"
#include "vek/streams/primitives.h"

namespace Filesys {

namespace p = vek::platform;

namespace {

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Opens for appending; a file that is not there yet is created. A file that is there but
// cannot be appended to is not emptied: its error is raised.
void OpenForAppend(TextFile& F, const std::string& FileName) {
  p::AssignFile(F, FileName);
  if (!p::FileExists(FileName) && !p::DirectoryExists(FileName)) {
    p::Rewrite(F);
    return;
  }
  p::Append(F);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text file's integer read: blanks and line ends are skipped, then the run of non-blank
// characters must be a signed decimal integer in range; afterwards the rest of the line is
// skipped. False when the run is not such an integer; at the end of the file, where there is
// no run, the value is 0 without an error.
bool ReadIntLine(TextFile& F, int32_t& value) {
  char c = 0;
  bool have = false;
  while ((have = F.NextChar(c)) && IsBlank(c)) {
  }
  std::string run;
  while (have && !IsBlank(c)) {
    run += c;
    have = F.NextChar(c);
  }
  // The rest of the line: to the CR, then through the LF that follows it.
  if (have && c != '\r')
    while ((have = F.NextChar(c)) && c != '\r') {
    }
  if (have)
    while (F.NextChar(c) && c != '\n') {
    }
  if (run.empty()) {
    value = 0;
    return true;
  }
  size_t i = (run[0] == '-' || run[0] == '+') ? 1 : 0;
  if (i == run.size()) return false;
  int64_t v = 0;
  for (; i < run.size(); ++i) {
    if (run[i] < '0' || run[i] > '9') return false;
    v = v * 10 + (run[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (run[0] == '-') v = -v;
  if (v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

void AppendToTextFile(const std::string& FileName, const std::string& Line) {
  TextFile f;
  OpenForAppend(f, FileName);
  p::WriteLn(f, Line);
  p::CloseFile(f);
}

void AppendToTextFile(const std::string& FileName, const TStringList& Lines) {
  TextFile f;
  OpenForAppend(f, FileName);
  for (int32_t i = 0; i < Lines.Count(); ++i) p::WriteLn(f, Lines[i]);
  p::CloseFile(f);
}

int32_t CountLinesInTextFile(TextFile& F) {
  p::Reset(F);
  int32_t n = 0;
  while (!p::Eof(F)) {
    p::ReadLn(F);
    ++n;
  }
  p::Reset(F);
  return n;
}

int32_t CountLinesInTextFile(const std::string& FileName) {
  TextFile f;
  p::AssignFile(f, FileName);
  int32_t n = CountLinesInTextFile(f);
  p::CloseFile(f);
  return n;
}

int32_t ReadAscFlags(const std::string& Line, bool& Flag1, bool& Flag2, bool& Flag3) {
  bool* flags[3] = {&Flag1, &Flag2, &Flag3};
  for (bool* f : flags) *f = false;
  std::string line = Trimmed(p::UpperCase(Line));
  for (bool* f : flags) {
    if (line.compare(0, 4, "TRUE") == 0) {
      *f = true;
      line.erase(0, 4);
    } else if (line.compare(0, 5, "FALSE") == 0) {
      line.erase(0, 5);
    } else {
      return kAscBadFlag;
    }
    line = Trimmed(line);
  }
  return kAscOk;
}

int32_t ReadHeaderOfASC(const std::string& FileName, std::string& Comment, int32_t& IntValue1,
                        int32_t& IntValue2, bool& Flag1, bool& Flag2, bool& Flag3) {
  TextFile f;
  p::AssignFile(f, FileName);
  p::Reset(f);
  int32_t code = kAscOk;
  p::ReadLn(f, Comment);
  if (Comment.find('\n') != std::string::npos) code = kAscNotCrLf;
  if (!ReadIntLine(f, IntValue1)) code = kAscBadInt1;
  if (code == kAscOk && !ReadIntLine(f, IntValue2)) code = kAscBadInt2;
  if (code == kAscOk) {
    std::string line;
    p::ReadLn(f, line);
    code = ReadAscFlags(line, Flag1, Flag2, Flag3);
  }
  p::CloseFile(f);
  return code;
}

int32_t ReadHeaderOfASC(vek::platform::TStream& InStream, std::string& Comment, int32_t& IntValue1,
                        int32_t& IntValue2, bool& Flag1, bool& Flag2, bool& Flag3) {
  bool end = false;
  Comment = Streams::ReadLnStream(InStream, end, 0);
  IntValue1 = Streams::ScanStreamDecimal(InStream);
  Streams::ReadLnStream(InStream, end, 0);
  IntValue2 = Streams::ScanStreamDecimal(InStream);
  Streams::ReadLnStream(InStream, end, 0);
  return ReadAscFlags(Streams::ReadLnStream(InStream, end, 0), Flag1, Flag2, Flag3);
}

}  // namespace Filesys
