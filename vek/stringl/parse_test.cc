/*
 * Checks the readers with tables of texts and expected results, including the position each call
 * leaves behind. Small helpers run a reader and gather its outputs into one value, so that a case
 * can be compared field by field. The tag reader is also compared with PlainTag, a slower second
 * implementation, on random texts, each read continuing from where the last one stopped.
 */
#include "vek/stringl/parse.h"

#include <gtest/gtest.h>

#include <random>

#include "vek/platform/strutil.h"
#include "vek/stringl/basic.h"

namespace Stringl {
namespace {

struct Line {
  std::string text;
  bool end;
  int32_t pos;
};

// Stops after the read that reports the end of the text. `max_lines` bounds the loop, so a reader
// that failed to report the end would give a wrong list instead of hanging the test.
std::vector<Line> ReadAll(const std::string& text, int32_t mode, int max_lines = 4) {
  std::vector<Line> lines;
  int32_t pos = 1;
  for (int i = 0; i < max_lines; ++i) {
    bool end = false;
    std::string l = ReadLnString(text, pos, end, mode);
    lines.push_back({l, end, pos});
    if (end) break;
  }
  return lines;
}

TEST(ReadLnString, LineEndModes) {
  const std::string crlf = "ab\r\ncd";
  auto m4 = ReadAll(crlf, 4);
  ASSERT_EQ(m4.size(), 2u);
  EXPECT_EQ(m4[0].text, "ab");
  EXPECT_FALSE(m4[0].end);
  EXPECT_EQ(m4[0].pos, 5);
  EXPECT_EQ(m4[1].text, "cd");
  EXPECT_TRUE(m4[1].end);
  // The position is now 7, one past the six bytes; a further read gives an empty line and reports
  // the end again.
  int32_t pos = m4[1].pos;
  bool end = false;
  EXPECT_EQ(ReadLnString(crlf, pos, end, 4), "");
  EXPECT_TRUE(end);

  // The same bytes split differently by mode. In mode 2 the CR and the LF of "ab\r\ncd" each end a
  // line, hence the empty one between; in mode 1 the LF is left for the second read, which drops
  // it as a control byte. In mode 3 the second CR of "a\n\rb\rc" follows 'b', not an LF, so "bc"
  // stays together.
  struct Case {
    std::string text;
    int32_t mode;
    std::vector<std::string> lines;
  } cases[] = {
      {"ab\r\ncd", 2, {"ab", "", "cd"}},
      {"ab\r\ncd", 0, {"ab", "cd"}},
      {"ab\r\ncd", 1, {"ab", "cd"}},
      {"a\tb\n", 0, {"ab", ""}},
      {"a\n\rb\rc", 3, {"a", "bc"}},
      {"a\rb\r\nc", 4, {"ab", "c"}},
      {"x\ny\r", 7, {"xy"}},
      {"", 0, {""}},
      {"\n", 4, {""}},  // a LF at the start of a call has no CR before it
  };
  // Ten reads are more than the cases need, so each list ends because the reader reported the end.
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const Line& l : ReadAll(c.text, c.mode, 10)) got.push_back(l.text);
    EXPECT_EQ(got, c.lines) << c.text << " mode " << c.mode;
  }
  // A position below 1 is taken as 1, on an empty text too.
  const struct {
    const char* text;
    int32_t pos, pos_after;
    const char* line;
    bool end;
  } below[] = {{"q\n", -3, 3, "q", false}, {"", 0, 1, "", true}, {"", -7, 1, "", true}};
  for (const auto& b : below) {
    pos = b.pos;
    EXPECT_EQ(ReadLnString(b.text, pos, end, 0), b.line) << b.pos;
    EXPECT_EQ(pos, b.pos_after) << b.pos;
    EXPECT_EQ(end, b.end) << b.pos;
  }
  pos = 50;  // beyond the end: nothing read, the position stays
  EXPECT_EQ(ReadLnString("ab", pos, end, 0), "");
  EXPECT_TRUE(end);
  EXPECT_EQ(pos, 50);
}

struct Tag {
  int32_t index;
  std::string attributes, contents;
  int32_t pos;
};

Tag ReadTag(const std::string& text, const std::vector<std::string>& list, int32_t pos = 1) {
  Tag t;
  // The outputs start out filled, so a case that expects them empty also proves that the reader
  // clears them.
  t.attributes = t.contents = "junk";
  t.index = ReadNextTagInString(text, pos, list, t.attributes, t.contents);
  t.pos = pos;
  return t;
}

TEST(ReadNextTagInString, NamesAttributesAndContents) {
  // In the first case the opening tag takes 11 bytes, the contents 4 and the closing tag 7, so the
  // position after them is 23. A closing tag with a space before its '>' does not count as one and
  // stays in the contents.
  struct Case {
    std::string text;
    std::vector<std::string> list;
    int32_t index;
    std::string attributes, contents;
    int32_t pos;
  } cases[] = {
      {"<Item id=7>text</ITEM> rest", {"x", "item"}, 1, "id=7", "text", 23},
      {"<b>x</b>", {"b"}, 0, "", "x", 9},
      {"<br/>", {"a", "br", "c"}, 1, "", "", 6},
      {"<br clear=all />", {"br"}, 0, "clear=all", "", 17},
      {"</b>x", {"a", "/b"}, 1, "", "", 5},
      {"<a>x<a>y</a>z</a>", {"a"}, 0, "", "x<a>y", 13},
      {"<q>never closed", {"q"}, 0, "", "never closed", 16},
      {"<Q a>x</q >y</Q>", {"q"}, 0, "a", "x</q >y", 17},
      {"<zz>", {"a", "b"}, 1, "", "", 5},  // no match: the last index
      {"<zz>", {}, 0, "", "", 5},
      {"no tag", {"a"}, 0, "", "", 7},
      {"<>rest", {"", "x"}, 0, "", "", 3},
      {"<a  b  c >", {}, 0, "b  c", "", 11},
      {"<ab", {"a"}, 0, "", "", 4},  // unterminated: the name loses its last byte
  };
  for (const Case& c : cases) {
    Tag t = ReadTag(c.text, c.list);
    EXPECT_EQ(t.index, c.index) << c.text;
    EXPECT_EQ(t.attributes, c.attributes) << c.text;
    EXPECT_EQ(t.contents, c.contents) << c.text;
    EXPECT_EQ(t.pos, c.pos) << c.text;
  }
  // Tags of any length are read whole.
  std::string long_tag = "<" + std::string(300, 'n') + " k=" + std::string(500, 'v') + ">in</" +
                         std::string(300, 'N') + ">";
  Tag t = ReadTag(long_tag, {std::string(300, 'n')});
  EXPECT_EQ(t.index, 0);
  EXPECT_EQ(t.attributes, "k=" + std::string(500, 'v'));
  EXPECT_EQ(t.contents, "in");
  // The closing tag is the last thing in the text, so the position ends one past its size.
  EXPECT_EQ(t.pos, static_cast<int32_t>(long_tag.size()) + 1);
}

// The plain algorithm, byte by byte, searching the whole lower-cased contents after each '>'.
Tag PlainTag(const std::string& text, const std::vector<std::string>& list, int32_t pos) {
  Tag t;
  auto more = [&] { return pos >= 1 && static_cast<size_t>(pos) <= text.size(); };
  // The position moves on before the byte is compared, so the loop leaves it just after the '<',
  // or past the end when there is none.
  while (more() && text[pos++ - 1] != '<') {
  }
  std::string tag;
  while (more()) {
    tag += text[pos++ - 1];
    if (tag.back() == '>') break;
  }
  bool self = tag.find("/>") != std::string::npos;
  size_t sp = tag.find(' '), cut = self ? 2 : 1;
  std::string name;
  if (sp != std::string::npos) {
    name = tag.substr(0, sp);
    // The size is tested before the subtraction, which would wrap for an empty tag.
    if (tag.size() >= cut && tag.size() - cut > sp + 1) {
      t.attributes = StripLTBlanks(tag.substr(sp + 1, tag.size() - cut - sp - 1));
    }
  } else if (tag.size() >= cut) {
    name = tag.substr(0, tag.size() - cut);
  }
  name = vek::platform::LowerCase(name);
  t.index = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    t.index = static_cast<int32_t>(k);
    if (list[k] == name) break;
  }
  if (!self && !name.empty() && name[0] != '/') {
    std::string closing = "</" + name + ">";
    while (more()) {
      t.contents += text[pos++ - 1];
      if (t.contents.back() != '>') continue;
      // The search covers all the contents, yet can only succeed at their end: an earlier closing
      // tag would have stopped the loop at its own '>'. That is why comparing the tail alone gives
      // the same result.
      size_t at = vek::platform::LowerCase(t.contents).find(closing);
      if (at != std::string::npos) {
        t.contents.resize(at);
        break;
      }
    }
  }
  t.pos = pos;
  return t;
}

TEST(ReadNextTagInString, AgreesWithThePlainAlgorithm) {
  // So few characters, most of them with a meaning in a tag, make opening, closing and
  // self-closing tags frequent in texts of at most 29 bytes.
  const std::string alphabet = "<>/ abAB=x";
  const std::vector<std::string> list = {"a", "b", "/a", "ab"};
  // A fixed seed repeats the same texts in every run.
  std::mt19937 rng(9);
  for (int n = 0; n < 20000; ++n) {
    std::string s(rng() % 30, ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    int32_t pos = 1;
    while (static_cast<size_t>(pos) <= s.size()) {
      Tag want = PlainTag(s, list, pos);
      Tag got = ReadTag(s, list, pos);
      ASSERT_EQ(got.index, want.index) << s << " @" << pos;
      ASSERT_EQ(got.attributes, want.attributes) << s << " @" << pos;
      ASSERT_EQ(got.contents, want.contents) << s << " @" << pos;
      ASSERT_EQ(got.pos, want.pos) << s << " @" << pos;
      // A read that starts inside the text consumes at least one byte, so the loop ends.
      pos = got.pos;
    }
  }
}

// Feeds `chars` one at a time; returns the names completed and leaves the final state.
std::vector<std::string> Feed(const std::string& chars, char quote, std::string& name,
                              TQuotedStrState& state) {
  std::vector<std::string> done;
  name.clear();
  state = vsStart;
  for (char c : chars) {
    if (ParseQuotedName(c, quote, name, state)) {
      done.push_back(name);
      // The parser leaves a completed name in place; without this the next name would be appended
      // to it.
      name.clear();
    }
  }
  return done;
}

TEST(ParseQuotedName, StateMachine) {
  // `pending` is what is left in the name after the last character: "def" has no blank behind it,
  // so it is not among the completed names.
  struct Case {
    std::string chars;
    std::vector<std::string> names;
    std::string pending;
    TQuotedStrState state;
  } cases[] = {
      {"abc def", {"abc"}, "def", vsNormal},
      {"\"a b\"", {"a b"}, "", vsStart},
      {"\"\"x", {}, "\"x", vsNormal},
      {"  one  \"two three\" four ", {"one", "two three", "four"}, "", vsStart},
      {"ab\"c d\"e", {"abc d"}, "e", vsNormal},  // a quote inside a name opens a quoted part
      {"\"\t", {""}, "", vsStart},               // a control byte right after the quote
      {"\" x\"", {" x"}, "", vsStart},
      {"\"", {}, "", vs1stQuote},
  };
  for (const Case& c : cases) {
    std::string name;
    TQuotedStrState state;
    EXPECT_EQ(Feed(c.chars, '"', name, state), c.names) << c.chars;
    EXPECT_EQ(name, c.pending) << c.chars;
    EXPECT_EQ(state, c.state) << c.chars;
  }
  std::string name = "kept";
  TQuotedStrState state = vsEnd;
  EXPECT_FALSE(ParseQuotedName('x', '"', name, state));
  EXPECT_EQ(state, vsStart);
  EXPECT_EQ(name, "kept");
  // The enumeration has uint8_t as its underlying type, so 200 is a valid value of it that names
  // no state.
  state = static_cast<TQuotedStrState>(200);
  EXPECT_FALSE(ParseQuotedName('x', '"', name, state));
  EXPECT_EQ(state, vsStart);
}

// With equal entries the first one counts, and an empty string is an entry like the others.
TEST(StringIx, FirstEqualEntryFromOne) {
  EXPECT_EQ(StringIx("b", {"a", "b", "b"}), 2);
  EXPECT_EQ(StringIx("B", {"a", "b"}), 0);
  EXPECT_EQ(StringIx("a", {}), 0);
  EXPECT_EQ(StringIx("", {"x", ""}), 2);
}

}  // namespace
}  // namespace Stringl
