#include "vek/streams/extract.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "vek/platform/datetime.h"
#include "vek/platform/exception.h"
#include "vek/platform/filestream.h"
#include "vek/platform/strutil.h"
#include "vek/platform/types.h"
#include "vek/streams/primitives.h"
#include "vek/streams/search.h"
#include "vek/stringl/basic.h"

namespace Streams {

using vek::platform::HexDigitValue;
using vek::platform::LowerAscii;
using vek::platform::UpperAscii;

namespace {

// The marks that "setmark" leaves for later runs. Positions are kept in 64 bits so that inputs
// beyond 2 GiB are addressed correctly.
constinit int64_t g_marks[10] = {};

// ---------------------------------------------------------------------------------------------
// Program lines.

// The command words, by number.
constexpr std::array<std::string_view, 24> kCommands = {
    "incpos",      "resetpos",   "find",       "insert",     "dellast",    "copyrel",
    "endpos",      "setmark",    "moveto",     "makeupper",  "makelower",  "noconversion",
    "loadconvtab", "copyabs",    "copyall",    "label",      "loop",       "#",
    "iffound",     "ifnotfound", "findwithin", "insertbyte", "insertdate", "convertbyte",
};
enum Command : int {
  kIncPos,
  kResetPos,
  kFind,
  kInsert,
  kDelLast,
  kCopyRel,
  kEndPos,
  kSetMark,
  kMoveTo,
  kMakeUpper,
  kMakeLower,
  kNoConversion,
  kLoadConvTab,
  kCopyAbs,
  kCopyAll,
  kLabel,
  kLoop,
  kComment,
  kIfFound,
  kIfNotFound,
  kFindWithin,
  kInsertByte,
  kInsertDate,
  kConvertByte,
  kNone = -1
};

// Replaces each "$" and the (up to) two characters after it by the byte they give in
// hexadecimal. A produced "$" is itself the start of the next escape, so it is written back
// in place of the last consumed character and the scan goes on from there.
std::string Unescape(std::string s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '$') {
      out += s[i++];
      continue;
    }
    const size_t stop = std::min(s.size(), i + 3);
    size_t j = i + 1;
    if (j < stop && s[j] == ' ') ++j;
    int value = 0;
    for (; j < stop && HexDigitValue(s[j]) >= 0; ++j) value = value * 16 + HexDigitValue(s[j]);
    if (value == '$') {  // only "$24" gives "$": three characters were there
      s[stop - 1] = '$';
      i = stop - 1;
    } else {
      out += static_cast<char>(value);
      i = stop;
    }
  }
  return out;
}

// The command word: the line case-folded, with 255 characters removed from its first space on.
Command CommandOf(const std::string& line) {
  std::string word = vek::platform::LowerCase(line);
  const size_t space = word.find(' ');
  if (space != std::string::npos) word.erase(space, 255);
  for (size_t c = 0; c < kCommands.size(); ++c)
    if (kCommands[c] == word) return static_cast<Command>(c);
  return kNone;
}

// Reads the arguments that follow a command word.
class Args {
 public:
  explicit Args(std::string_view rest) : s_(rest) {}

  // A decimal integer: spaces, an optional sign, digits; 0 when there is none. Values beyond
  // the 32-bit range are held at its ends.
  int32_t Number() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    bool negative = false;
    if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) negative = s_[i_++] == '-';
    int64_t v = 0;
    for (; i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; ++i_)
      v = std::min<int64_t>(v * 10 + (s_[i_] - '0'), int64_t{1} << 32);
    if (negative) v = -v;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  }

  // What is left, as a short string.
  std::string Rest() const { return vek::platform::ShortStr(s_.substr(std::min(i_, s_.size()))); }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

bool Contains(const std::string& s, std::string_view what) {
  return s.find(what) != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// The conversion table file.

// Loads up to 16 lines of 16 hexadecimal numbers into `table`, line by line (a line is stored
// once it has been read whole). Lines end at CR; what follows a CR up to and including the
// next LF is skipped, as text files read. Any failure ends the loading quietly. A file that
// goes on past 1 MiB before its 16 lines are done (a device, say) is given up there.
//
// The name is taken case-folded, which names the same file on a file system that ignores case;
// where case matters and no file has the folded name, the name as written is tried as well.
void LoadConversionTable(const std::string& written, uint8_t* table) {
  std::unique_ptr<vek::platform::TFileStream> file;
  for (const std::string& name : {vek::platform::LowerCase(written), written}) {
    try {
      file = std::make_unique<vek::platform::TFileStream>(
          name, vek::platform::fmOpenRead | vek::platform::fmShareDenyNone);
      break;
    } catch (const vek::platform::Exception&) {
    }
  }
  if (!file) return;
  constexpr int64_t kMaxBytes = 1 << 20;
  uint8_t buf[4096];
  int32_t len = 0, at = 0;
  int64_t total = 0;
  bool capped = false;
  // The next byte, or -1 at the end (or on a failure).
  auto next = [&]() -> int {
    if (at == len) {
      if (total >= kMaxBytes) {
        capped = true;
        return -1;
      }
      len = file->Read(buf, sizeof buf);
      at = 0;
      if (len <= 0) {
        len = 0;
        return -1;
      }
      total += len;
    }
    return buf[at++];
  };
  auto peek_end = [&]() {
    if (at < len) return false;
    int c = next();
    if (c < 0) return true;
    --at;
    return false;
  };
  for (int line = 0; line < 16 && !peek_end(); ++line) {
    uint8_t values[16] = {};
    int entry = 0;
    uint32_t acc = 0;
    bool digits = false, stuck = false, complete = false;
    int c;
    while ((c = next()) >= 0) {
      if (c == '\r') {
        complete = true;
        break;
      }
      if (stuck || entry == 16) continue;
      const int d = HexDigitValue(static_cast<char>(c));
      if (d >= 0) {
        acc = acc * 16 + static_cast<uint32_t>(d);
        digits = true;
      } else if (c == ' ') {
        if (digits) {
          values[entry++] = static_cast<uint8_t>(acc);
          acc = 0;
          digits = false;
        }
      } else {
        stuck = true;  // this number ends here, the rest of the line gives zeros
      }
    }
    if (!complete && (capped || file->ReadFailed())) return;
    if (entry < 16) values[entry] = static_cast<uint8_t>(acc);
    std::memcpy(table + 16 * line, values, 16);
    if (complete)
      while ((c = next()) >= 0 && c != '\n') {
      }
  }
}

// ---------------------------------------------------------------------------------------------
// The interpreter.

class Run {
 public:
  Run(TStream& in, TMemoryStream& out, const TStringList& program, int64_t max_lines)
      : in_(in), out_(out), program_(program), max_lines_(max_lines), size_(in.GetSize()) {
    Identity();
  }

  // Returns false when the line bound ended the run.
  bool Go() {
    while (pc_ < program_.Count()) {
      if (!Take()) return false;
      const std::string& raw = program_[pc_++];
      Execute(Unescape(Stringl::StripLTBlanks(raw)));
    }
    return true;
  }

 private:
  // Counts one program line against the bound.
  bool Take() {
    if (max_lines_ > 0 && taken_ >= max_lines_) return false;
    ++taken_;
    return true;
  }

  int64_t Pos() { return in_.GetPosition(); }
  void SetPos(int64_t p) { in_.SetPosition(std::max<int64_t>(p, 0)); }

  void Execute(const std::string& line) {
    const Command cmd = CommandOf(line);
    if (cmd == kNone || cmd == kComment) return;
    const size_t space = line.find(' ');
    Args args(space == std::string::npos ? std::string_view()
                                         : std::string_view(line).substr(space + 1));
    switch (cmd) {
      case kIncPos: {
        int64_t p = Pos() + args.Number();
        if (p < 0) p = 0;
        if (p > size_ - 1) p = size_ - 1;
        SetPos(p);
        break;
      }
      case kResetPos:
        SetPos(0);
        break;
      case kEndPos:
        SetPos(size_ - 1);
        break;
      case kFind:
        found_ = SearchStreamNoRetry(in_, vek::platform::LowerCase(args.Rest()));
        break;
      case kFindWithin: {
        const int32_t range = args.Number();
        const std::string text = vek::platform::LowerCase(Stringl::StripLTBlanks(args.Rest()));
        found_ = SearchStreamNoRetry(in_, text, std::max<int32_t>(range, 0));
        break;
      }
      case kInsert:
        Write(args.Rest());
        break;
      case kInsertByte: {
        const int32_t n = args.Number();
        if (n >= 0 && n <= 255) Write(std::string(1, static_cast<char>(n)));
        break;
      }
      case kInsertDate:
        Write(vek::platform::FormatDateTime(Stringl::StripLTBlanks(args.Rest()),
                                            vek::platform::Now()));
        break;
      case kDelLast:
        DelLast(args.Number());
        break;
      case kCopyRel: {
        const int64_t n = args.Number();
        Copy(std::min(n, size_ - Pos() - 1));
        break;
      }
      case kCopyAbs: {
        const int32_t m1 = args.Number(), m2 = args.Number();
        if (!IsDigitIndex(m1) || !IsDigitIndex(m2)) break;
        SetPos(g_marks[m1]);
        Copy(g_marks[m2] - g_marks[m1] + 1);
        SetPos(g_marks[m2]);
        break;
      }
      case kCopyAll:
        SetPos(0);
        Copy(size_);
        SetPos(size_ - 1);
        break;
      case kSetMark: {
        const int32_t m = args.Number();
        if (IsDigitIndex(m)) g_marks[m] = Pos();
        break;
      }
      case kMoveTo: {
        const int32_t m = args.Number();
        if (IsDigitIndex(m)) SetPos(g_marks[m]);
        break;
      }
      case kMakeUpper:
        for (int i = 0; i < 256; ++i) table_[i] = UpperAscii(static_cast<uint8_t>(i));
        identity_ = false;
        break;
      case kMakeLower:
        for (int i = 0; i < 256; ++i) table_[i] = LowerAscii(static_cast<uint8_t>(i));
        identity_ = false;
        break;
      case kNoConversion:
        Identity();
        break;
      case kConvertByte: {
        const int32_t a = args.Number(), b = args.Number();
        if (a >= 0 && a <= 255 && b >= 0 && b <= 255) {
          table_[a] = static_cast<uint8_t>(b);
          identity_ = false;
        }
        break;
      }
      case kLoadConvTab:
        LoadConversionTable(args.Rest(), table_);
        identity_ = false;
        break;
      case kLabel: {
        const int32_t n = args.Number();
        if (IsDigitIndex(n)) labels_[n] = pc_ - 1;
        break;
      }
      case kLoop: {
        const int32_t n = args.Number(), count = args.Number();
        if (!IsDigitIndex(n)) break;
        ++loops_[n];
        if (count != 0 && loops_[n] >= count) break;
        if (Pos() + 1 < size_) pc_ = labels_[n] + 1;
        break;
      }
      case kIfFound:
        if (!found_) Skip();
        break;
      case kIfNotFound:
        if (found_) Skip();
        break;
      case kComment:
      case kNone:
        break;
    }
  }

  static bool IsDigitIndex(int32_t n) { return n >= 0 && n <= 9; }

  void Identity() {
    for (int i = 0; i < 256; ++i) table_[i] = static_cast<uint8_t>(i);
    identity_ = true;
  }

  void Write(const std::string& bytes) { WriteStringStream(out_, bytes); }

  // The output ends `n` bytes before its position; it never grows and never goes below 0.
  void DelLast(int64_t n) {
    const int64_t size = std::clamp<int64_t>(out_.GetPosition() - n, 0, out_.GetSize());
    out_.SetSize(size);
    out_.SetPosition(size);
  }

  // Copies up to `count` bytes from the input position, 1024 at a time, through the table.
  void Copy(int64_t count) {
    uint8_t block[1024];
    while (count > 0) {
      const int32_t got = in_.Read(block, static_cast<int32_t>(std::min<int64_t>(count, 1024)));
      if (got <= 0) break;
      if (!identity_)
        for (int32_t i = 0; i < got; ++i) block[i] = table_[block[i]];
      out_.WriteBuffer(block, got);
      count -= got;
    }
  }

  // Skips to the line after the matching "endif" (or the end of the program).
  void Skip() {
    int depth = 1;
    while (pc_ < program_.Count()) {
      if (!Take()) {
        stopped_ = true;
        return;
      }
      const std::string line = vek::platform::LowerCase(Stringl::StripLTBlanks(program_[pc_++]));
      if (Contains(line, "endif") && --depth == 0) return;
      if (Contains(line, "iffound") || Contains(line, "ifnotfound")) ++depth;
    }
  }

 public:
  bool stopped() const { return stopped_; }

 private:
  TStream& in_;
  TMemoryStream& out_;
  const TStringList& program_;
  const int64_t max_lines_;
  const int64_t size_;
  int32_t pc_ = 0;
  int64_t taken_ = 0;
  bool stopped_ = false;
  bool found_ = false;
  int32_t labels_[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t loops_[10] = {};
  uint8_t table_[256];
  bool identity_ = true;
};

}  // namespace

void ExtractFromStream(TStream& InStream, TMemoryStream& OutStream, const TStringList& Program) {
  ExtractFromStream(InStream, OutStream, Program, 0);
}

bool ExtractFromStream(TStream& InStream, TMemoryStream& OutStream, const TStringList& Program,
                       int64_t MaxLines) {
  Run run(InStream, OutStream, Program, MaxLines);
  const bool completed = run.Go() && !run.stopped();
  OutStream.SetPosition(0);
  return completed;
}

void ClearExtractMarks() {
  for (int64_t& m : g_marks) m = 0;
}

}  // namespace Streams
