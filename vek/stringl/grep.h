// TGrep, the library's regular-expression component.
//
// The pattern language is small: literal strings, '.' for any byte, sets '[a-z]' with ranges
// and negation '[^...]', literal groups '(abc)', the repeats '*', '+' and '?' (on the last byte
// of a string, on a group, a set or '.'), and the anchors '^' (only first) and '$' (only last).
// A backslash takes the next byte literally; backslash '#' and two hexadecimal digits stand for
// the byte with that code. There is no alternation and no nesting.
//
// A pattern compiles into at most 64 tokens (TGrepToken). MatchString finds the leftmost match
// at or after SearchStartPos: repeats inside the pattern take as few occurrences as let the rest
// match, a repeat that ends the pattern takes as many as it can. After a match every token's
// MatchPos says where that token began to match, so that a caller can cut the matched text into
// the parts the tokens matched.
//
// Matching changes the component: MatchString stores the match's positions in it and in its
// tokens. A TGrep is used by one thread at a time, even when the threads only match; each
// thread takes a TGrep of its own.
#ifndef VEK_STRINGL_GREP_H_
#define VEK_STRINGL_GREP_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vek/platform/object.h"
#include "vek/platform/properties.h"

namespace Stringl {

using vek::platform::TClassInfo;
using vek::platform::TComponent;

enum TGrepTokenAct : uint8_t {
  taNormal,   // a literal string (a group may give an empty one)
  taAnyByte,  // any one byte
  taEol,      // end of the subject
  taBol,      // beginning of the subject
  taSet,      // one byte out of a set
  taMult0,    // zero or more occurrences of the operand
  taMult1,    // one or more occurrences of the operand
  taOpti      // zero or one occurrence of the operand
};

struct TGrepToken {
  TGrepTokenAct Action = taNormal;
  // taNormal: the string's length; taSet: -1; a repeat: its operand, -1 for a set, 0 for any
  // byte, n > 0 for a string of n bytes; 0 for the other kinds.
  int32_t NumChars = 0;
  // A string (token or operand): its bytes at indices 1 .. NumChars. A set: entry c is '*' for
  // a member and ' ' for a non-member.
  uint8_t Chars[256] = {};
  // Where the token last began to match (1-based), set by MatchString.
  int32_t MatchPos = 0;
};

inline constexpr int32_t kGrepMaxTokens = 64;
// The longest subject MatchString searches; positions up to one past it fit in 32 bits.
inline constexpr int64_t kGrepMaxSubject = 2147483646;
inline constexpr int32_t kGrepMaxChars = 255;

// Compiler error codes 1 .. 9 are those of the pattern rules; the two above them guard the
// table's limits.
inline constexpr int32_t kGrepTooManyTokens = 10;
inline constexpr int32_t kGrepStringTooLong = 11;

// The message of a compiler error code; "no errors" for 0, "" for an unknown code.
std::string GrepErrorText(int32_t code);

struct TGrepMatcher;

// A match with 64-bit positions, for subjects beyond the reach of the component's 32-bit ones
// (see TGrep::MatchStringWide): 1-based, End = Start - 1 for an empty match, Pos[k] where
// token k began to match (k = 1 .. NumTokens).
struct TGrepWideMatch {
  int64_t Start = 0;
  int64_t End = 0;
  int64_t Pos[kGrepMaxTokens + 1] = {};
};

class TGrep : public TComponent {
 public:
  // No tokens, StopOnError true, SearchStartPos 1. Compiles nothing.
  explicit TGrep(TComponent* AOwner);
  ~TGrep() override;

  // Stores and compiles the pattern. With StopOnError true a pattern that does not compile
  // raises EVEKStringlError ("Component \"<Name>\": error in regular expression - <text>");
  // the pattern stays stored and the tokens built before the error stay in the table. While
  // the component is being loaded the error is raised by Loaded instead, once all stored
  // properties (StopOnError among them) are in force.
  void SetRegExp(const std::string& pattern);
  const std::string& GetRegExp() const { return FRegExp; }
  const std::string& RegExp() const { return FRegExp; }

  // Stores the flag and recompiles RegExp; never raises.
  void SetIgnoreCase(bool flag);
  bool GetIgnoreCase() const { return FIgnoreCase; }
  bool IgnoreCase() const { return FIgnoreCase; }

  void SetStopOnError(bool flag) { FStopOnError = flag; }
  bool GetStopOnError() const { return FStopOnError; }
  bool StopOnError() const { return FStopOnError; }

  void SetSearchStartPos(int32_t pos) { FSearchStartPos = pos; }
  int32_t GetSearchStartPos() const { return FSearchStartPos; }
  int32_t SearchStartPos() const { return FSearchStartPos; }

  int32_t NumTokens() const { return FNumTokens; }
  int32_t GetNumTokens() const { return FNumTokens; }
  int32_t MatchStart() const { return FMatchStart; }
  int32_t MatchEnd() const { return FMatchEnd; }
  // The code of the last compilation (0 when it compiled).
  int32_t ErrorCode() const { return FErrorCode; }

  // Compiles `pattern` into the token table and returns the error code, also kept in
  // ErrorCode. RegExp is not changed. With IgnoreCase the pattern is lower-cased (A-Z only)
  // after its hexadecimal escapes are replaced, so "\#41" reads as "a" does.
  int32_t CompileRegExp(const std::string& pattern);

  // A copy of token `index`, the index first lowered to NumTokens and then raised to 1.
  TGrepToken GetRegExpToken(int32_t index) const;

  // Searches `subject` from SearchStartPos for the leftmost match. On success `position` and
  // MatchStart receive its first position, MatchEnd its last (MatchStart - 1 for an empty
  // match) and every token's MatchPos where it began to match. On failure `position` and
  // MatchStart receive token 1's MatchPos (the last position where token 1 passed its own test
  // during this search, else its earlier value) and MatchEnd stays; only token 1's MatchPos is
  // meaningful then, the later tokens' may hold values of earlier searches or of attempts cut
  // short, since the search skips steps it already knows to fail. The stored pattern ".*"
  // matches the whole subject (1 .. length) whenever length >= SearchStartPos or the subject is
  // empty. Raises nothing; the time is polynomial in the subject's length whatever the pattern.
  // Only the first 2^31 - 2 bytes of a longer subject are searched; MatchStringWide searches
  // any length.
  bool MatchString(std::string_view subject, int32_t& position);
  bool MatchString(std::string_view subject);

  // The search of MatchString over the whole of `subject`, however long, from the 1-based
  // `start` (in place of SearchStartPos): true and the match in `match` when there is one.
  // The component's MatchStart, MatchEnd and token positions stay as they were.
  bool MatchStringWide(std::string_view subject, int64_t start, TGrepWideMatch& match);

  // The dump of the compiled pattern: one line per token and a line with the error text,
  // each ending in CR LF.
  std::string PrintRegExpText() const;
  // Writes PrintRegExpText to the file (created or overwritten); EInOutError on failure.
  void PrintRegExp(const std::string& FileName) const;

  void Loaded() override;
  const TClassInfo* ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:
  friend struct TGrepMatcher;

  int32_t FNumTokens = 0;
  bool FStopOnError = true;
  // Slot 0 is unused so that token k lives at FTokens[k].
  TGrepToken FTokens[kGrepMaxTokens + 1];
  std::string FRegExp;
  bool FIgnoreCase = false;
  int32_t FErrorCode = 0;
  int32_t FMatchEnd = 0;
  int32_t FMatchStart = 0;
  int32_t FSearchStartPos = 1;
  // The search machinery prepared from the tokens (rebuilt after each compilation) and its
  // reusable work space.
  std::unique_ptr<TGrepMatcher> FMatcher;
  bool FPrepared = false;
};

}  // namespace Stringl

#endif  // VEK_STRINGL_GREP_H_
