#include "vek/streams/replace.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "vek/platform/numconv.h"
#include "vek/platform/strutil.h"
#include "vek/streams/primitives.h"
#include "vek/stringl/basic.h"
#include "vek/stringl/grep.h"

namespace Streams {

namespace {

using vek::platform::TStream;

// The modifiers, as bits in the order they are applied.
enum Modifier : uint8_t {
  kReduceAZ09 = 1,
  kReduceFN83 = 2,
  kExpand = 4,
  kLower = 8,
  kUpper = 16,
  kIncrement = 32,
  kDecrement = 64,
  kDouble = 128,
};

uint8_t ModifierOf(char c) {
  switch (vek::platform::UpperAscii(c)) {
    case 'Z':
      return kReduceAZ09;
    case 'V':
      return kReduceFN83;
    case 'Y':
      return kExpand;
    case 'L':
      return kLower;
    case 'U':
      return kUpper;
    case 'I':
      return kIncrement;
    case 'D':
      return kDecrement;
    case 'B':
      return kDouble;
    default:
      return 0;
  }
}

// One piece of a parsed template: literal bytes, then (when token >= 0) a token insertion.
struct Piece {
  std::string literal;
  int token = -1;
  uint8_t modifiers = 0;
  bool has_label = false;
  std::string label;
};

std::vector<Piece> ParseTemplate(const std::string& t) {
  std::vector<Piece> pieces(1);
  uint8_t modifiers = 0;
  bool has_label = false;
  std::string label;
  size_t i = 0;
  while (i < t.size()) {
    char c = t[i];
    if (c != '@') {
      pieces.back().literal += c;
      ++i;
      continue;
    }
    if (i + 1 >= t.size()) break;  // a lone '@' at the end gives nothing
    char d = t[i + 1];
    if (d == '@') {
      pieces.back().literal += '@';
      i += 2;
    } else if (d >= '0' && d <= '9') {
      Piece& p = pieces.back();
      p.token = d - '0';
      p.modifiers = modifiers;
      p.has_label = has_label;
      p.label = label;
      pieces.emplace_back();
      modifiers = 0;
      has_label = false;
      label.clear();
      i += 2;
    } else if (uint8_t m = ModifierOf(d)) {
      modifiers |= m;
      i += 2;
    } else {
      size_t next = t.find('@', i + 1);
      if (next == std::string::npos) next = t.size();
      label = t.substr(i + 1, next - (i + 1));
      has_label = true;
      i = next;
    }
  }
  return pieces;
}

// Whether `text` is a decimal integer the platform converts (no hexadecimal forms).
bool DecimalValue(const std::string& text, int32_t& value) {
  if (text.find_first_of("$xX") != std::string::npos) return false;
  return vek::platform::TryStrToInt(text, value);
}

// `v` in the width of the text it replaces: zeros on the left, only the lowest digits if there
// are more, a '-' in front when negative.
std::string InWidth(int64_t v, size_t width) {
  width = std::max<size_t>(width, 1);
  uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::string digits = std::to_string(magnitude);
  if (digits.size() > width) {
    digits.erase(0, digits.size() - width);
  } else {
    digits.insert(0, width - digits.size(), '0');
  }
  return v < 0 ? "-" + digits : digits;
}

void ApplyModifiers(uint8_t m, std::string& text) {
  if (m & kReduceAZ09) text = Stringl::ReduceStringToAZ09(text);
  if (m & kReduceFN83) text = Stringl::ReduceStringToFN83CompliantChars(text);
  if (m & kExpand) text = Stringl::ExpandDiphthongs(text);
  if (m & kLower) text = vek::platform::LowerCase(text);
  if (m & kUpper) text = vek::platform::UpperCase(text);
  static constexpr struct {
    Modifier bit;
    int64_t mul, add;
  } kArithmetic[] = {{kIncrement, 1, 1}, {kDecrement, 1, -1}, {kDouble, 2, 0}};
  for (const auto& a : kArithmetic) {
    int32_t value = 0;
    if ((m & a.bit) && DecimalValue(text, value))
      text = InWidth(value * a.mul + a.add, text.size());
  }
}

// Copies a stretch of the input to the output in pieces WriteBuffer can take.
void WriteBytes(TStream& out, const char* data, int64_t count) {
  constexpr int64_t kPiece = int64_t{1} << 30;
  while (count > 0) {
    int32_t n = static_cast<int32_t>(std::min(count, kPiece));
    out.WriteBuffer(data, n);
    data += n;
    count -= n;
  }
}

// The bytes of `s` at 1-based `from` for `count` bytes, cut to what the subject holds.
std::string_view Cut(std::string_view s, int64_t from, int64_t count) {
  if (from < 1) {
    count += from - 1;
    from = 1;
  }
  if (count <= 0 || from > static_cast<int64_t>(s.size())) return {};
  return s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
}

// The text token n matched in the match `m` of a pattern of `count` tokens; empty for n = 0 or
// beyond the tokens.
std::string_view TokenText(const Stringl::TGrepWideMatch& m, int32_t count,
                           std::string_view subject, int n) {
  if (n < 1 || n > count) return {};
  int64_t from = m.Pos[n];
  int64_t to = n < count ? m.Pos[n + 1] - 1 : m.End;
  return Cut(subject, from, to - from + 1);
}

bool ConditionHolds(const Stringl::TGrepWideMatch& m, int32_t count, std::string_view subject,
                    bool ignore_case, int32_t token, int32_t mode, const std::string& cond_text) {
  if (token <= 0) return true;
  std::string text(TokenText(m, count, subject, token));
  if (ignore_case) text = vek::platform::LowerCase(text);
  bool contains = !cond_text.empty() && text.find(cond_text) != std::string::npos;
  switch (mode) {
    case 0:
      return text == cond_text;
    case 1:
      return text != cond_text;
    case 2:
      return contains;
    case 3:
      return !contains;
    default:
      return true;
  }
}

// The replacing itself, with the pattern compiled in `grep`.
bool ReplaceAll(Stringl::TGrep& grep, std::string_view subject, TStream& OutStream,
                const std::string& Replacement, bool IgnoreCase, int32_t CondToken,
                int32_t CondMode, const std::string& CondText, const TTokenProc& TokenProc,
                const TReplaceProgress& Progress) {
  const std::string cond_text = IgnoreCase ? vek::platform::LowerCase(CondText) : CondText;
  const std::vector<Piece> pieces = ParseTemplate(Replacement);

  // The whole subject is searched, however long: the search takes 64-bit positions.
  const int64_t length = static_cast<int64_t>(subject.size());
  const int32_t count = grep.NumTokens();
  Stringl::TGrepWideMatch m;
  constexpr int64_t kProgressStep = int64_t{1} << 20;
  int64_t reported = 0;

  bool found = false;
  int64_t copied = 1;  // the next input byte not yet written
  int64_t search = 1;
  std::string text;
  while (search <= length + 1) {
    if (!grep.MatchStringWide(subject, search, m)) break;
    found = true;
    const int64_t first = m.Start, last = m.End;
    if (first > copied) WriteBytes(OutStream, subject.data() + copied - 1, first - copied);
    if (ConditionHolds(m, count, subject, IgnoreCase, CondToken, CondMode, cond_text)) {
      text.clear();
      for (const Piece& p : pieces) {
        text += p.literal;
        if (p.token < 0) continue;
        std::string inserted(TokenText(m, count, subject, p.token));
        ApplyModifiers(p.modifiers, inserted);
        if (p.has_label && TokenProc) TokenProc(p.label, inserted);
        text += inserted;
      }
    } else {
      text.assign(Cut(subject, first, last - first + 1));
    }
    WriteBytes(OutStream, text.data(), static_cast<int64_t>(text.size()));
    copied = std::max(copied, last + 1);
    search = last >= first ? last + 1 : first + 1;
    if (Progress && copied - reported >= kProgressStep) {
      reported = copied;
      Progress(std::min(copied - 1, length), length);
    }
  }
  if (copied <= length) WriteBytes(OutStream, subject.data() + copied - 1, length - copied + 1);
  if (Progress) Progress(length, length);
  return found;
}

// The pattern compiled for a search; raises EVEKStringlError when it does not compile.
void Compile(Stringl::TGrep& grep, const std::string& Pattern, bool IgnoreCase) {
  grep.SetRegExp(Pattern);
  grep.SetIgnoreCase(IgnoreCase);
}

}  // namespace

bool SearchAndReplace(std::string_view Subject, TStream& OutStream, const std::string& Pattern,
                      const std::string& Replacement, bool IgnoreCase, int32_t CondToken,
                      int32_t CondMode, const std::string& CondText, const TTokenProc& TokenProc,
                      const TReplaceProgress& Progress) {
  if (Pattern.empty()) return false;
  Stringl::TGrep grep(nullptr);
  Compile(grep, Pattern, IgnoreCase);
  return ReplaceAll(grep, Subject, OutStream, Replacement, IgnoreCase, CondToken, CondMode,
                    CondText, TokenProc, Progress);
}

bool SearchAndReplace(TMemoryStream& InStream, TMemoryStream& OutStream, const std::string& Pattern,
                      const std::string& Replacement, bool IgnoreCase, int32_t CondToken,
                      int32_t CondMode, const std::string& CondText, const TTokenProc& TokenProc,
                      const TReplaceProgress& Progress) {
  if (Pattern.empty()) return false;
  Stringl::TGrep grep(nullptr);
  Compile(grep, Pattern, IgnoreCase);  // before the output is touched
  // The input is searched where it lies, unless the output is the same stream: then it is
  // searched in a copy taken before the stream is cleared.
  std::string own_copy;
  std::string_view subject(reinterpret_cast<const char*>(InStream.Memory()),
                           static_cast<size_t>(InStream.GetSize()));
  if (&InStream == &OutStream) {
    own_copy.assign(subject);
    subject = own_copy;
  }
  InStream.SetPosition(InStream.GetSize());
  OutStream.Clear();
  // Room for an output as long as the input, taken at once rather than grown write by write.
  OutStream.SetSize(InStream.GetSize());
  OutStream.SetSize(0);
  return ReplaceAll(grep, subject, OutStream, Replacement, IgnoreCase, CondToken, CondMode,
                    CondText, TokenProc, Progress);
}

std::string SearchAndReplace(std::string_view Subject, const std::string& Pattern,
                             const std::string& Replacement, bool IgnoreCase) {
  TMemoryStream out;
  if (!SearchAndReplace(Subject, out, Pattern, Replacement, IgnoreCase, 0, 0, "", {}))
    return std::string(Subject);
  return std::string(out.View());
}

}  // namespace Streams
