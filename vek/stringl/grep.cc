// TGrep: the component, the pattern compiler and the dump of a compiled pattern. The search
// itself is in grep_matcher.cc.
#include "vek/stringl/grep.h"

#include <algorithm>
#include <array>

#include "vek/platform/strutil.h"
#include "vek/platform/textfile.h"
#include "vek/stringl/basic.h"
#include "vek/stringl/errors.h"
#include "vek/stringl/internal/grep_matcher.h"
#include "vek/stringl/internal/numread.h"

namespace Stringl {

namespace {

// Indexed by error code: entries 10 and 11 answer to kGrepTooManyTokens and kGrepStringTooLong,
// and the compiler passes codes 1 to 9 as plain numbers, so a new text may go only at the end.
constexpr std::array<const char*, 12> kErrorTexts = {
    "no errors",
    "reg.exp. must not start with $, *, ?, or +",
    "circumflex not allowed here",
    "no character allowed after end of line",
    "empty set",
    "circumflex has to be quoted in set",
    "mismatch of set brackets",
    "minus not allowed here",
    "mismatch of group brackets",
    "*, ?, + have to be applied to groups or sets only",
    "reg.exp. needs more than 64 tokens",
    "string in reg.exp. longer than 255 characters",
};

// Replaces every backslash '#' that is not itself preceded by a backslash, with the two
// characters after it read as a hexadecimal number, by the byte of that code. An inserted byte
// can form a new escape with its neighbours, so the scan resumes just before it.
void ReplaceHexEscapes(std::string& p) {
  size_t from = 0;
  for (;;) {
    size_t i = from;
    while (i + 1 < p.size() && !(p[i] == '\\' && p[i + 1] == '#' && (i == 0 || p[i - 1] != '\\')))
      ++i;
    if (i + 1 >= p.size()) return;
    // The loop above leaves i + 1 inside the string, so i + 2 is at most its length and substr
    // cannot throw. Near the end it gives one digit or none, and the replacement below removes
    // just what is there.
    std::string_view digits = std::string_view(p).substr(i + 2, 2);
    int32_t pos = 1;
    int32_t code = internal::ReadHex(digits, pos);
    p.replace(i, 2 + digits.size(), 1, static_cast<char>(code & 0xFF));
    // With \#5C#41 the first pass leaves \#41, because code 5C is a backslash; the next pass finds
    // that escape and leaves the letter A. Each replacement shortens the string, so the loop ends.
    from = i == 0 ? 0 : i - 1;
  }
}

// The reading contexts of the compiler.
enum class Ctx : uint8_t {
  Start,
  AfterItem,
  SetOpened,
  InSet,
  AfterSet,
  InGroup,
  AfterGroup,
  AfterEnd
};

// A state machine that reads the pattern once, left to right, without backtracking: Step picks the
// next context from the current one and a byte, and the helpers write tokens into the caller's
// table. Set members and group bytes go to t_[n_], so the open set or group must stay the last
// token until its bracket closes.
class Compiler {
 public:
  // Needs a table of kGrepMaxTokens + 1 entries and a count set to 0. The count is a reference, so
  // tokens built before an error stay visible to the caller.
  Compiler(TGrepToken* tokens, int32_t& count) : t_(tokens), n_(count) {}

  int32_t Run(const std::string& p) {
    p_ = &p;
    Ctx ctx = Ctx::Start;
    // err_ and not the context ends the loop: several helpers return nothing, and Step may still
    // name an ordinary context after one of them has failed.
    while (i_ < p.size() && err_ == 0) {
      uint8_t c = static_cast<uint8_t>(p[i_++]);
      ctx = Step(ctx, c);
    }
    return err_;
  }

 private:
  // The character after a backslash or a range's '-', taken literally; 0 at the end.
  uint8_t Next() { return i_ < p_->size() ? static_cast<uint8_t>((*p_)[i_++]) : 0; }

  Ctx Fail(int32_t code) {
    err_ = code;
    return Ctx::AfterEnd;
  }

  // The increment comes first, so tokens fill slots 1 to 64 and slot 0 stays unused. The result is
  // null once the table is full; callers that ignore it rely on the error stopping Run before the
  // next byte.
  TGrepToken* Add(TGrepTokenAct act) {
    if (n_ >= kGrepMaxTokens) {
      Fail(kGrepTooManyTokens);
      return nullptr;
    }
    TGrepToken& t = t_[++n_];
    t = TGrepToken{};
    t.Action = act;
    return &t;
  }
  TGrepToken* Last() { return n_ > 0 ? &t_[n_] : nullptr; }

  // Adds `c` to the end of the string token `t`.
  void AddChar(TGrepToken& t, uint8_t c) {
    // NumChars is both the length and the index of the last byte, so 255 is the highest index
    // Chars can take.
    if (t.NumChars >= kGrepMaxChars) {
      Fail(kGrepStringTooLong);
      return;
    }
    t.Chars[++t.NumChars] = c;
  }
  void NewString(uint8_t c) {
    if (TGrepToken* t = Add(taNormal)) AddChar(*t, c);
  }
  void Append(uint8_t c) {
    TGrepToken* last = Last();
    if (last != nullptr && last->Action == taNormal) {
      AddChar(*last, c);
    } else {
      NewString(c);
    }
  }
  void OpenSet() {
    if (TGrepToken* t = Add(taSet)) {
      t->NumChars = -1;
      std::fill(std::begin(t->Chars), std::end(t->Chars), uint8_t{' '});
    }
    negate_ = false;
  }
  void Member(uint8_t c) {
    t_[n_].Chars[c] = '*';
    last_member_ = c;
  }
  // Runs from the last member to the byte after '-', in either order: in [z-a] the member is z,
  // the other byte a, and a to z are marked. The lower end is kept, so [c-e-g] marks c to e and
  // then c to g.
  void Range() {
    uint8_t other = Next();
    uint8_t lo = std::min(other, last_member_), hi = std::max(other, last_member_);
    // An int counter, because a uint8_t would wrap from 255 to 0 and never pass a hi of 255.
    for (int c = lo; c <= hi; ++c) t_[n_].Chars[c] = '*';
    last_member_ = lo;
  }
  void CloseSet() {
    if (negate_) {
      // Flips the marks of all 256 codes, so [^], closed without a member, accepts every byte.
      for (uint8_t& m : t_[n_].Chars) m = m == '*' ? ' ' : '*';
    }
    negate_ = false;
  }
  // Turns the last token into a repeat of itself, so operand and repeat share one slot. After a
  // plain item just the last byte repeats: abc+ becomes the string ab and a taMult1 on c, while
  // (abc)+ stays one token. A second repeat, as in a**, meets a repeat as the last token and fails
  // with code 9.
  void Repeat(uint8_t c, bool after_item) {
    TGrepTokenAct r = c == '*' ? taMult0 : c == '+' ? taMult1 : taOpti;
    TGrepToken* last = Last();
    if (last == nullptr) return void(Fail(9));
    switch (last->Action) {
      case taSet:
        last->Action = r;
        return;
      case taAnyByte:
        last->Action = r;
        last->NumChars = 0;
        return;
      case taNormal:
        if (after_item && last->NumChars > 1) {
          uint8_t tail = last->Chars[last->NumChars];
          // Checked before the string is cut, so a full table leaves it whole and Add below cannot
          // return null.
          if (n_ >= kGrepMaxTokens) return void(Fail(kGrepTooManyTokens));
          --last->NumChars;
          TGrepToken* t = Add(r);
          t->NumChars = 1;
          t->Chars[1] = tail;
        } else {
          last->Action = r;
        }
        return;
      default:
        Fail(9);
    }
  }

  // The characters that end an item and are handled alike after an item, a set and a group.
  // Returns true when `c` was one of them and sets `next`.
  bool Common(uint8_t c, Ctx& next) {
    switch (c) {
      case '$':
        Add(taEol);
        next = Ctx::AfterEnd;
        return true;
      case '(':
        Add(taNormal);
        next = Ctx::InGroup;
        return true;
      case ')':
        next = Fail(8);
        return true;
      case ']':
        next = Fail(6);
        return true;
      case '^':
        next = Fail(2);
        return true;
      case '.':
        Add(taAnyByte);
        next = Ctx::AfterItem;
        return true;
      case '[':
        OpenSet();
        next = Ctx::SetOpened;
        return true;
      default:
        return false;
    }
  }

  Ctx Step(Ctx ctx, uint8_t c) {
    Ctx next = ctx;
    switch (ctx) {
      case Ctx::Start:
        switch (c) {
          case '$':
          case '*':
          case '+':
          case '?':
            return Fail(1);
          case '(':
            Add(taNormal);
            return Ctx::InGroup;
          case ')':
            return Fail(8);
          case ']':
            return Fail(6);
          case '.':
            Add(taAnyByte);
            return Ctx::AfterItem;
          case '[':
            OpenSet();
            return Ctx::SetOpened;
          case '\\':
            NewString(Next());
            return Ctx::AfterItem;
          case '^':
            Add(taBol);
            return Ctx::AfterItem;
          default:
            NewString(c);
            return Ctx::AfterItem;
        }
      case Ctx::AfterItem:
        if (Common(c, next)) return next;
        switch (c) {
          case '*':
          case '+':
          case '?':
            Repeat(c, true);
            return Ctx::AfterItem;
          case '\\':
            Append(Next());
            return Ctx::AfterItem;
          default:
            Append(c);
            return Ctx::AfterItem;
        }
      case Ctx::SetOpened:
        switch (c) {
          case ']':
            return Fail(4);
          case '-':
            return Fail(7);
          case '^':
            negate_ = true;
            return Ctx::InSet;
          case '\\':
            Member(Next());
            return Ctx::InSet;
          default:
            Member(c);
            return Ctx::InSet;
        }
      case Ctx::InSet:
        switch (c) {
          case ']':
            CloseSet();
            return Ctx::AfterSet;
          case '^':
            return Fail(5);
          case '-':
            Range();
            return Ctx::InSet;
          case '\\':
            Member(Next());
            return Ctx::InSet;
          default:
            Member(c);
            return Ctx::InSet;
        }
      case Ctx::AfterSet:
      case Ctx::AfterGroup:
        // After a group '-' is an ordinary byte. After a set it is an error, even with a repeat in
        // between, since the repeat branch below keeps the context.
        if (c == '-' && ctx == Ctx::AfterSet) return Fail(7);
        if (Common(c, next)) return next;
        switch (c) {
          case '*':
          case '+':
          case '?':
            Repeat(c, false);
            return ctx;
          case '\\':
            NewString(Next());
            return Ctx::AfterItem;
          default:
            NewString(c);
            return Ctx::AfterItem;
        }
      case Ctx::InGroup:
        // Inside a group '.', '*', '[', '(' and '$' lose their meaning and are stored as plain
        // bytes, which is why groups cannot nest.
        switch (c) {
          case ')':
            return Ctx::AfterGroup;
          case '^':
            return Fail(2);
          case '\\':
            AddChar(t_[n_], Next());
            return Ctx::InGroup;
          default:
            AddChar(t_[n_], c);
            return Ctx::InGroup;
        }
      case Ctx::AfterEnd:
        return Fail(3);
    }
    return next;
  }

  TGrepToken* t_;
  int32_t& n_;
  const std::string* p_ = nullptr;
  size_t i_ = 0;
  int32_t err_ = 0;
  bool negate_ = false;
  // The range start after '[^-', kept across sets as the rules ask.
  uint8_t last_member_ = 'A';
};

// Walks the codes upwards, so [cab] is dumped as abc.
void AppendMembers(std::string& out, const TGrepToken& t) {
  for (int c = 0; c < 256; ++c)
    if (t.Chars[c] == '*') out += static_cast<char>(c);
}

void AppendString(std::string& out, const TGrepToken& t) {
  out.append(reinterpret_cast<const char*>(t.Chars + 1), static_cast<size_t>(t.NumChars));
}

// The token's action now names the repeat, so the operand's kind is read from NumChars alone.
void AppendOperand(std::string& out, const TGrepToken& t) {
  if (t.NumChars < 0) {
    out += "(set) ";
    AppendMembers(out, t);
  } else if (t.NumChars == 0) {
    out += "(anychar) ";
  } else {
    out += "(string) ";
    AppendString(out, t);
  }
}

}  // namespace

std::string GrepErrorText(int32_t code) {
  if (code < 0 || code >= static_cast<int32_t>(kErrorTexts.size())) return {};
  return kErrorTexts[static_cast<size_t>(code)];
}

TGrep::TGrep(TComponent* AOwner) : TComponent(AOwner) {}

// Defined here because the header only declares TGrepMatcher, and deleting it through the
// unique_ptr needs the complete type.
TGrep::~TGrep() = default;

int32_t TGrep::CompileRegExp(const std::string& pattern) {
  // Case is folded once the escapes are bytes, so that an escaped letter is read as the same
  // letter written out would be.
  std::string p = pattern;
  ReplaceHexEscapes(p);
  if (FIgnoreCase) p = vek::platform::LowerCase(p);
  FNumTokens = 0;
  for (TGrepToken& t : FTokens) t = TGrepToken{};
  FErrorCode = Compiler(FTokens, FNumTokens).Run(p);
  FPrepared = false;
  return FErrorCode;
}

void TGrep::SetRegExp(const std::string& pattern) {
  // Stored before compiling, so the text survives a throw and SetIgnoreCase can compile it again.
  FRegExp = pattern;
  CompileRegExp(pattern);
  if (FStopOnError && FErrorCode != 0 && (ComponentState() & vek::platform::csLoading) == 0)
    throw EVEKStringlError("Component \"" + GetName() + "\": error in regular expression - " +
                           GrepErrorText(FErrorCode));
}

// Compiles the stored pattern, so tokens made by a direct CompileRegExp call with another pattern
// are replaced. It also lets the two properties be set in either order.
void TGrep::SetIgnoreCase(bool flag) {
  FIgnoreCase = flag;
  CompileRegExp(FRegExp);
}

void TGrep::Loaded() {
  TComponent::Loaded();
  if (FStopOnError && FErrorCode != 0)
    throw EVEKStringlError("Component \"" + GetName() + "\": error in regular expression - " +
                           GrepErrorText(FErrorCode));
}

TGrepToken TGrep::GetRegExpToken(int32_t index) const {
  // With no tokens the index ends at 1, not 0: slot 1 always exists, so the read stays in the
  // table.
  index = std::max(std::min(index, FNumTokens), 1);
  return FTokens[index];
}

std::string TGrep::PrintRegExpText() const {
  // In the order of TGrepTokenAct, whose values index it.
  static constexpr const char* kLabels[] = {
      " taNormal: ", "taAnyByte: ", "    taEol: ", "    taBol: ",
      "    taSet: ", "  taMult0: ", "  taMult1: ", "   taOpti: "};
  std::string out;
  for (int32_t k = 1; k <= FNumTokens; ++k) {
    const TGrepToken& t = FTokens[k];
    out += kLabels[t.Action];
    switch (t.Action) {
      case taNormal:
        AppendString(out, t);
        break;
      case taSet:
        AppendMembers(out, t);
        break;
      case taMult0:
      case taMult1:
      case taOpti:
        AppendOperand(out, t);
        break;
      default:
        break;
    }
    out += "\r\n";
  }
  out += GrepErrorText(FErrorCode);
  out += "\r\n";
  return out;
}

void TGrep::PrintRegExp(const std::string& FileName) const {
  using namespace vek::platform;
  TextFile f;
  AssignFile(f, FileName);
  Rewrite(f);
  Write(f, PrintRegExpText());
  CloseFile(f);
}

bool TGrep::MatchString(std::string_view subject) {
  int32_t position = 0;
  return MatchString(subject, position);
}

bool TGrep::MatchString(std::string_view subject, int32_t& position) {
  if (FRegExp == ".*") {
    // The whole subject, wherever the search was to begin.
    int64_t len = static_cast<int64_t>(subject.size());
    // For the subject abc a start of 3 still gives 1 to 3, and a start of 4 fails. An empty
    // subject gives 1 to 0, the empty match.
    if (len < FSearchStartPos && !subject.empty()) return false;
    FMatchStart = position = FTokens[1].MatchPos = 1;
    FMatchEnd = static_cast<int32_t>(std::min<int64_t>(len, kGrepMaxSubject));
    return true;
  }
  if (!FMatcher) FMatcher = std::make_unique<TGrepMatcher>();
  // Preparing waits for the first match after a compilation; MatchStringWide uses the same matcher
  // and flag, so either call does the work for both.
  if (!FPrepared) {
    FMatcher->Prepare(*this);
    FPrepared = true;
  }
  return FMatcher->Search(*this, subject, position);
}

bool TGrep::MatchStringWide(std::string_view subject, int64_t start, TGrepWideMatch& match) {
  const int64_t len = static_cast<int64_t>(subject.size());
  if (FRegExp == ".*") {
    // Fails without touching the match; on success End is the full length, with no cap as in
    // MatchString.
    if (len < start && !subject.empty()) return false;
    match.Start = match.Pos[1] = 1;
    match.End = len;
    return true;
  }
  if (!FMatcher) FMatcher = std::make_unique<TGrepMatcher>();
  if (!FPrepared) {
    FMatcher->Prepare(*this);
    FPrepared = true;
  }
  return FMatcher->SearchWide(*this, subject, start, match);
}

const TClassInfo& TGrep::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TGrep>(
      "TGrep", &TComponent::StaticClassInfo(), [](vek::platform::TPropertyList<TGrep>& p) {
        p.Boolean("IgnoreCase", &TGrep::GetIgnoreCase, &TGrep::SetIgnoreCase, false);
        p.String("RegExp", &TGrep::GetRegExp, &TGrep::SetRegExp);
        p.Integer("SearchStartPos", &TGrep::GetSearchStartPos, &TGrep::SetSearchStartPos);
        p.Boolean("StopOnError", &TGrep::GetStopOnError, &TGrep::SetStopOnError);
      });
  return info;
}

const TClassInfo* TGrep::ClassInfo() const { return &StaticClassInfo(); }

}  // namespace Stringl
