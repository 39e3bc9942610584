/*
 * Checks the TGrep component in two ways: fixed tables pair a pattern with the tokens, error code
 * or match positions expected of it, and random patterns are searched both by TGrep and by
 * vek::testing::GrepOracle, whose results must agree. Patterns go in through SetRegExp or
 * CompileRegExp, and results are read back from the token records, the text dump and MatchStart
 * and MatchEnd. A component keeps its results from one search to the next, so the order of
 * searches matters where a failed one is checked. Two tests also hold long searches to a time
 * limit.
 */
#include "vek/stringl/grep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "vek/platform/registry.h"
#include "vek/platform/textform.h"
#include "vek/stringl/errors.h"
#include "vek/stringl/register.h"
#include "vek/testing/emulation.h"
#include "vek/testing/grep_oracle.h"
#include "vek/testing/tempdir.h"

namespace Stringl {
namespace {

// The dump of `pattern` with "|" for each line end.
std::string Dump(const std::string& pattern, bool ignore_case = false) {
  // StopOnError is turned off so that a faulty pattern gives a dump ending in its error text
  // instead of an exception.
  TGrep g(nullptr);
  g.SetStopOnError(false);
  g.SetIgnoreCase(ignore_case);
  g.SetRegExp(pattern);
  std::string d = g.PrintRegExpText(), out;
  for (size_t i = 0; i < d.size(); ++i) {
    if (d.compare(i, 2, "\r\n") == 0) {
      out += '|';
      ++i;
    } else {
      out += d[i];
    }
  }
  return out;
}

// The rows show where tokens end: a repeat takes the last character alone, so "ab*c" becomes a, b*
// and c, while a group is repeated whole. A numeric escape acts as the character it gives, so
// "a\#2A" is a repeated a, 2A being the code of '*'.
TEST(GrepCompile, TokensOfPatterns) {
  struct Case {
    std::string pattern;
    bool ic;
    std::string dump;
  } cases[] = {
      {"abc", false, " taNormal: abc|no errors|"},
      {"ab*c", false, " taNormal: a|  taMult0: (string) b| taNormal: c|no errors|"},
      {"(ab)+x", false, "  taMult1: (string) ab| taNormal: x|no errors|"},
      {"(ab)(cd)", false, " taNormal: ab| taNormal: cd|no errors|"},
      {"[a-c]*", false, "  taMult0: (set) abc|no errors|"},
      {"[c-a]", false, "    taSet: abc|no errors|"},
      {"[.*]", false, "    taSet: *.|no errors|"},
      {"\\[", false, " taNormal: [|no errors|"},
      {"^abc$", false, "    taBol: | taNormal: abc|    taEol: |no errors|"},
      {"a.?", false, " taNormal: a|   taOpti: (anychar) |no errors|"},
      {"a+", false, "  taMult1: (string) a|no errors|"},
      {"()*b", false, "  taMult0: (anychar) | taNormal: b|no errors|"},
      {"\\#41", false, " taNormal: A|no errors|"},
      {"\\#41", true, " taNormal: a|no errors|"},  // case is folded after the escape
      {"[\\#41-\\#43]", true, "    taSet: abc|no errors|"},
      {"a\\#2A", false, "  taMult0: (string) a|no errors|"},
      {"\\\\#41", false, " taNormal: \\#41|no errors|"},  // an escaped backslash
      {"\\#5C#41", false, " taNormal: A|no errors|"},     // an inserted backslash escapes too
      {"\\#4", false, " taNormal: \x04|no errors|"},
      {"x\\#", false, " taNormal: x" + std::string(1, '\0') + "|no errors|"},
      {"[A-C]x", true, "    taSet: abc| taNormal: x|no errors|"},
      {"a(b", false, " taNormal: a| taNormal: b|no errors|"},  // an open group is kept
      {"[ab", false, "    taSet: ab|no errors|"},
      {"[^-B]", false, ""},  // checked below: ranges from the remembered 'A'
      {"a\\.b", false, " taNormal: a.b|no errors|"},
      {"[\\]]", false, "    taSet: ]|no errors|"},
      {"[a-\\]", false, "    taSet: \\]^_`a|no errors|"},
      {"a[b]c", false, " taNormal: a|    taSet: b| taNormal: c|no errors|"},
      {".-", false, "taAnyByte: | taNormal: -|no errors|"},
      {"", false, "no errors|"},
  };
  for (const Case& c : cases) {
    if (c.dump.empty()) continue;
    EXPECT_EQ(Dump(c.pattern, c.ic), c.dump) << c.pattern;
  }
  // "[a-" ranges from code 0 up to 'a'.
  TGrep g(nullptr);
  g.SetRegExp("[a-");
  TGrepToken t = g.GetRegExpToken(1);
  // For a set, Chars is a map indexed by byte value, with '*' for a member and ' ' for any other
  // byte.
  EXPECT_EQ(t.Chars[0], '*');
  EXPECT_EQ(t.Chars[int{'a'}], '*');
  EXPECT_EQ(t.Chars[int{'b'}], ' ');
  // "[^-B]": the range runs from the 'A' remembered at the start, and is not negated yet.
  g.SetRegExp("[^-B]");
  t = g.GetRegExpToken(1);
  int members = 0;
  for (uint8_t m : t.Chars) members += m == '*';
  EXPECT_EQ(members, 254);
  EXPECT_EQ(t.Chars[int{'A'}], ' ');
  EXPECT_EQ(t.Chars[int{'B'}], ' ');
}

TEST(GrepCompile, SetRecords) {
  TGrep g(nullptr);
  g.SetRegExp("[^0-9]");
  TGrepToken t = g.GetRegExpToken(1);
  EXPECT_EQ(t.Action, taSet);
  EXPECT_EQ(t.NumChars, -1);
  int members = 0;
  for (uint8_t m : t.Chars) {
    EXPECT_TRUE(m == '*' || m == ' ');
    members += m == '*';
  }
  // All 256 bytes less the ten digits.
  EXPECT_EQ(members, 246);
  EXPECT_EQ(t.Chars[int{'5'}], ' ');
  // The complement of an empty set is every byte and no error, whereas "[]" gives code 4.
  g.SetRegExp("[^]");
  t = g.GetRegExpToken(1);
  members = 0;
  for (uint8_t m : t.Chars) members += m == '*';
  EXPECT_EQ(members, 256);
  EXPECT_EQ(g.ErrorCode(), 0);
  // The set operand keeps its map.
  g.SetRegExp("x[ab]+");
  t = g.GetRegExpToken(2);
  EXPECT_EQ(t.Action, taMult1);
  EXPECT_EQ(t.NumChars, -1);
  EXPECT_EQ(t.Chars[int{'a'}], '*');
  EXPECT_EQ(t.Chars[int{'c'}], ' ');
}

// The token count pins down what stays usable after an error: "a$b" keeps the a and the '$', and
// "a[]" counts the empty set as a token. The last row is no error, since '-' may follow a group
// but not a set.
TEST(GrepCompile, ErrorCodes) {
  struct Case {
    const char* pattern;
    int32_t code;
    int32_t tokens;  // tokens kept from before the error
  } cases[] = {
      {"*a", 1, 0},    {"$", 1, 0},      {"?", 1, 0},     {"+a", 1, 0},    {"a^", 2, 1},
      {"(a^)", 2, 1},  {"[a]^", 2, 1},   {"a$b", 3, 2},   {"a$$", 3, 2},   {"a[]", 4, 2},
      {"[a^]", 5, 1},  {"a]", 6, 1},     {"]", 6, 0},     {"[-a]", 7, 1},  {"[a]-", 7, 1},
      {"[a]*-", 7, 1}, {"a)", 8, 1},     {")", 8, 0},     {"a**", 9, 1},   {"^*", 9, 1},
      {"a+?", 9, 1},   {"(ab)*+", 9, 1}, {"[a]*?", 9, 1}, {"a(b)-", 0, 3},
  };
  for (const Case& c : cases) {
    TGrep g(nullptr);
    // CompileRegExp reports the error through its result, although StopOnError is true in a new
    // component.
    EXPECT_EQ(g.CompileRegExp(c.pattern), c.code) << c.pattern;
    EXPECT_EQ(g.ErrorCode(), c.code) << c.pattern;
    EXPECT_EQ(g.NumTokens(), c.tokens) << c.pattern;
    EXPECT_EQ(g.RegExp(), "") << "CompileRegExp leaves RegExp alone";
  }
  EXPECT_EQ(Dump("a)"), " taNormal: a|mismatch of group brackets|");
  EXPECT_EQ(GrepErrorText(9), "*, ?, + have to be applied to groups or sets only");
}

TEST(GrepCompile, LimitsAreErrorsNotOverruns) {
  std::string many;
  for (int i = 0; i < 64; ++i) many += "[a]";
  TGrep g(nullptr);
  // Sixty-four sets fill the token table exactly, so one more string fails and the count stays at
  // 64.
  EXPECT_EQ(g.CompileRegExp(many), 0);
  EXPECT_EQ(g.NumTokens(), 64);
  EXPECT_EQ(g.CompileRegExp(many + "b"), kGrepTooManyTokens);
  EXPECT_EQ(g.NumTokens(), 64);
  // Splitting "ab*" needs a new slot too.
  EXPECT_EQ(g.CompileRegExp(many.substr(3) + "ab*"), kGrepTooManyTokens);
  // A string token holds at most 255 characters. The 256th is an error, and the token is left with
  // 255.
  EXPECT_EQ(g.CompileRegExp(std::string(255, 'x')), 0);
  EXPECT_EQ(g.CompileRegExp(std::string(256, 'x')), kGrepStringTooLong);
  EXPECT_EQ(g.GetRegExpToken(1).NumChars, 255);
  EXPECT_EQ(g.CompileRegExp("(" + std::string(300, 'x') + ")"), kGrepStringTooLong);
  EXPECT_EQ(GrepErrorText(kGrepTooManyTokens), "reg.exp. needs more than 64 tokens");
}

TEST(GrepComponent, StopOnErrorAndStoredPattern) {
  TGrep g(nullptr);
  g.SetName("Grep1");
  EXPECT_TRUE(g.StopOnError());
  EXPECT_EQ(g.SearchStartPos(), 1);
  EXPECT_EQ(g.NumTokens(), 0);
  try {
    g.SetRegExp("a)");
    FAIL() << "no error raised";
  } catch (const EVEKStringlError& e) {
    EXPECT_STREQ(e.what(),
                 "Component \"Grep1\": error in regular expression - mismatch of group brackets");
  }
  // The pattern text is stored even though the setter raised, and so is the token before the
  // error.
  EXPECT_EQ(g.RegExp(), "a)");
  EXPECT_EQ(g.NumTokens(), 1);
  g.SetStopOnError(false);
  EXPECT_NO_THROW(g.SetRegExp("a)"));
  EXPECT_EQ(g.ErrorCode(), 8);
  g.SetStopOnError(true);
  EXPECT_NO_THROW(g.SetIgnoreCase(true));  // recompiles, never raises
  EXPECT_EQ(g.ErrorCode(), 8);
}

// Folding changes the characters in the compiled token, while RegExp keeps the spelling it was
// given.
TEST(GrepComponent, IgnoreCaseRecompilesTheStoredPattern) {
  TGrep g(nullptr);
  g.SetRegExp("AB");
  EXPECT_EQ(g.GetRegExpToken(1).Chars[1], 'A');
  g.SetIgnoreCase(true);
  EXPECT_EQ(g.GetRegExpToken(1).Chars[1], 'a');
  EXPECT_EQ(g.RegExp(), "AB");
}

// Token numbers begin at 1; lower ones give the first token and those past the end the last.
TEST(GrepComponent, GetRegExpTokenClampsTheIndex) {
  TGrep g(nullptr);
  g.SetRegExp("a.[b]");
  EXPECT_EQ(g.GetRegExpToken(0).Action, taNormal);
  EXPECT_EQ(g.GetRegExpToken(-5).Action, taNormal);
  EXPECT_EQ(g.GetRegExpToken(2).Action, taAnyByte);
  EXPECT_EQ(g.GetRegExpToken(99).Action, taSet);
}

TEST(GrepComponent, PrintRegExpWritesTheDumpFile) {
  vek::testing::TempDir dir;
  TGrep g(nullptr);
  g.SetRegExp("a[xy]*$");
  g.PrintRegExp(dir.File("dump.txt"));
  EXPECT_EQ(vek::testing::TempDir::Read(dir.File("dump.txt")),
            " taNormal: a\r\n  taMult0: (set) xy\r\n    taEol: \r\nno errors\r\n");
  EXPECT_THROW(g.PrintRegExp(dir.File("no/such/dir/dump.txt")), vek::platform::EInOutError);
}

TEST(GrepComponent, StreamsInTheTextFormAndReadsBackCompiled) {
  // Registration comes first: reading the text form has to find the class from the name in it.
  Register();
  TGrep g(nullptr);
  g.SetName("Grep1");
  g.SetIgnoreCase(true);
  g.SetRegExp("A[B-C]+");
  g.SetSearchStartPos(3);
  std::string text = vek::platform::ComponentToText(g);
  EXPECT_EQ(text,
            "object Grep1: TGrep\r\n  IgnoreCase = True\r\n  RegExp = 'A[B-C]+'\r\n"
            "  SearchStartPos = 3\r\n  StopOnError = True\r\nend\r\n");
  auto back = vek::platform::TextToComponent(text);
  auto* g2 = dynamic_cast<TGrep*>(back.get());
  ASSERT_NE(g2, nullptr);
  // The dump shows lower-case letters, so the reader has applied IgnoreCase to the pattern and not
  // just stored both.
  EXPECT_EQ(g2->PrintRegExpText(), " taNormal: a\r\n  taMult1: (set) bc\r\nno errors\r\n");
  EXPECT_TRUE(g2->MatchString("xxAbC"));
  EXPECT_EQ(g2->MatchStart(), 3);

  // A stored bad pattern loads when StopOnError is stored false, and raises when it is true.
  const std::string bad = "object G: TGrep\r\n  RegExp = 'a)'\r\n  SearchStartPos = 1\r\n";
  // StopOnError stands after RegExp in the text, so the compile error has to wait until both are
  // read. Raised at once, it would throw here, with the flag still at its default of true.
  EXPECT_NO_THROW(vek::platform::TextToComponent(bad + "  StopOnError = False\r\nend\r\n"));
  EXPECT_THROW(vek::platform::TextToComponent(bad + "  StopOnError = True\r\nend\r\n"),
               EVEKStringlError);
  bool listed = false;
  for (const auto* c : vek::platform::ClassesOnPage("VEK-Base")) listed |= c->ClassName == "TGrep";
  EXPECT_TRUE(listed);
}

// Positions count from 1 and match_end is the last byte matched, so an empty match at 4 has
// match_end 3. Both are ignored when found is false.
struct MatchCase {
  const char* pattern;
  const char* subject;
  int32_t start;
  bool ic;
  bool found;
  int32_t match_start;
  int32_t match_end;
};

// A repeat before another token stops as early as it can, so "a.*b" ends at 3 in "axbyb"; as the
// last token it runs on, so "ab*" takes all of "abbb". The bare ".*" stands apart: it matches from
// 1 even when the start is 2, whereas "x*" begins at 4 when told to.
TEST(GrepMatch, Cases) {
  const MatchCase cases[] = {
      {"abc", "xxabcxx", 1, false, true, 3, 5},
      {"a.*b", "axbyb", 1, false, true, 1, 3},
      {"ab*", "abbbc", 1, false, true, 1, 4},
      {"ab*", "a", 1, false, true, 1, 1},
      {"[0-9]+$", "a123", 1, false, true, 2, 4},
      {"[ab]+", "babb", 1, false, true, 1, 4},
      {"(ab)*c", "ababc", 1, false, true, 1, 5},
      {"(ab)*", "ababa", 1, false, true, 1, 4},  // whole occurrences only
      {"(abc)+", "xab", 1, false, false, 0, 0},
      {"colou?r", "color", 1, false, true, 1, 5},
      {"a[0-9]?", "a", 1, false, true, 1, 1},
      {"a[0-9]?", "a7", 1, false, true, 1, 2},
      {"^ab", "cab", 1, false, false, 0, 0},
      {"^ab", "ab", 1, false, true, 1, 2},
      {"^ab", "ab", 2, false, false, 0, 0},
      {"b$", "abb", 1, false, true, 3, 3},
      {".", "", 1, false, false, 0, 0},
      {"a.", "a", 1, false, false, 0, 0},
      {"a.c", "ac", 1, false, false, 0, 0},
      {"x*", "abc", 1, false, true, 1, 0},
      {"x*", "abc", 4, false, true, 4, 3},
      {"x*", "abc", 5, false, false, 0, 0},
      {"h.*o", "hello world hello", 1, false, true, 1, 5},
      {"h.*o", "hello world hello", 2, false, true, 13, 17},
      {"ABC", "xaBc", 1, true, true, 2, 4},
      {"\\#41", "xaA", 1, true, true, 2, 2},  // an escaped letter matches as a written one
      {"\\#41\\#42", "xAb", 1, true, true, 2, 3},
      {"[^\\#41]", "aAb", 1, true, true, 3, 3},
      {"[A-Z]+", "x Hey", 1, true, true, 1, 1},
      {".*", "abc", 2, false, true, 1, 3},
      {".*", "", 1, false, true, 1, 0},
      {".*", "abc", 5, false, false, 0, 0},
      {"^", "abc", 1, false, true, 1, 1},
      {"a.*", "xaxyz", 1, false, true, 2, 5},
      {"a.*b.*c", "aXbYbZc", 1, false, true, 1, 7},
      {"a?b", "xab", 1, false, true, 2, 3},
      {"abc", "abc", -7, false, true, 1, 3},
      {"c", "abc", 2147483647, false, false, 0, 0},
  };
  for (const MatchCase& c : cases) {
    TGrep g(nullptr);
    g.SetStopOnError(false);
    g.SetIgnoreCase(c.ic);
    g.SetRegExp(c.pattern);
    g.SetSearchStartPos(c.start);
    int32_t position = -1;
    bool found = g.MatchString(c.subject, position);
    SCOPED_TRACE(std::string(c.pattern) + " in '" + c.subject + "'");
    EXPECT_EQ(found, c.found);
    // The position argument is not compared after a failed ".*".
    if (found || std::string(c.pattern) != ".*") {
      EXPECT_EQ(position, g.MatchStart());
    }
    if (c.found) {
      EXPECT_EQ(g.MatchStart(), c.match_start);
      EXPECT_EQ(g.MatchEnd(), c.match_end);
    }
  }
}

// "$" and "a)" are errors, yet a search still runs on the tokens kept from before the error. With
// none kept there is an empty match at the start position: 3 gives start 3 and end 2, 0 counts as
// 1, and 9 lies beyond "abc" and fails.
TEST(GrepMatch, ExceptionalPatternsMatchAsDescribed) {
  struct Case {
    const char* pattern;
    const char* subject;
    int32_t start;
    bool found;
    int32_t match_start;
    int32_t match_end;
  } cases[] = {
      {"$", "abc", 3, true, 3, 2},  // no tokens: an empty match at SearchStartPos
      {"$", "abc", 9, false, 0, 0}, {"$", "abc", 0, true, 1, 0},
      {"^", "", 1, true, 1, 1},     // '^' alone reports MatchEnd 1
      {"a)", "xa", 1, true, 2, 2},  // the tokens before an error are used
      {"x$", "x", 1, true, 1, 1},
  };
  for (const auto& c : cases) {
    TGrep g(nullptr);
    g.SetStopOnError(false);
    g.SetRegExp(c.pattern);
    g.SetSearchStartPos(c.start);
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(g.MatchString(c.subject), c.found);
    if (c.found) {
      EXPECT_EQ(g.MatchStart(), c.match_start);
      EXPECT_EQ(g.MatchEnd(), c.match_end);
    }
  }
  // A component that was given no pattern behaves like one whose pattern left no tokens.
  TGrep fresh(nullptr);
  fresh.SetSearchStartPos(2);
  EXPECT_TRUE(fresh.MatchString("abc"));
  EXPECT_EQ(fresh.MatchStart(), 2);
  EXPECT_EQ(fresh.MatchEnd(), 1);
}

TEST(GrepMatch, TokenPositionsAndFailureResults) {
  TGrep g(nullptr);
  g.SetRegExp("a.*b");
  ASSERT_TRUE(g.MatchString("axbyb"));
  EXPECT_EQ(g.GetRegExpToken(1).MatchPos, 1);
  EXPECT_EQ(g.GetRegExpToken(2).MatchPos, 2);
  // The first 'b' is at 3, so .* took just the 'x' and did not reach for the 'b' at 5.
  EXPECT_EQ(g.GetRegExpToken(3).MatchPos, 3);

  g.SetRegExp("k[0-9]*z?x");
  // The k at 1 fails because another k follows it. From 2, the digits take 3 and 4, z? takes
  // nothing, and the x is at 5.
  ASSERT_TRUE(g.MatchString("kk12x"));
  EXPECT_EQ(g.MatchStart(), 2);
  EXPECT_EQ(g.MatchEnd(), 5);
  EXPECT_EQ(g.GetRegExpToken(2).MatchPos, 3);
  EXPECT_EQ(g.GetRegExpToken(3).MatchPos, 5);  // the option matched nothing, where it would begin
  EXPECT_EQ(g.GetRegExpToken(4).MatchPos, 5);

  // A failed search leaves the last start at which token 1 passed, and MatchEnd as it was.
  int32_t position = 0;
  // The k passes at 1, 4 and 7 and the rest of the pattern fails each time, the last time because
  // nothing follows "kz". The MatchEnd of 5 comes from the search before.
  EXPECT_FALSE(g.MatchString("k1 k2 kz", position));
  EXPECT_EQ(position, 7);
  EXPECT_EQ(g.MatchStart(), 7);
  EXPECT_EQ(g.MatchEnd(), 5);
  EXPECT_FALSE(g.MatchString("none", position));
  EXPECT_EQ(position, 7);  // token 1 never passed: its earlier value
}

TEST(GrepMatch, RepeatsCannotBlowUp) {
  TGrep g(nullptr);
  // Every way of sharing the a's out among the repeats fails for want of a 'b', so a search
  // without memory of failed positions would go through them all.
  g.SetRegExp("a*a*a*a*a*b");
  const std::string subject(100000, 'a');
  auto t0 = std::chrono::steady_clock::now();
  int32_t position = 0;
  EXPECT_FALSE(g.MatchString(subject, position));
  // a* passes at each position, including the empty place after the last byte, which is 100000 +
  // 1.
  EXPECT_EQ(position, 100001);
  g.SetRegExp("a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?aaaaaaaaaaaaaaaaaaaaz");
  EXPECT_FALSE(g.MatchString(subject));
  g.SetRegExp("(aa)*(aa)*(a)*.*.*.*b");
  EXPECT_FALSE(g.MatchString(subject));
  // Short runs, each of which must not look for the rest of the pattern beyond its end.
  std::string runs;
  while (runs.size() < 300000) runs += "12 x ";
  // The runs contain no 'q', so each pattern has to fail at every start, and the time shows
  // whether an attempt stays within its own run.
  for (const char* p : {"[0-9]+q", "x[0-9]*q", "[^ ]*q", "[0-9]+.x*q", ".[0-9]?q"}) {
    g.SetRegExp(p);
    EXPECT_FALSE(g.MatchString(runs)) << p;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0,
            std::chrono::seconds(1) * vek::testing::kSlowdown);
}

// Several fillers come close to matching: among n's, "needle" meets its first letter everywhere,
// and '\xFE' is one below '\xFF'. A scan that took a partial hit for a match, or skipped past a
// true one, would report the wrong start.
TEST(GrepMatch, ScansFindEveryPlantedMatchAcrossBlockEdges) {
  struct Case {
    const char* pattern;
    bool ic;
    std::string planted;
    char filler;
  } cases[] = {
      {"[0-9]", false, "7", 'x'},
      {"[\\#80-\\#FF]", false, "\xC4", 'a'},
      {"[^a-z]", false, " ", 'q'},
      {"[\\#01x]", false, "\x01", '\xFF'},
      {"k", true, "K", 'j'},
      {"[A-C]+", true, "B", 'd'},
      {"[a\\#FF]z*", false, "\xFF", '\xFE'},
      {"ab", false, "ab", 'a'},
      {"ab", false, "ab", 'b'},
      {"needle", false, "needle", 'n'},
      {"NEEdle", true, "neEDLE", 'e'},
      {"qqqzz", false, "qqqzz", 'z'},
      {"q-Z", true, "Q-z", 'q'},
      {"a\\#00b", false, std::string("a\0b", 3), 'a'},
  };
  for (const Case& c : cases) {
    TGrep g(nullptr);
    g.SetIgnoreCase(c.ic);
    g.SetRegExp(c.pattern);
    // Long enough for several steps of the widest scan, so a match falls at every place in one.
    const size_t size = 400;
    // 400 bytes are 12 steps of 32 and a tail of 16, so the planted text falls inside steps,
    // across their edges and in the tail.
    for (size_t at = 0; at + c.planted.size() <= size; ++at) {
      std::string subject(size, c.filler);
      subject.replace(at, c.planted.size(), c.planted);
      ASSERT_TRUE(g.MatchString(subject)) << c.pattern << " at " << at;
      EXPECT_EQ(g.MatchStart(), static_cast<int32_t>(at + 1)) << c.pattern;
    }
    // The filler alone must not match, which shows that the hits above came from the planted text.
    EXPECT_FALSE(g.MatchString(std::string(size, c.filler))) << c.pattern;
  }
}

// Searches `subject` with `g` from `start` and checks every result against the plain search:
// the outcome, the position argument, MatchStart, MatchEnd, and after a match every token's
// MatchPos. Returns whether it matched.
bool SearchAsThePlainSearch(TGrep& g, const std::string& subject, int32_t start) {
  g.SetSearchStartPos(start);
  // The oracle runs before MatchString, while g still holds the results of its previous search,
  // because a failed search is expected to report some of them.
  vek::testing::OracleResult want = vek::testing::GrepOracle(g).Run(subject);
  int32_t position = -99;
  bool found = g.MatchString(subject, position);
  SCOPED_TRACE("pattern '" + g.RegExp() + "' subject '" + subject + "' start " +
               std::to_string(start) + (g.IgnoreCase() ? " ignoring case" : ""));
  EXPECT_EQ(found, want.found);
  // Where the plain search sets no position, none is required of TGrep.
  if (want.position_set) {
    EXPECT_EQ(position, want.position);
  }
  EXPECT_EQ(g.MatchStart(), want.match_start);
  EXPECT_EQ(g.MatchEnd(), want.match_end);
  for (int k = 1; found && k <= static_cast<int>(want.match_pos.size()); ++k)
    EXPECT_EQ(g.GetRegExpToken(k).MatchPos, want.match_pos[static_cast<size_t>(k - 1)]) << k;
  // The search with 64-bit positions finds the same match and leaves the component as it is.
  TGrepWideMatch wide;
  // The wide search takes its start as an argument and writes to `wide`; MatchStart is read once
  // more after it to show that it has not moved.
  EXPECT_EQ(g.MatchStringWide(subject, start, wide), found);
  EXPECT_EQ(g.MatchStart(), want.match_start);
  if (found) {
    EXPECT_EQ(wide.Start, want.match_start);
    EXPECT_EQ(wide.End, want.match_end);
    for (int k = 1; k <= static_cast<int>(want.match_pos.size()); ++k)
      EXPECT_EQ(wide.Pos[k], want.match_pos[static_cast<size_t>(k - 1)]) << k;
  }
  return found;
}

// Random patterns from pieces that exercise every token kind, every repeat and the escapes.
std::string RandomPattern(std::mt19937& rng) {
  // '*' and '?' stand twice so that repeats are drawn more often. The pieces are joined without
  // regard to syntax, so faulty patterns come up too, and these test the search over the tokens
  // kept before an error.
  static const char* const kPieces[] = {"a",   "b",  "ab", ".", "[ab]", "[^a]", "[a-b]", "(ab)",
                                        "()",  "*",  "+",  "?", "^",    "$",    "A",     "\\#41",
                                        "\\.", "(a", "[b", "c", "*",    "?"};
  // The distribution includes both ends, hence the - 1. Drawing zero pieces gives the empty
  // pattern.
  std::uniform_int_distribution<int> count(0, 7), piece(0, std::size(kPieces) - 1);
  std::string p;
  for (int i = count(rng); i > 0; --i) p += kPieces[piece(rng)];
  return p;
}

TEST(GrepMatch, AgreesWithThePlainSearch) {
  std::mt19937 rng(20240611);
  static const char* const kSubjectPieces[] = {"a", "b", "ab", "aab", "A", "c", "B"};
  std::uniform_int_distribution<int> len(0, 7), piece(0, std::size(kSubjectPieces) - 1), coin(0, 1);
  int matched = 0;
  for (int round = 0; round < 4000; ++round) {
    TGrep g(nullptr);
    g.SetStopOnError(false);
    g.SetIgnoreCase(coin(rng) == 1);
    // The bare ".*" has rules of its own, as the table in Cases shows, and random pieces seldom
    // produce it, so every 500th round uses it, 8 of the 4000.
    g.SetRegExp(round % 500 == 0 ? ".*" : RandomPattern(rng));
    // Several searches on one component: a failed search reports what earlier ones left.
    for (int search = 0; search < 4; ++search) {
      std::string subject;
      for (int i = len(rng); i > 0; --i) subject += kSubjectPieces[piece(rng)];
      // The starts run from -1 to two past the length: below 1, inside the subject, at length + 1
      // where an empty match is still possible, and beyond it where none is.
      int32_t start =
          std::uniform_int_distribution<int>(-1, static_cast<int>(subject.size()) + 2)(rng);
      matched += SearchAsThePlainSearch(g, subject, start);
      // Stops at the first disagreement, since later searches on this component would start from
      // its results.
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(matched, 2000);  // the generator gives both outcomes in good number

  // Longer subjects reach the vector scans; few repeats keep the plain search quick.
  for (int round = 0; round < 400; ++round) {
    TGrep g(nullptr);
    g.SetStopOnError(false);
    g.SetIgnoreCase(coin(rng) == 1);
    std::string pattern;
    do pattern = RandomPattern(rng);
    while (std::count_if(pattern.begin(), pattern.end(),
                         [](char c) { return c == '*' || c == '+' || c == '?'; }) > 2);
    g.SetRegExp(pattern);
    // Greedy tests the first 16 bytes of a run one by one, so 90 bytes leave room for whole
    // 32-byte steps after them.
    std::string subject;
    while (subject.size() < 90) subject += kSubjectPieces[piece(rng)];
    vek::testing::OracleResult want = vek::testing::GrepOracle(g).Run(subject);
    SCOPED_TRACE("pattern '" + pattern + "' subject '" + subject + "'");
    ASSERT_EQ(g.MatchString(subject), want.found);
    ASSERT_EQ(g.MatchStart(), want.match_start);
    ASSERT_EQ(g.MatchEnd(), want.match_end);
    for (int k = 1; want.found && k <= static_cast<int>(want.match_pos.size()); ++k)
      ASSERT_EQ(g.GetRegExpToken(k).MatchPos, want.match_pos[static_cast<size_t>(k - 1)]) << k;
  }
}

// Consecutive repeats over the same bytes, the case where a repeat skips the starts that the
// following repeat's memory already rules out: chains of every kind of repeat, before and after
// tokens of every kind, on subjects short enough for the plain search.
TEST(GrepMatch, ChainsOfRepeatsAgreeWithThePlainSearch) {
  static const char* const kHeads[] = {"", "^", "a", ".", "[ab]", "b?"};
  static const char* const kRepeats[] = {"a*", "a+", "a?",    "[ab]*", "[^b]+", ".*",
                                         ".+", ".?", "(ab)*", "(ab)+", "b*",    "A*"};
  static const char* const kTails[] = {"", "b", "ab", "$", "c", "a", "[b]", "b*", ".$"};
  // 'a' stands twice so that runs of it, which many of the repeats compete for, are common.
  static const char* const kSubjectPieces[] = {"a", "a", "b", "ab", "A", "c"};
  std::mt19937 rng(20261225);
  auto pick = [&rng](const auto& table) {
    return table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(rng)];
  };
  for (int round = 0; round < 1500; ++round) {
    TGrep g(nullptr);
    g.SetStopOnError(false);
    // With folding, "A*" becomes one more repeat over the same a's; without it, it takes capitals
    // alone.
    g.SetIgnoreCase(round % 3 == 0);
    std::string pattern = pick(kHeads);
    for (int i = std::uniform_int_distribution<int>(2, 4)(rng); i > 0; --i)
      pattern += pick(kRepeats);
    g.SetRegExp(pattern + pick(kTails));
    // The second search starts from what the first left in the component, and reports some of it
    // on failure.
    for (int search = 0; search < 2; ++search) {
      std::string subject;
      for (int i = std::uniform_int_distribution<int>(0, 9)(rng); i > 0; --i)
        subject += pick(kSubjectPieces);
      SearchAsThePlainSearch(g, subject, std::uniform_int_distribution<int>(0, 3)(rng));
      if (HasFailure()) return;
    }
  }
}

// Each repeat in a chain costs about one pass over the run, not a step per pair of positions:
// 60 repeats over a million bytes would take minutes step by step.
TEST(GrepMatch, ChainsOfRepeatsCostAPassEach) {
  // Fifteen blocks of four repeats and the closing b make 61 tokens, within the limit of 64.
  std::string pattern;
  for (int i = 0; i < 15; ++i) pattern += "a*[a-c]*.*a+";
  TGrep g(nullptr);
  g.SetRegExp(pattern + "b");
  ASSERT_EQ(g.NumTokens(), 61);
  std::string subject(1000000, 'a');
  auto t0 = std::chrono::steady_clock::now();
  int32_t position = 0;
  // With no 'b' in the subject, the repeats have to rule out every position of the run before the
  // search can fail.
  EXPECT_FALSE(g.MatchString(subject, position));
  // This is the start that trying each position in turn would leave, although the matcher skips
  // the rest of the run after the first failure: a* also passes at the end, 1000000 + 1.
  EXPECT_EQ(position, 1000001);
  subject += 'b';
  ASSERT_TRUE(g.MatchString(subject));
  // The added 'b' is byte 1000001, and the leftmost match now spans the whole subject.
  EXPECT_EQ(g.MatchStart(), 1);
  EXPECT_EQ(g.MatchEnd(), 1000001);
  EXPECT_LT(std::chrono::steady_clock::now() - t0,
            std::chrono::seconds(1) * vek::testing::kSlowdown);
}

}  // namespace
}  // namespace Stringl
