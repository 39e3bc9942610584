// vektool grep: the lines of files or of standard input in which a regular expression matches.
//
// Each block of input is searched as a whole: the next match in the block points at the
// first line that can hold one (every match inside a line is also a match of the block at the
// same place), and that line alone decides. Patterns anchored with '^' or '$' are matched line
// by line, since in the block the anchors mean its ends. A pattern of fixed length (strings,
// '.' and sets) looks at no byte beyond the ones it matches, so a block match that lies within
// its line is the line's own first match, and the line is not searched again.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vektool/args.h"
#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/help.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/stringl/grep.h"

namespace {

struct Options {
  bool ignore_case = false, invert = false, count = false, numbers = false, quiet = false,
       positions = false;
  std::string pattern;
  std::vector<std::string> files;
};

const std::string kHelp =
    ". Lines are written as they are found; the input is read in "
    "blocks. " +
    std::string(vektool::kBytesNotCharacters) + "\n\n" + std::string(vektool::kPatternLanguage) +
    "\nA file holding a NUL byte is binary from its first NUL on: a NUL ends a line there as "
    "LF does, and instead of the lines from that one on grep says \"binary file matches\" on "
    "standard error, once. A line is searched whole, however long (it is held in memory).";

// Line ends are LF and NUL (a NUL ends a line of a binary file; text holds none).
// The first line end in `text` at or after `from`, or npos. `nul` says whether `text` may
// hold a NUL at all.
size_t FindEnd(std::string_view text, size_t from, bool nul) {
  const size_t lf = text.find('\n', from);  // memchr, as the NUL below
  if (!nul) return lf;
  const size_t to = std::min(lf, text.size());
  const void* at = std::memchr(text.data() + from, 0, to - from);
  return at != nullptr ? static_cast<size_t>(static_cast<const char*>(at) - text.data()) : lf;
}

// The bytes of `w` that are 0, as 0x80 in each (exactly: no borrow reaches a neighbour).
constexpr uint64_t ZeroBytes(uint64_t w) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  return ~(((w & kLow7) + kLow7) | w | kLow7);
}

// The last line end in `text`, or npos: eight bytes a step from the end where words hold
// their bytes in memory order from the lowest.
size_t FindLastEnd(std::string_view text, bool nul) {
  size_t n = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kLf = 0x0A0A0A0A0A0A0A0A;
    for (; n >= 8; n -= 8) {
      uint64_t w;
      std::memcpy(&w, text.data() + n - 8, 8);
      const uint64_t ends = ZeroBytes(w ^ kLf) | (nul ? ZeroBytes(w) : 0);
      if (ends != 0) return n - 8 + static_cast<size_t>(63 - std::countl_zero(ends)) / 8;
    }
  }
  for (; n > 0; --n)
    if (text[n - 1] == '\n' || (nul && text[n - 1] == '\0')) return n - 1;
  return std::string_view::npos;
}

// The number of bytes `c` in `text`, summed in byte-wide counters over runs of 255 steps of 32
// bytes, a loop the compiler turns into vector compares.
int64_t CountByte(std::string_view text, char c) {
  constexpr size_t kStep = 32, kRun = 255 * kStep;
  int64_t total = 0;
  const char* p = text.data();
  size_t n = text.size();
  while (n >= kStep) {
    const size_t run = std::min(n - n % kStep, kRun);
    uint8_t sums[kStep] = {};
    for (size_t i = 0; i < run; i += kStep)
      for (size_t j = 0; j < kStep; ++j) sums[j] = static_cast<uint8_t>(sums[j] + (p[i + j] == c));
    for (uint8_t sum : sums) total += sum;
    p += run;
    n -= run;
  }
  for (; n > 0; --n) total += *p++ == c;
  return total;
}
bool HasNul(std::string_view text) { return std::memchr(text.data(), 0, text.size()) != nullptr; }

class Grep {
 public:
  explicit Grep(const Options& o) : o_(o), many_(o.files.size() > 1), grep_(nullptr) {
    grep_.SetStopOnError(false);
    grep_.SetIgnoreCase(o.ignore_case);
    grep_.SetRegExp(o.pattern);
    if (grep_.ErrorCode() != 0)
      throw vektool::Failure("pattern '" + o.pattern +
                             "': " + Stringl::GrepErrorText(grep_.ErrorCode()));
    const int32_t n = grep_.NumTokens();
    per_line_ = n > 0 && (grep_.GetRegExpToken(1).Action == Stringl::taBol ||
                          grep_.GetRegExpToken(n).Action == Stringl::taEol);
    fixed_ = n > 0;
    for (int32_t k = 1; k <= n; ++k) {
      const Stringl::TGrepTokenAct act = grep_.GetRegExpToken(k).Action;
      fixed_ = fixed_ &&
               (act == Stringl::taNormal || act == Stringl::taAnyByte || act == Stringl::taSet);
    }
  }

  // Searches one input; false once -q has its answer.
  bool Run(const std::string& path) {
    vektool::Input in(path, many_ ? std::string() : "grep");
    name_ = vektool::IsStdin(path) ? "(standard input)" : path;
    prefix_ = many_ ? name_ + ":" : std::string();
    number_ = 0;
    count_ = 0;
    binary_ = false;
    stopped_ = false;
    std::string carry;
    std::string_view piece;
    while (!stopped_ && in.Next(piece)) {
      const bool nul = HasNul(piece);
      if (!carry.empty()) {  // the line the last block ended inside
        size_t end = FindEnd(piece, 0, nul);
        if (end == std::string_view::npos) {
          carry.append(piece);
          continue;
        }
        carry.append(piece.substr(0, end + 1));
        Chunk(carry, carry.back() == '\0');  // no other line end is in it
        carry.clear();
        piece.remove_prefix(end + 1);
      }
      size_t last = FindLastEnd(piece, nul);
      size_t whole = last == std::string_view::npos ? 0 : last + 1;
      if (whole > 0 && !stopped_) Chunk(piece.substr(0, whole), nul);
      carry.assign(piece.substr(whole));
      out_.Flush();  // what was found so far is out before the next read waits
    }
    if (!carry.empty() && !stopped_) Chunk(carry, false);  // the last line, without its end
    if (o_.count && !o_.quiet) out_.Add(prefix_ + std::to_string(count_) + "\n");
    out_.Flush();
    return !(o_.quiet && any_);
  }

  bool Any() const { return any_; }

 private:
  // The first match in `s`, found with the component's 32-bit positions where they reach.
  bool Find(std::string_view s, int64_t& start, int64_t& end) {
    if (s.size() <= static_cast<size_t>(Stringl::kGrepMaxSubject)) {
      grep_.SetSearchStartPos(1);
      if (!grep_.MatchString(s)) return false;
      start = grep_.MatchStart();
      end = grep_.MatchEnd();
      return true;
    }
    if (!grep_.MatchStringWide(s, 1, wide_)) return false;
    start = wide_.Start;
    end = wide_.End;
    return true;
  }

  // Lines, each with its line end, except the input's last line when it has none. `nul` says
  // whether the text may hold a NUL.
  void Chunk(std::string_view text, bool nul) {
    nul_ = nul;
    size_t pos = 0;
    while (pos < text.size() && !stopped_) {
      size_t from = pos;         // where the line that may match begins
      size_t end = 0;            // and where it ends
      size_t hit = 0, size = 0;  // the first match in the text from `pos` on, once found
      if (per_line_) {
        end = LineEnd(text, from);
      } else {
        int64_t start = 0, stop = 0;
        hit = Find(text.substr(pos), start, stop)
                  ? pos + static_cast<size_t>(std::max<int64_t>(start, 1)) - 1
                  : text.size();
        if (hit >= text.size()) {
          Unselected(text, pos, text.size());
          return;
        }
        size = static_cast<size_t>(stop - start + 1);
        end = LineEnd(text, hit);
        if (fixed_ && !LineStartNeeded() && Matched(text, pos, end, hit, size)) {
          pos = end + 1;
          continue;
        }
        const size_t last = FindLastEnd(text.substr(pos, hit - pos), nul_);
        from = last == std::string_view::npos ? pos : pos + last + 1;
        Unselected(text, pos, from);
      }
      if (!fixed_ || !Matched(text, from, end, hit, size)) Line(text, from, end);
      pos = end + 1;
    }
  }

  // Whether the start of a selected line matters: to show it or its number, or to pass the
  // lines before it, each selected by -v. (Whether a NUL came before matters only to lines
  // that are shown.)
  bool LineStartNeeded() const {
    return o_.invert || o_.numbers || o_.positions || !(o_.count || o_.quiet);
  }

  // The line [from, end) of `text` when the text's first match from its start on, `size`
  // bytes at `hit`, lies within the line as it is shown: a pattern of fixed length reads only
  // the bytes it matches, so that is the line's own first match too. False, and nothing done,
  // when the match reaches past the line. `from` may lie before the line's start where
  // LineStartNeeded is false: the line is then only counted.
  bool Matched(std::string_view text, size_t from, size_t end, size_t hit, size_t size) {
    bool at_nul;
    std::string_view line = Shown(text, from, end, at_nul);
    if (hit + size > from + line.size()) return false;
    const auto start = static_cast<int64_t>(hit - from) + 1;
    Decide(line, true, start, start + static_cast<int64_t>(size) - 1, at_nul);
    return true;
  }

  size_t LineEnd(std::string_view text, size_t from) const {
    const size_t end = FindEnd(text, from, nul_);
    return end == std::string_view::npos ? text.size() : end;
  }

  // The line [from, end) of `text` as it is matched and shown: without the CR before its LF.
  // `at_nul` tells whether a NUL ends it.
  static std::string_view Shown(std::string_view text, size_t from, size_t end, bool& at_nul) {
    std::string_view line = text.substr(from, end - from);
    at_nul = end < text.size() && text[end] == '\0';
    const bool lf = end < text.size() && text[end] == '\n';
    if (lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  // The lines in [from, to) hold no match.
  void Unselected(std::string_view text, size_t from, size_t to) {
    if (!o_.invert) {
      if (nul_ && !binary_ && std::memchr(text.data() + from, 0, to - from) != nullptr)
        binary_ = true;
      if (o_.numbers || o_.positions) {
        const std::string_view passed = text.substr(from, to - from);
        number_ += CountByte(passed, '\n') + (nul_ ? CountByte(passed, '\0') : 0);
      }
      return;
    }
    while (from < to && !stopped_) {
      const size_t end = std::min(LineEnd(text, from), to);
      ++number_;
      bool at_nul;
      std::string_view line = Shown(text, from, end, at_nul);
      Select(line, 0, 0, at_nul);
      binary_ = binary_ || at_nul;
      from = end + 1;
    }
  }

  void Line(std::string_view text, size_t from, size_t end) {
    bool at_nul;
    std::string_view line = Shown(text, from, end, at_nul);
    int64_t start = 0, stop = 0;
    const bool match = Find(line, start, stop);
    Decide(line, match, start, stop, at_nul);
  }

  // The next line, `match` telling whether the pattern matches it (at [start, stop]).
  void Decide(std::string_view line, bool match, int64_t start, int64_t stop, bool at_nul) {
    ++number_;
    if (match != o_.invert) Select(line, start, stop, at_nul);
    binary_ = binary_ || at_nul;
  }

  // `at_nul`: a NUL ends the line. That line and every line after it are the binary part.
  void Select(std::string_view line, int64_t start, int64_t end, bool at_nul) {
    const bool binary = binary_ || at_nul;
    any_ = true;
    ++count_;
    if (o_.quiet) {
      stopped_ = true;
      return;
    }
    if (o_.count) return;
    if (binary) {
      out_.Flush();
      vektool::ReportError(name_ + ": binary file matches");
      stopped_ = true;
      return;
    }
    std::string& s = head_;
    s = prefix_;
    if (o_.numbers || o_.positions) s += std::to_string(number_) + ":";
    if (o_.positions && !o_.invert) {
      s += std::to_string(start) + "-" + std::to_string(end) + "\n";
      out_.Add(s);
      return;
    }
    out_.Add(s);
    out_.Add(line);
    out_.Add("\n");
  }

  const Options& o_;
  const bool many_;
  Stringl::TGrep grep_;
  Stringl::TGrepWideMatch wide_;
  bool per_line_ = false;
  bool fixed_ = false;  // every match has the pattern's one length: strings, '.' and sets only
  std::string head_, name_, prefix_;
  int64_t number_ = 0, count_ = 0;
  bool nul_ = false;     // the text being searched may hold a NUL
  bool binary_ = false;  // a NUL came before the line being looked at
  bool stopped_ = false, any_ = false;
  vektool::Output out_;
};

}  // namespace

void vektool::SetupGrep(CLI::App& app) {
  auto* cmd = vektool::Describe(app, kHelp);
  auto o = std::make_shared<Options>();
  cmd->add_flag("-i,--ignore-case", o->ignore_case, "match without regard to case (A-Z, a-z)");
  cmd->add_flag("-v,--invert-match", o->invert, "select the lines in which PATTERN does not match");
  cmd->add_flag("-c,--count", o->count, "print the number of selected lines instead");
  cmd->add_flag("-n,--line-number", o->numbers, "put the line number and ':' before each line");
  cmd->add_flag("-q,--quiet", o->quiet,
                "print nothing; the exit status tells (0 at the first "
                "selected line)");
  cmd->add_flag("--positions", o->positions,
                "print LINE:START-END of the first match instead of the line");
  cmd->add_option("PATTERN", o->pattern, "the regular expression")->required();
  vektool::AddInputFiles(*cmd, o->files, "; with more than one each line starts with NAME:");
  cmd->callback([o] {
    Grep grep(*o);
    const bool failed = !vektool::ForEachInput(
        o->files, [&grep](const std::string& path) { return grep.Run(path); });
    vektool::SetExitCode(o->quiet && grep.Any() ? vektool::kOk
                         : failed               ? vektool::kUsage
                         : grep.Any()           ? vektool::kOk
                                                : vektool::kNothingFound);
  });
}
