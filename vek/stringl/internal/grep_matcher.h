// The search machinery behind TGrep::MatchString (private to the library).
//
// The outcome of "tokens k.. match from position p" depends only on k and p, never on how the
// search got there. The search is the plain depth-first one (same order of attempts, so the
// same leftmost match and the same token positions), except that every repeat token remembers,
// for the whole search, the positions from which its remaining attempts are known to fail. A
// failed state is never explored twice, so the time is polynomial in the subject's length; the
// memory is one bit per position for each repeat token that a search actually reaches, taken
// from buffers kept between searches and cleared only where a search wrote.
//
// A repeat of one byte at a time (any byte, a set, or a single character) walks its run of
// occurrences by jumps: it stops only where the following token's own test may pass and that
// token's memory does not already say it fails there, 64 positions a word. Consecutive repeats
// over the same bytes then cost about one pass over the run each, not one step per pair of
// positions.
#ifndef VEK_STRINGL_INTERNAL_GREP_MATCHER_H_
#define VEK_STRINGL_INTERNAL_GREP_MATCHER_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "vek/stringl/grep.h"
#include "vek/stringl/internal/grep_literal.h"

namespace Stringl {

// A set of byte values as a 256-bit map.
struct TByteSet {
  uint64_t w[4] = {0, 0, 0, 0};
  bool Has(uint8_t c) const { return (w[c >> 6] >> (c & 63)) & 1u; }
  void Add(uint8_t c) { w[c >> 6] |= uint64_t{1} << (c & 63); }
  int Count() const;
};

// A byte set arranged for a vector scan: for each low nibble, the bits of the high nibbles
// 0-7 (lo) and 8-15 (hi) whose byte is a member.
struct TNibbleTables {
  uint8_t lo[16] = {};
  uint8_t hi[16] = {};
  TNibbleTables() = default;
  explicit TNibbleTables(const TByteSet& set);
};

// The first byte of [p, end) that belongs to the set, or end.
const uint8_t* ScanForSet(const TByteSet& set, const TNibbleTables& tables, const uint8_t* p,
                          const uint8_t* end);

struct TGrepMatcher {
  // What a token (or a repeat's operand) tests at one position.
  enum class Unit : uint8_t { String, Any, Set };

  struct Step {
    TGrepTokenAct act = taNormal;
    Unit unit = Unit::String;
    // The string's length (0 for an empty string), 1 for Any and Set.
    int32_t len = 0;
    const uint8_t* str = nullptr;
    // A string that can never match (an upper-case letter searched without regard to case).
    bool never = false;
    // A string of one byte or more, prepared for the literal scan.
    internal::TLiteral literal;
    // Set: its members (as raw subject bytes, case already folded in). String: the bytes its
    // first character matches.
    TByteSet set;
    TNibbleTables tables;
    int32_t set_count = 0;
    // The memo row of a repeat that is not the last token, else -1.
    int32_t row = -1;
    // Set: the bytes outside it, for finding the end of a run of members.
    TByteSet outside;
    TNibbleTables outside_tables;
  };

  // Builds the steps from the component's tokens and case mode.
  void Prepare(const TGrep& g);
  // The search of MatchString (the ".*" case excepted), writing the results into `g`.
  bool Search(TGrep& g, std::string_view subject, int32_t& position);
  // The same over the whole subject from `start`, the results in `m` (the ".*" case excepted).
  bool SearchWide(const TGrep& g, std::string_view subject, int64_t start, TGrepWideMatch& m);

 private:
  struct Row {
    std::vector<uint64_t> bits;
    bool ready = false;
    int64_t lo = 0, hi = -1;  // the positions written during this search
  };

  // The search from `start` over the first `len` bytes of `subject`: the match in pos_ and
  // end_; pos_[1] enters as token 1's last position.
  bool Run(std::string_view subject, int64_t len, int64_t start);
  bool Match(int k, int64_t p);
  bool Loop(int k, int64_t q);
  bool LoopRun(int k, int64_t q);
  bool StrAt(const Step& t, int64_t p) const;
  bool Occ(const Step& t, int64_t q) const;
  int64_t Greedy(const Step& t, int64_t q) const;
  // The first position in [from, last] at which step k's own test may pass (never skipping
  // one where it does); L + 2 when there is none. `last` is at most L + 1.
  int64_t Candidate(int k, int64_t from, int64_t last) const;
  int64_t FindString(const Step& t, int64_t from, int64_t last) const;
  int64_t FindInSet(const Step& t, int64_t from, int64_t last) const;
  // The first position in [from, last] from which matching step k may succeed: its own test may
  // pass there and its memo row does not already hold the failure. L + 2 when there is none.
  int64_t NextTry(int k, int64_t from, int64_t last) const;

  Row& UseRow(int r);
  bool Failed(const Row& row, int64_t p) const { return (row.bits[p >> 6] >> (p & 63)) & 1u; }
  void MarkFailed(Row& row, int64_t p);
  void MarkFailedRange(Row& row, int64_t from, int64_t to);  // [from, to)
  // The first failed (not failed) position in [from, to], or to + 1.
  int64_t FirstFailed(const Row& row, int64_t from, int64_t to) const;
  int64_t FirstOpen(const Row& row, int64_t from, int64_t to) const;
  void ReleaseRows();

  Step steps_[kGrepMaxTokens + 1];
  int n_ = 0;
  bool fold_ = false;
  std::vector<Row> rows_;

  // The search in progress.
  const uint8_t* s_ = nullptr;
  int64_t len_ = 0;
  int64_t pos_[kGrepMaxTokens + 1] = {};
  int64_t end_ = 0;
};

}  // namespace Stringl

#endif  // VEK_STRINGL_INTERNAL_GREP_MATCHER_H_
