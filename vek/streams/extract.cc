#include "vek/streams/extract.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "vek/platform/datetime.h"
#include "vek/platform/exception.h"
#include "vek/platform/filestream.h"
#include "vek/platform/strutil.h"
#include "vek/platform/types.h"
#include "vek/streams/primitives.h"
#include "vek/stringl/basic.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VEK_EXTRACT_SSE2 1
#endif

namespace Streams {

using vek::platform::LowerAscii;

namespace {

// The marks that "setmark" leaves for later runs. Positions are kept in 64 bits so that inputs
// beyond 2 GiB are addressed correctly.
constinit int64_t g_marks[10] = {};

inline uint8_t Fold(uint8_t b) { return (b >= 'A' && b <= 'Z') ? static_cast<uint8_t>(b + 32) : b; }

// ---------------------------------------------------------------------------------------------
// Search.

// The bytes of the input from some offset on, in one piece: straight from a stream that holds
// them in memory, else gathered by bulk reads into a buffer that keeps only what the search
// may still need.
class SearchWindow {
 public:
  // Bytes from `start` up to `end` (exclusive; -1 for the end of the stream).
  SearchWindow(TStream& in, int64_t start, int64_t end) : in_(in), base_(start), end_(end) {
    int64_t count = 0;
    const uint8_t* w = in.ReadWindow(count);
    const int64_t size = in.GetSize();
    const int64_t wanted = std::max<int64_t>(0, (end < 0 ? size : std::min(end, size)) - start);
    if (w != nullptr && count >= wanted) {
      data_ = w;
      len_ = wanted;
      exhausted_ = true;
    } else {
      next_ = start;
      Read();
    }
  }

  const uint8_t* data() const { return data_; }
  int64_t base() const { return base_; }  // offset of data()[0] in the input
  int64_t end() const { return base_ + len_; }

  // Drops the bytes before offset `keep` (base() <= keep <= end()) and reads more after the
  // rest; false when no more bytes come.
  bool Grow(int64_t keep) {
    if (exhausted_) return false;
    const int64_t kept = end() - keep;
    std::memmove(buf_.data(), buf_.data() + (keep - base_), static_cast<size_t>(kept));
    base_ = keep;
    len_ = kept;
    return Read() > 0;
  }

 private:
  // A search that ends soon reads little; a long one reads in large blocks.
  static constexpr int64_t kFirstChunk = 4096;
  static constexpr int64_t kMaxChunk = 1 << 20;

  // Appends up to one chunk; returns the number of bytes that came.
  int64_t Read() {
    int64_t want = chunk_;
    chunk_ = std::min(chunk_ * 2, kMaxChunk);
    if (end_ >= 0) want = std::min(want, end_ - next_);
    if (want <= 0) {
      exhausted_ = true;
      return 0;
    }
    if (static_cast<int64_t>(buf_.size()) < len_ + want) buf_.resize(static_cast<size_t>(len_ + want));
    int64_t got = 0;
    while (got < want) {
      const int32_t n = in_.Read(buf_.data() + len_ + got, static_cast<int32_t>(want - got));
      if (n <= 0) {
        exhausted_ = true;
        break;
      }
      got += n;
    }
    len_ += got;
    next_ += got;
    data_ = buf_.data();
    return got;
  }

  TStream& in_;
  int64_t base_;
  int64_t end_;
  int64_t next_ = 0;  // offset of the next byte to read from the stream
  int64_t chunk_ = kFirstChunk;
  const uint8_t* data_ = nullptr;
  int64_t len_ = 0;
  bool exhausted_ = false;
  std::vector<uint8_t> buf_;
};

// The matching rule over bytes held in a window. A "real occurrence" is a place where the
// folded bytes equal the text; the no-retry rule finds the first real occurrence that does not
// lie inside a failed partial match. The bulk search looks for real occurrences (fast, two
// bytes compared per place, 16 places at a time) and only then runs the byte-by-byte rule over
// the few bytes before one, from the last byte that cannot belong to any match: after such a
// byte the rule is always back at the text's first character.
class Matcher {
 public:
  explicit Matcher(std::string_view text) : t_(reinterpret_cast<const uint8_t*>(text.data())),
                                            n_(static_cast<int64_t>(text.size())) {
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t c = t_[i];
      in_text_[c] = true;
      if (c >= 'a' && c <= 'z') in_text_[c - 32] = true;
    }
  }

  int64_t size() const { return n_; }

  // The first real occurrence starting in [from, w.end() - n], or -1.
  int64_t FindReal(const SearchWindow& w, int64_t from) const {
    const uint8_t* d = w.data() - w.base();  // indexed by input offsets
    const int64_t last = w.end() - n_;
    int64_t c = from;
#ifdef VEK_EXTRACT_SSE2
    const uint8_t first = t_[0], final = t_[n_ - 1];
    const __m128i vf = _mm_set1_epi8(static_cast<char>(first));
    const __m128i vl = _mm_set1_epi8(static_cast<char>(final));
    // A letter matches in either case: setting bit 5 turns only its capital into it.
    const __m128i of = _mm_set1_epi8(first >= 'a' && first <= 'z' ? 0x20 : 0);
    const __m128i ol = _mm_set1_epi8(final >= 'a' && final <= 'z' ? 0x20 : 0);
    for (; c + 15 <= last; c += 16) {
      const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c)), of);
      const __m128i b =
          _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c + n_ - 1)), ol);
      unsigned mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, vf), _mm_cmpeq_epi8(b, vl))));
      while (mask != 0) {
        const int j = std::countr_zero(mask);
        if (EqualAt(d, c + j)) return c + j;
        mask &= mask - 1;
      }
    }
#endif
    for (; c <= last; ++c)
      if (Fold(d[c]) == t_[0] && EqualAt(d, c)) return c;
    return -1;
  }

  // Where the rule stands on reaching offset `to`, given that it stood at the text's start at
  // `from` and that no real occurrence starts in [from, to): the number of characters matched.
  int64_t StateAt(const SearchWindow& w, int64_t from, int64_t to) const {
    const uint8_t* d = w.data() - w.base();
    int64_t r = to;
    while (r > from && in_text_[d[r - 1]]) --r;
    int64_t k = 0;
    for (; r < to; ++r) k = Fold(d[r]) == t_[k] ? k + 1 : 0;
    return k;
  }

  // Runs the rule from offset `at` with `k` characters matched until the partial match breaks;
  // returns the offset of the byte that broke it. The window must hold the match's extent.
  int64_t BreakOf(const SearchWindow& w, int64_t at, int64_t k) const {
    const uint8_t* d = w.data() - w.base();
    while (k < n_ && Fold(d[at]) == t_[k]) {
      ++k;
      ++at;
    }
    return at;
  }

 private:
  bool EqualAt(const uint8_t* d, int64_t c) const {
    for (int64_t j = 0; j < n_; ++j)
      if (Fold(d[c + j]) != t_[j]) return false;
    return true;
  }

  const uint8_t* t_;
  int64_t n_;
  bool in_text_[256] = {};
};

// ---------------------------------------------------------------------------------------------
// Program lines.

// The command words, by number.
constexpr std::array<std::string_view, 24> kCommands = {
    "incpos",      "resetpos",   "find",   "insert",     "dellast",   "copyrel",
    "endpos",      "setmark",    "moveto", "makeupper",  "makelower", "noconversion",
    "loadconvtab", "copyabs",    "copyall", "label",     "loop",      "#",
    "iffound",     "ifnotfound", "findwithin", "insertbyte", "insertdate", "convertbyte",
};
enum Command : int {
  kIncPos, kResetPos, kFind, kInsert, kDelLast, kCopyRel, kEndPos, kSetMark, kMoveTo,
  kMakeUpper, kMakeLower, kNoConversion, kLoadConvTab, kCopyAbs, kCopyAll, kLabel, kLoop,
  kComment, kIfFound, kIfNotFound, kFindWithin, kInsertByte, kInsertDate, kConvertByte,
  kNone = -1
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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
    for (; j < stop && HexDigit(s[j]) >= 0; ++j) value = value * 16 + HexDigit(s[j]);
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
      const int d = HexDigit(static_cast<char>(c));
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
    Args args(space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1));
    switch (cmd) {
      case kIncPos: {
        int64_t p = Pos() + args.Number();
        if (p < 0) p = 0;
        if (p > size_ - 1) p = size_ - 1;
        SetPos(p);
        break;
      }
      case kResetPos: SetPos(0); break;
      case kEndPos: SetPos(size_ - 1); break;
      case kFind:
        found_ = SearchStreamNoRetry(in_, vek::platform::LowerCase(args.Rest()));
        break;
      case kFindWithin: {
        const int32_t range = args.Number();
        const std::string text = vek::platform::LowerCase(Stringl::StripLTBlanks(args.Rest()));
        found_ = SearchStreamNoRetry(in_, text, std::max<int32_t>(range, 0));
        break;
      }
      case kInsert: Write(args.Rest()); break;
      case kInsertByte: {
        const int32_t n = args.Number();
        if (n >= 0 && n <= 255) Write(std::string(1, static_cast<char>(n)));
        break;
      }
      case kInsertDate:
        Write(vek::platform::FormatDateTime(Stringl::StripLTBlanks(args.Rest()),
                                            vek::platform::Now()));
        break;
      case kDelLast: DelLast(args.Number()); break;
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
        Identity();
        for (int c = 'a'; c <= 'z'; ++c) table_[c] = static_cast<uint8_t>(c - 32);
        identity_ = false;
        break;
      case kMakeLower:
        Identity();
        for (int c = 'A'; c <= 'Z'; ++c) table_[c] = static_cast<uint8_t>(c + 32);
        identity_ = false;
        break;
      case kNoConversion: Identity(); break;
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
      case kNone: break;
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

bool SearchStreamNoRetry(TStream& InStream, std::string_view Text, int64_t Range) {
  if (Text.empty()) return false;
  const int64_t start = InStream.GetPosition();
  const Matcher m(Text);
  if (Range >= 0 && Range < m.size()) return false;  // no room for a match: nothing to read
  SearchWindow w(InStream, start, Range >= 0 ? start + Range : -1);
  int64_t i = start;  // the rule stands at the text's first character here
  for (;;) {
    const int64_t c = m.FindReal(w, i);
    if (c < 0) {
      // No match starts before the window's last n-1 bytes: keep from where the rule's current
      // partial match began and read on.
      const int64_t x = std::max(i, w.end() - (m.size() - 1));
      i = x - m.StateAt(w, i, x);
      if (!w.Grow(i)) break;
      continue;
    }
    const int64_t k = m.StateAt(w, i, c);
    if (k == 0) {
      InStream.SetPosition(c + m.size());
      return true;
    }
    // A partial match that began before c runs over it: c is passed by, and the rule starts
    // afresh after the byte that breaks that partial match.
    i = m.BreakOf(w, c, k) + 1;
  }
  InStream.SetPosition(start);
  return false;
}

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
