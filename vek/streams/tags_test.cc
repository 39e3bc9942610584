/*
 * Checks tag reading and attribute scanning with tables of worked cases, a random comparison and
 * one very large tag. The same bytes go through memory streams, plain streams, files and text
 * files, and besides the returned values the tests check what is left unread, since a caller takes
 * tag after tag from one source. The random test uses PlainReadNextTag, a byte-at-a-time version,
 * as its reference and keeps all its streams in step over several successive tags.
 */
#include "vek/streams/tags.h"

#include <gtest/gtest.h>

#include <random>

#include "vek/platform/filestream.h"
#include "vek/platform/strutil.h"
#include "vek/stringl/basic.h"
#include "vek/testing/streams.h"
#include "vek/testing/tempdir.h"

namespace Streams {
namespace {

using vek::platform::TFileStream;
using vek::platform::TStringStream;
using vek::testing::PlainStream;
using vek::testing::Rest;
using vek::testing::TempDir;

// The rest field holds the bytes that must still be unread after the call, so a case fixes where
// the source is left as well as what is returned.
struct TagCase {
  std::string bytes;
  std::vector<std::string> list;
  int32_t result;
  std::string attributes, contents, rest;
};

// In "<Ab" the tag text is "Ab"; dropping its last byte and folding gives "a", index 0. In "<a b"
// the name ends at the space, and the dropped byte is the whole attribute text, so that comes back
// empty. "nothing here" has no tag at all: the name is empty, equals no entry and gives the last
// index, 1.
const TagCase kTagCases[] = {
    {"<Item id=7>text</ITEM> rest", {"x", "item"}, 1, "id=7", "text", " rest"},
    {"junk<br/>after", {"br", "x"}, 0, "", "", "after"},
    {"<br clear=all />x", {"br", "x"}, 0, "clear=all", "", "x"},
    {"</b>x</b>", {"a", "/b", "c"}, 1, "", "", "x</b>"},
    {"<a>x<a>y</a>z</a>", {"a", "b"}, 0, "", "x<a>y", "z</a>"},
    {"<B   x = \"1\"  >v</b>", {"b", "z"}, 0, "x = \"1\"", "v", ""},
    {"<p>no end", {"p", "q"}, 0, "", "no end", ""},
    {"<q>", {"x", "y", "z"}, 2, "", "", ""},   // no entry: the last index
    {"<other>c</other>", {}, 0, "", "c", ""},  // empty list: 0
    {"<Ab", {"a", "x"}, 0, "", "", ""},        // cut off: its last byte is dropped
    {"<a b", {"a", "x"}, 0, "", "", ""},
    {"<>x</>", {"", "x"}, 0, "", "", "x</>"},  // an empty name reads no contents
    {"< lead>x", {"", "x"}, 0, "lead", "", "x"},
    {"nothing here", {"a", "b"}, 1, "", "", ""},
    {"<a\tb=1>c</a\tb=1>", {"a\tb=1", "x"}, 0, "", "c", ""},
};

TEST(ReadNextTag, InStreamsOfEveryKind) {
  TempDir dir;
  for (const TagCase& c : kTagCases) {
    TStringStream mem(c.bytes);
    PlainStream plain(c.bytes);
    TFileStream file(dir.Write("t.xml", c.bytes), vek::platform::fmOpenRead);
    for (TStream* s : std::initializer_list<TStream*>{&mem, &plain, &file}) {
      // The old values must be gone afterwards, even for a tag without attributes or contents.
      std::string attributes = "old", contents = "old";
      EXPECT_EQ(ReadNextTagInStream(*s, c.list, attributes, contents), c.result) << c.bytes;
      EXPECT_EQ(attributes, c.attributes) << c.bytes;
      EXPECT_EQ(contents, c.contents) << c.bytes;
      EXPECT_EQ(Rest(*s), c.rest) << c.bytes;
    }
  }
}

TEST(ReadNextTag, InTextFiles) {
  TempDir dir;
  for (const TagCase& c : kTagCases) {
    vek::platform::TextFile f;
    vek::platform::AssignFile(f, dir.Write("t.xml", c.bytes));
    vek::platform::Reset(f);
    std::string attributes, contents;
    EXPECT_EQ(ReadNextTagInTextFile(f, c.list, attributes, contents), c.result) << c.bytes;
    EXPECT_EQ(attributes, c.attributes) << c.bytes;
    EXPECT_EQ(contents, c.contents) << c.bytes;
    std::string rest;
    while (!vek::platform::Eof(f)) {
      char ch;
      vek::platform::Read(f, ch);
      rest += ch;
    }
    EXPECT_EQ(rest, c.rest) << c.bytes;
    vek::platform::CloseFile(f);
  }
  vek::platform::TextFile closed;
  std::string a, b;
  // This file was never assigned or opened, so the first character read raises the error, which
  // must reach the caller instead of turning into an empty tag.
  EXPECT_THROW(ReadNextTagInTextFile(closed, {"a"}, a, b), vek::platform::EInOutError);
}

TEST(ScanStreamForXMLTag, FindsTheWantedTag) {
  // A result of -1 means the name never turned up, -2 that the closing tag did not. "<item"
  // searched for "ite" gives -2: the cut-off tag matches once its last byte is dropped, and then
  // no bytes are left for contents. In "<t>a</tt></t>" the second t breaks the partial match of
  // "</t>", so "</tt>" stays in the contents.
  struct Case {
    std::string bytes, name;
    int32_t result;
    std::string attributes, contents, rest;
  } cases[] = {
      {"<list n=2><Item>v</Item></list>", "item", 0, "", "v", "</list>"},
      {"<item>abc", "item", -2, "", "abc", ""},
      {"<item>abc", "none", -1, "", "", ""},
      {"<a><ITEM k=\"1\" /><item>x</item>", "Item", 0, "k=\"1\"", "", "<item>x</item>"},
      {"<b>in <c>x</c> </b>", "c", 0, "", "x", " </b>"},  // found inside another's contents
      {"<><t>1</T>", "t", 0, "", "1", ""},
      {"<t>a</tt></t>", "t", 0, "", "a</tt>", ""},
      {"<t>a</t", "t", -2, "", "a</t", ""},
      {"<item", "ite", -2, "", "", ""},  // a cut-off tag loses its last byte
  };
  TempDir dir;
  for (const Case& c : cases) {
    TStringStream mem(c.bytes);
    PlainStream plain(c.bytes);
    TFileStream file(dir.Write("t.xml", c.bytes), vek::platform::fmOpenRead);
    for (TStream* s : std::initializer_list<TStream*>{&mem, &plain, &file}) {
      std::string attributes = "old", contents = "old";
      EXPECT_EQ(ScanStreamForXMLTag(*s, c.name, attributes, contents), c.result) << c.bytes;
      EXPECT_EQ(attributes, c.attributes) << c.bytes;
      EXPECT_EQ(contents, c.contents) << c.bytes;
      EXPECT_EQ(Rest(*s), c.rest) << c.bytes;
    }
  }
}

TEST(ScanForXMLAttrib, PairsQuotesAndMalformedTexts) {
  // An empty result has several causes that look alike: an absent name, a value that is itself
  // empty as in "a=", or a scan that stopped at a malformed pair before reaching the name. In
  // "a=\"q\"b=3" the closing quote ends the pair, so b starts a new name without a space between
  // them.
  struct Case {
    std::string text, name, value;
  } cases[] = {
      {"a=1 B=\"x y\"", "b", "x y"},
      {"a=1 b=2", "b", "2"},
      {"a=1 b=2", "c", ""},
      {"x\"y=1", "y", ""},     // a quote inside a name ends the scan
      {"a==1 b=2", "b", ""},   // "==" ends it
      {"a=1=2 b=2", "b", ""},  // "=" inside a plain value ends it
      {"  Key = \"v=w\"  k2=z", "K2", "z"},
      {"a=\"q\"b=3", "b", "3"},
      {"a=x\"b=4", "b", "4"},  // the quote ends the plain value and is dropped
      {"a=", "a", ""},
      {"a=\"open", "a", "open"},  // the text ends inside the quotes
      {"a b=1", "a b", "1"},
      {"name", "name", ""},
      {"", "", ""},
      {"v='1 2'", "v", "'1"},  // single quotes mean nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScanForXMLAttrib(c.text, c.name), c.value) << c.text << " / " << c.name;
}

// ----- ReadNextTagInStream written out byte by byte, as the oracle for the bulk reader. -----

int32_t PlainReadNextTag(TStream& s, const std::vector<std::string>& list, std::string& attrs,
                         std::string& contents) {
  attrs.clear();
  contents.clear();
  char c = 0;
  // When the stream ends without a "<", the next loop reads nothing either, and the tag text and
  // name stay empty.
  while (s.Read(&c, 1) == 1 && c != '<') {
  }
  std::string text;
  while (s.Read(&c, 1) == 1) {
    text += c;
    if (c == '>') break;
  }
  std::string name;
  bool self_closing = text.size() >= 2 && text.substr(text.size() - 2) == "/>";
  size_t cut = self_closing ? 2 : 1;
  size_t space = text.find(' ');
  if (space != std::string::npos) {
    name = text.substr(0, space);
    // The guard keeps the unsigned length from wrapping. For the cut-off text "a ", size 2 less
    // cut 1 is 1, not above the space's offset 1, so the attributes stay empty.
    if (text.size() >= cut && text.size() - cut > space)
      attrs = Stringl::StripLTBlanks(text.substr(space + 1, text.size() - cut - space - 1));
  } else {
    name = text.substr(0, text.size() >= cut ? text.size() - cut : 0);
  }
  name = vek::platform::LowerCase(name);
  int32_t result = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    // Set before the comparison, so a list without a match leaves the last index, and an empty
    // list leaves 0.
    result = static_cast<int32_t>(i);
    if (list[i] == name) break;
  }
  if (!self_closing && !name.empty() && name[0] != '/') {
    std::string closing = "</" + name + ">";
    while (s.Read(&c, 1) == 1) {
      contents += c;
      // The closing tag can only be completed by a ">", so other bytes need no search. As each ">"
      // is checked on arrival, a hit is the tag just completed at the end of the contents, and
      // cutting at its start removes exactly that tag.
      if (c != '>') continue;
      size_t at = vek::platform::LowerCase(contents).find(closing);
      if (at != std::string::npos) {
        contents.resize(at);
        break;
      }
    }
  }
  return result;
}

TEST(ReadNextTag, BulkReaderAgreesWithTheByteAtATimeAlgorithm) {
  std::mt19937 rng(99);
  const std::vector<std::string> pieces = {"<",  ">", "/",    "a",   "B",     " ",    "=",
                                           "\"", "x", "</a>", "<a>", "</B >", "<b/>", "\n"};
  // The empty entry comes last, so an empty name and an unknown name both give 3.
  const std::vector<std::string> list = {"a", "b", "/a", ""};
  TempDir dir;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
    PlainStream oracle(text);
    TStringStream mem(text);
    TFileStream file(dir.Write("r.xml", text), vek::platform::fmOpenRead);
    // Each call starts where the previous one stopped, so a misplaced position would also upset
    // later tags. Once the text is used up, the remaining calls must keep giving index 3 and empty
    // strings.
    for (int tag = 0; tag < 8; ++tag) {
      std::string ea, ec;
      int32_t expect = PlainReadNextTag(oracle, list, ea, ec);
      for (TStream* s : std::initializer_list<TStream*>{&mem, &file}) {
        std::string ga, gc;
        ASSERT_EQ(ReadNextTagInStream(*s, list, ga, gc), expect) << text;
        ASSERT_EQ(ga, ea) << text;
        ASSERT_EQ(gc, ec) << text;
        ASSERT_EQ(s->GetPosition(), oracle.GetPosition()) << text;
      }
    }
  }
}

TEST(ReadNextTag, TagsAndContentsLongerThanTheFileBuffer) {
  TempDir dir;
  // A body made of ">" alone never starts a closing tag, so all 300000 bytes must come back as
  // contents, ended by "</BIG>" matching "big" without regard to case.
  std::string attrs(200000, 'k'), body(300000, '>');
  std::string text = "<big " + attrs + ">" + body + "</BIG>tail";
  TFileStream file(dir.Write("big.xml", text), vek::platform::fmOpenRead);
  std::string a, c;
  EXPECT_EQ(ReadNextTagInStream(file, {"big"}, a, c), 0);
  EXPECT_EQ(a, attrs);
  EXPECT_EQ(c, body);
  EXPECT_EQ(Rest(file), "tail");
}

}  // namespace
}  // namespace Streams
