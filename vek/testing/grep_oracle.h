// For tests only: the plain backtracking search of TGrep, written out step by step without any
// memory of earlier attempts. It is exponential in the number of repeats, so use it on short
// subjects. It reads a compiled TGrep and reports what MatchString would leave, without
// changing the component.
#ifndef VEK_TESTING_GREP_ORACLE_H_
#define VEK_TESTING_GREP_ORACLE_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/strutil.h"
#include "vek/stringl/grep.h"

namespace vek::testing {

struct OracleResult {
  bool found = false;
  bool position_set = true;  // false when the position argument stays as it was
  int32_t position = 0;
  int32_t match_start = 0;
  int32_t match_end = 0;
  std::vector<int32_t> match_pos;  // MatchPos of tokens 1 .. max(NumTokens, 1)
};

// Refers to the TGrep, which must outlive the oracle, but copies its tokens at construction, so a
// new pattern needs a new oracle. Run picks the start positions, MatchFrom matches one token and
// calls itself for the next, and pos_ and end_ gather the result.
class GrepOracle {
  using enum Stringl::TGrepTokenAct;

 public:
  explicit GrepOracle(const Stringl::TGrep& g) : g_(g) {
    n_ = std::max(g.NumTokens(), 1);
    for (int k = 1; k <= n_; ++k) t_.push_back(g.GetRegExpToken(k));
    if (g.NumTokens() == 0) t_[0] = g.GetRegExpToken(1);
  }

  OracleResult Run(std::string_view subject) {
    OracleResult r;
    s_ = g_.IgnoreCase() ? vek::platform::LowerCase(subject) : std::string(subject);
    l_ = static_cast<int64_t>(s_.size());
    // Starts from the component's present positions, because a token that no attempt reaches must
    // report its old MatchPos. Index 0 is unused.
    pos_.assign(static_cast<size_t>(n_) + 1, 0);
    for (int k = 1; k <= n_; ++k)
      pos_[static_cast<size_t>(k)] = t_[static_cast<size_t>(k - 1)].MatchPos;
    end_ = g_.MatchEnd();
    // This pattern is answered without the tokens, and the match is the whole subject even when
    // the search starts later. For "abc" a start at 2 gives 1 to 3; a start at 4 finds nothing and
    // leaves the positions alone.
    if (g_.RegExp() == ".*") {
      if (l_ >= g_.SearchStartPos() || l_ == 0) {
        r.found = true;
        pos_[1] = 1;
        end_ = l_;
      }
    } else {
      // Starts run up to l_ + 1, just past the end, where an empty match is possible. A leading
      // taBol holds only at 1, so later starts are not tried.
      int64_t i = g_.SearchStartPos();
      r.found = MatchFrom(1, i);
      if (!r.found && Tok(1).Action != taBol) {
        while (!r.found && i < l_ + 1) r.found = MatchFrom(1, ++i);
      }
    }
    // Set after a failure too: pos_[1] is then the last start at which token 1 held, or its old
    // value.
    r.position = r.match_start = static_cast<int32_t>(pos_[1]);
    if (g_.RegExp() == ".*" && !r.found) {
      r.position_set = false;
      r.match_start = g_.MatchStart();
    }
    r.match_end = static_cast<int32_t>(end_);
    for (int k = 1; k <= n_; ++k)
      r.match_pos.push_back(static_cast<int32_t>(pos_[static_cast<size_t>(k)]));
    return r;
  }

 private:
  const Stringl::TGrepToken& Tok(int k) const { return t_[static_cast<size_t>(k - 1)]; }

  bool StringAt(const Stringl::TGrepToken& t, int64_t p, int32_t n) const {
    if (p + n - 1 > l_) return false;
    for (int32_t j = 0; j < n; ++j)
      if (static_cast<uint8_t>(s_[static_cast<size_t>(p - 1 + j)]) != t.Chars[j + 1]) return false;
    return true;
  }
  // The length of an occurrence of the repeat's operand at q, or -1 when there is none.
  int32_t Occurrence(const Stringl::TGrepToken& t, int64_t q) const {
    // NumChars tells the kind of operand: negative for a set, where Chars has '*' at the index of
    // each member byte, 0 for any byte, positive for a string. The result is never 0, so the loops
    // over it move on.
    if (t.NumChars < 0)
      return q <= l_ && t.Chars[static_cast<uint8_t>(s_[static_cast<size_t>(q - 1)])] == '*' ? 1
                                                                                             : -1;
    if (t.NumChars == 0) return q <= l_ ? 1 : -1;
    return StringAt(t, q, t.NumChars) ? t.NumChars : -1;
  }

  // Tells whether tokens k to n_ match from p on. The first switch tests token k; what follows
  // finds the end or tries the next token. A failure does not undo pos_; a later attempt
  // overwrites it.
  bool MatchFrom(int k, int64_t p) {
    const Stringl::TGrepToken& t = Tok(k);
    if (p < 1 || p > l_ + 1) return false;
    int32_t occ = 0;
    switch (t.Action) {
      case taNormal:
        if (!StringAt(t, p, t.NumChars)) return false;
        break;
      case taAnyByte:
        if (p > l_) return false;
        break;
      case taEol:
        if (p != l_ + 1) return false;
        break;
      case taBol:
        if (p != 1) return false;
        break;
      case taSet:
        if (p > l_ || t.Chars[static_cast<uint8_t>(s_[static_cast<size_t>(p - 1)])] != '*')
          return false;
        break;
      case taMult0:
      case taOpti:
        break;
      case taMult1:
        occ = Occurrence(t, p);
        if (occ < 0) return false;
        break;
    }
    pos_[static_cast<size_t>(k)] = p;
    // With nothing after it, a repeat takes all it can: 'a' repeated on "aaab" from 1 moves q to
    // 4, so end_ is 3.
    if (k == n_) {
      switch (t.Action) {
        case taNormal:
          end_ = p + t.NumChars - 1;
          break;
        case taAnyByte:
        case taSet:
          end_ = p;
          break;
        case taEol:
          end_ = l_;
          break;
        case taBol:
          end_ = 1;
          break;
        case taMult0:
        case taMult1: {
          int64_t q = t.Action == taMult1 ? p + occ : p;
          for (int32_t o; (o = Occurrence(t, q)) > 0;) q += o;
          end_ = q - 1;
          break;
        }
        case taOpti: {
          int32_t o = Occurrence(t, p);
          end_ = p - 1 + (o > 0 ? o : 0);
          break;
        }
      }
      return true;
    }
    switch (t.Action) {
      case taNormal:
        return MatchFrom(k + 1, p + t.NumChars);
      case taAnyByte:
      case taSet:
        return MatchFrom(k + 1, p + 1);
      case taBol:
        return MatchFrom(k + 1, 1);
      case taEol:
        return MatchFrom(k + 1, p);
      case taMult0:
      case taMult1: {
        // Before another token a repeat takes as little as it can: 'a' repeated and then "ab" on
        // "aaab" fails at q = 1 and 2 and matches at 3.
        int64_t q = t.Action == taMult1 ? p + occ : p;
        for (;;) {
          if (MatchFrom(k + 1, q)) return true;
          int32_t o = Occurrence(t, q);
          if (o <= 0) return false;
          q += o;
        }
      }
      case taOpti: {
        if (MatchFrom(k + 1, p)) return true;
        int32_t o = Occurrence(t, p);
        return o > 0 && MatchFrom(k + 1, p + o);
      }
    }
    return false;
  }

  const Stringl::TGrep& g_;
  int n_ = 1;
  std::vector<Stringl::TGrepToken> t_;
  std::string s_;
  int64_t l_ = 0;
  std::vector<int64_t> pos_;
  int64_t end_ = 0;
};

}  // namespace vek::testing

#endif  // VEK_TESTING_GREP_ORACLE_H_
