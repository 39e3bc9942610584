// vektool grep: the lines of files or of standard input in which a regular expression matches.
//
// Each block of input is searched as a whole: the next match in the block points at the
// first line that can hold one (every match inside a line is also a match of the block at the
// same place), and that line alone decides. Patterns anchored with '^' or '$' are matched line
// by line, since in the block the anchors mean its ends.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vektool/args.h"
#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/help.h"
#include "vek/platform/strutil.h"
#include "vek/stringl/grep.h"

namespace {

struct Options {
  bool ignore_case = false, invert = false, count = false, numbers = false, quiet = false,
       positions = false;
  std::string pattern;
  std::vector<std::string> files;
};

const std::string kHelp =
    "Print the lines of FILE... (or standard input) in which PATTERN matches: lines end at LF, "
    "a CR before the LF is dropped; exit 1 when no line is selected. Lines are written as they "
    "are found; the input is read in blocks. " + std::string(vektool::kBytesNotCharacters) +
    "\n\n" +
    std::string(vektool::kPatternLanguage) +
    "\nA file holding a NUL byte is binary: instead of its lines grep says \"binary file "
    "matches\" on standard error.";

class Grep {
 public:
  explicit Grep(const Options& o) : o_(o), many_(o.files.size() > 1), grep_(nullptr) {
    grep_.SetStopOnError(false);
    // Folding the input once per block and matching the folded pattern gives what matching
    // without regard to case gives, without the matcher folding a copy on every call.
    grep_.SetRegExp(o.ignore_case ? vek::platform::LowerCase(o.pattern) : o.pattern);
    if (grep_.ErrorCode() != 0)
      throw vektool::Failure("pattern '" + o.pattern + "': " +
                             Stringl::GrepErrorText(grep_.ErrorCode()));
    const int32_t n = grep_.NumTokens();
    per_line_ = n > 0 && (grep_.GetRegExpToken(1).Action == Stringl::taBol ||
                          grep_.GetRegExpToken(n).Action == Stringl::taEol);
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
    bool first = true;
    while (!stopped_ && in.Next(piece)) {
      // Binary is told by a NUL in the first block or in a block with a selected line.
      block_ = piece;
      block_checked_ = false;
      if (first) CheckBinary();
      first = false;
      if (!carry.empty()) {  // the line the last block ended inside
        size_t lf = piece.find('\n');
        if (lf == std::string_view::npos) {
          carry.append(piece);
          continue;
        }
        carry.append(piece.substr(0, lf + 1));
        Chunk(carry);
        carry.clear();
        piece.remove_prefix(lf + 1);
      }
      size_t last = piece.rfind('\n');
      size_t whole = last == std::string_view::npos ? 0 : last + 1;
      if (whole > 0 && !stopped_) Chunk(piece.substr(0, whole));
      carry.assign(piece.substr(whole));
      out_.Flush();  // what was found so far is out before the next read waits
    }
    if (!carry.empty() && !stopped_) Chunk(carry);
    if (o_.count && !o_.quiet) out_.Add(prefix_ + std::to_string(count_) + "\n");
    out_.Flush();
    return !(o_.quiet && any_);
  }

  bool Any() const { return any_; }

 private:
  // Complete lines (the last one may lack its LF at the end of the input).
  void Chunk(std::string_view text) {
    std::string_view subject = text;
    if (o_.ignore_case) {
      folded_ = vek::platform::LowerCase(text);
      subject = folded_;
    }
    size_t pos = 0;
    while (pos < text.size() && !stopped_) {
      size_t from = pos;  // where the line that may match begins
      if (!per_line_) {
        grep_.SetSearchStartPos(1);
        size_t hit = grep_.MatchString(subject.substr(pos))
                         ? pos + static_cast<size_t>(std::max(grep_.MatchStart(), 1)) - 1
                         : text.size();
        if (hit >= text.size()) {
          Unselected(text, pos, text.size());
          return;
        }
        const size_t lf = text.substr(pos, hit - pos).rfind('\n');
        from = lf == std::string_view::npos ? pos : pos + lf + 1;
        Unselected(text, pos, from);
      }
      size_t lf = text.find('\n', from);
      size_t end = lf == std::string_view::npos ? text.size() : lf;
      Line(text.substr(from, end - from), subject.substr(from, end - from));
      pos = end + 1;
    }
  }

  // The lines in [from, to) hold no match.
  void Unselected(std::string_view text, size_t from, size_t to) {
    if (!o_.invert) {
      if (o_.numbers || o_.positions) number_ += std::count(text.begin() + from, text.begin() + to, '\n');
      return;
    }
    while (from < to && !stopped_) {
      size_t lf = text.find('\n', from);
      size_t end = std::min(lf == std::string_view::npos ? text.size() : lf, to);
      ++number_;
      Select(text.substr(from, end - from), 0, 0);
      from = end + 1;
    }
  }

  void Line(std::string_view line, std::string_view subject) {
    ++number_;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      subject.remove_suffix(1);
    }
    grep_.SetSearchStartPos(1);
    const bool match = grep_.MatchString(subject);
    if (match != o_.invert) Select(line, grep_.MatchStart(), grep_.MatchEnd());
  }

  void Select(std::string_view line, int32_t start, int32_t end) {
    any_ = true;
    ++count_;
    if (o_.quiet) {
      stopped_ = true;
      return;
    }
    if (o_.count) return;
    CheckBinary();
    if (binary_) {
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

  void CheckBinary() {
    if (block_checked_ || binary_) return;
    block_checked_ = true;
    binary_ = std::memchr(block_.data(), 0, block_.size()) != nullptr;
  }

  const Options& o_;
  const bool many_;
  Stringl::TGrep grep_;
  bool per_line_ = false;
  std::string folded_, head_, name_, prefix_;
  int64_t number_ = 0, count_ = 0;
  std::string_view block_;  // the block being searched
  bool binary_ = false, block_checked_ = false, stopped_ = false, any_ = false;
  vektool::Output out_;
};

}  // namespace

VEKTOOL_COMMAND(grep) {
  auto* cmd = vektool::Describe(app, "grep", kHelp);
  auto o = std::make_shared<Options>();
  cmd->add_flag("-i,--ignore-case", o->ignore_case, "match without regard to case (A-Z, a-z)");
  cmd->add_flag("-v,--invert-match", o->invert, "select the lines in which PATTERN does not match");
  cmd->add_flag("-c,--count", o->count, "print the number of selected lines instead");
  cmd->add_flag("-n,--line-number", o->numbers, "put the line number and ':' before each line");
  cmd->add_flag("-q,--quiet", o->quiet, "print nothing; the exit status tells (0 at the first "
                                        "selected line)");
  cmd->add_flag("--positions", o->positions,
                "print LINE:START-END of the first match instead of the line");
  cmd->add_option("PATTERN", o->pattern, "the regular expression")->required();
  vektool::AddInputFiles(*cmd, o->files, "; with more than one each line starts with NAME:");
  cmd->callback([o] {
    Grep grep(*o);
    const bool failed =
        !vektool::ForEachInput(o->files, [&grep](const std::string& path) { return grep.Run(path); });
    vektool::SetExitCode(o->quiet && grep.Any() ? vektool::kOk
                         : failed              ? vektool::kUsage
                         : grep.Any()          ? vektool::kOk
                                               : vektool::kNothingFound);
  });
}
