#include "vek/streams/replace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "vek/stringl/errors.h"
#include "vek/testing/emulation.h"

namespace Streams {
namespace {

struct Outcome {
  bool found = false;
  std::string out;
};

void Fill(TMemoryStream& s, const std::string& bytes) {
  s.Clear();
  s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string Content(TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.GetSize()));
}

Outcome Replace(const std::string& input, const std::string& pattern, const std::string& tmpl,
                bool ignore_case = false, int32_t cond_token = 0, int32_t cond_mode = 0,
                const std::string& cond_text = {}, const TTokenProc& proc = {}) {
  TMemoryStream in, out;
  Fill(in, input);
  Outcome r;
  r.found =
      SearchAndReplace(in, out, pattern, tmpl, ignore_case, cond_token, cond_mode, cond_text, proc);
  r.out = Content(out);
  EXPECT_EQ(Content(in), input);
  EXPECT_EQ(in.GetPosition(), in.GetSize());
  // The form over bytes anywhere writes the same at the output's position, clearing nothing.
  TMemoryStream appended;
  Fill(appended, "kept:");
  EXPECT_EQ(SearchAndReplace(std::string_view(input), appended, pattern, tmpl, ignore_case,
                             cond_token, cond_mode, cond_text, proc),
            r.found);
  EXPECT_EQ(Content(appended), "kept:" + r.out);
  return r;
}

TEST(SearchAndReplace, CopiesAndReplaces) {
  struct Case {
    const char* input;
    const char* pattern;
    const char* tmpl;
    bool found;
    const char* out;
  } cases[] = {
      {"xabyab", "ab", "[@@]", true, "x[@]y[@]"},
      {"no match here", "q", "X", false, "no match here"},
      {"abcab!", "ab", "-", true, "-c-!"},  // the byte after the last match stays
      {"k=12;k=7", "k=[0-9]+", "<@2>", true, "<12>;<7>"},
      {"ab", "(a)(b)", "@2@1@12@0@9", true, "baa2"},  // @12 is token 1 then '2'
      {"ab", "ab", "x@", true, "x"},                  // '@' at the end gives nothing
      {"ab", "ab", "@Ux@tag", true, "x"},   // modifiers and a label without a token: nothing
      {"abc", "x*", "-", true, "-a-b-c-"},  // empty matches: one step on each time
      {"", ".*", "T", true, "T"},
      {"abc", ".*", "<@1>", true, "<abc>"},
      {"abc", "^", "X", true, "Xbc"},  // '^' alone reports the first byte as its match
      {"aaa", "a*", "X", true, "XX"},  // and the empty match at the end
      {"hello world hello", "h.*o", "[@1|@2|@3]", true, "[h|ell|o] world [h|ell|o]"},
      {"ab", "", "X", false, ""},  // an empty pattern does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " -> " + c.tmpl + " on '" + c.input + "'");
    Outcome r = Replace(c.input, c.pattern, c.tmpl);
    EXPECT_EQ(r.found, c.found);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(SearchAndReplace, Modifiers) {
  struct Case {
    const char* tmpl;
    const char* token;
    const char* out;
  } cases[] = {
      {"@I@1", "007", "008"},
      {"@I@1", "99", "00"},
      {"@I@1", "-5", "-04"},
      {"@I@1", "x1", "x1"},
      {"@i@1", "+5", "06"},
      {"@D@1", "0", "-1"},
      {"@B@1", "60", "20"},
      {"@B@I@1", "05", "12"},    // I before B, whatever the order written
      {"@I@D@1", "-5", "-005"},  // each step keeps the width of the text it changes
      {"@I@1", "$1F", "$1F"},    // decimal only
      {"@I@1", "99999999999", "99999999999"},
      {"@U@1", "abc\xe4", "ABC\xe4"},
      {"@Uabc@1", "xy", "abcXY"},
      {"@L@1", "AbC", "abc"},
      {"@Z@1", "a-b c.1", "a_b_c_1"},
      {"@V@1", "my file?.txt", "my_file_.txt"},
      {"@Y@1", "\xc4pfel", "Aepfel"},
      {"@y@u@1", "\xc4pfel", "AEPFEL"},  // expanded before upper-casing
      {"@Z@Y@1",
       "\xe4"
       "b",
       "_b"},  // reduced before expanding
      {"@@@U@1", "a", "@A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tmpl) + " on '" + c.token + "'");
    EXPECT_EQ(Replace(c.token, ".*", c.tmpl).out, c.out);
  }
}

TEST(SearchAndReplace, Condition) {
  struct Case {
    const char* input;
    bool ic;
    int32_t token, mode;
    const char* text;
    const char* out;
  } cases[] = {
      {"a=x;a=y", false, 2, 0, "x", "X;a=y"},  // replaced only where token 2 is 'x'
      {"a=x;a=y", false, 2, 1, "x", "a=x;X"},
      {"a=xy;a=z", false, 2, 2, "y", "X;a=z"},
      {"a=xy;a=z", false, 2, 3, "y", "a=xy;X"},
      {"a=X;a=y", true, 2, 0, "x", "X;a=y"},  // folded on both sides
      {"a=x;a=y", true, 2, 0, "X", "X;a=y"},
      {"a=x;a=y", false, 2, 2, "", "a=x;a=y"},  // an empty text is never contained
      {"a=x;a=y", false, 2, 3, "", "X;X"},
      {"a=x;a=y", false, 2, 7, "x", "X;X"},  // an unknown mode always replaces
      {"a=x;a=y", false, 0, 0, "x", "X;X"},
      {"a=x;a=y", false, 5, 0, "", "X;X"},  // a token beyond the pattern has empty text
      {"a=x;a=y", false, 1, 0, "a=", "X;X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " mode " + std::to_string(c.mode) + " '" + c.text + "'");
    // Token 2 is the value after "a=".
    Outcome r = Replace(c.input, "(a=)[xyzXYZ]+", "X", c.ic, c.token, c.mode, c.text);
    EXPECT_EQ(r.out, c.out);
    EXPECT_TRUE(r.found);
  }
}

std::vector<std::pair<std::string, std::string>> g_calls;
void RecordAndWrap(const std::string& label, std::string& text) {
  g_calls.emplace_back(label, text);
  text = "<" + text + ">";
}

TEST(SearchAndReplace, TokenProcGetsLabelAndText) {
  g_calls.clear();
  Outcome r = Replace("k=12;k=7", "k=[0-9]+", "@tag@2@3@other@1", false, 0, 0, {}, RecordAndWrap);
  EXPECT_EQ(r.out, "<12><k=>;<7><k=>");
  // The label of '@other' is passed with token 1; tokens without a label are not passed.
  ASSERT_EQ(g_calls.size(), 8u);  // four by each of the two forms Replace runs
  EXPECT_EQ(g_calls[0], std::make_pair(std::string("tag"), std::string("12")));
  EXPECT_EQ(g_calls[1], std::make_pair(std::string("other"), std::string("k=")));
  // Without a procedure the labels are dropped.
  EXPECT_EQ(Replace("k=1", "k=[0-9]+", "@tag@2").out, "1");
}

TEST(SearchAndReplace, StringFormGivesWhatTheStreamFormWrites) {
  struct Case {
    std::string input;
    const char* pattern;
    const char* tmpl;
    bool ignore_case;
  } cases[] = {
      {"xabyab", "ab", "[@@]", false},
      {"no match here", "q", "X", false},
      {"ab", "", "X", false},  // an empty pattern: the subject as it is
      {"on 2026-12-24 and 2027-01-02", "[0-9]+\\-[0-9]+\\-[0-9]+", "@5.@3.@1", false},
      {std::string("Ab\0aB", 5), "ab", "<@U@1>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " -> " + c.tmpl);
    Outcome r = Replace(c.input, c.pattern, c.tmpl, c.ignore_case);
    EXPECT_EQ(SearchAndReplace(c.input, c.pattern, c.tmpl, c.ignore_case),
              r.found ? r.out : c.input);
  }
  EXPECT_EQ(SearchAndReplace("on 2026-12-24.", "[0-9]+\\-[0-9]+\\-[0-9]+", "@5.@3.@1"),
            "on 24.12.2026.");
  EXPECT_THROW(SearchAndReplace("abc", "a)", "X"), Stringl::EVEKStringlError);
}

TEST(SearchAndReplace, BadPatternRaisesBeforeWriting) {
  TMemoryStream in, out;
  Fill(in, "abc");
  Fill(out, "kept");
  EXPECT_THROW(SearchAndReplace(in, out, "a)", "X", false, 0, 0, "", {}),
               Stringl::EVEKStringlError);
  EXPECT_EQ(Content(out), "kept");
}

TEST(SearchAndReplace, OneStreamForInputAndOutput) {
  TMemoryStream s;
  Fill(s, "xabyab");
  EXPECT_TRUE(SearchAndReplace(s, s, "ab", "<@1>", false, 0, 0, "", {}));
  EXPECT_EQ(Content(s), "x<ab>y<ab>");
}

TEST(SearchAndReplace, LinearInTheInputIgnoringCase) {
  std::string input;
  for (int i = 0; i < 200000; ++i) input += "xA12b-";
  auto t0 = std::chrono::steady_clock::now();
  Outcome r = Replace(input, "a[0-9]*b", "@U@1@2@3", true);
  EXPECT_LT(std::chrono::steady_clock::now() - t0,
            std::chrono::seconds(2) * vek::testing::kSlowdown);
  EXPECT_TRUE(r.found);
  std::string want;
  for (int i = 0; i < 200000; ++i) want += "xA12b-";
  EXPECT_EQ(r.out, want);
}

}  // namespace
}  // namespace Streams
