/*
 * Checks the element scanner and its byte sources with fixed cases, and with random texts whose
 * results must equal those of a plain reference scanner that walks the string byte by byte. The
 * reference shares only the tag lookup and the blank trimming with the real scanner, so the
 * comparison is about where texts are cut. A stream that gives out tiny pieces puts block borders
 * inside tags and contents. Other tests check where a source leaves its stream or file, since
 * callers go on reading there.
 */
#include "vek/dstruct/xmlscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "vek/dstruct/xmltext.h"
#include "vek/platform/strutil.h"
#include "vek/platform/textfile.h"
#include "vek/testing/tempdir.h"

namespace {

using Dstruct::ScanXMLElement;
using Dstruct::XMLMemorySource;
using Dstruct::XMLStreamSource;
using Dstruct::XMLTagIndex;

// The indexes expected below are positions in this table: 2 is a cell, 3 the closing tag that ends
// a block, and 4 the placeholder for any other name. Reordering it changes what the tests mean.
constexpr std::array<std::string_view, 5> kTags = {"numcols", "numrows", "cell", "/strarray",
                                                   "dummy"};

struct Element {
  int32_t index;
  std::string attributes;
  std::string content;
  bool operator==(const Element&) const = default;
};

// gtest prints elements with this when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Element& e) {
  return os << '{' << e.index << ", \"" << e.attributes << "\", \"" << e.content << "\"}";
}

// The scanner written out byte by byte, as the oracle for the block-wise one.
class PlainScanner {
 public:
  explicit PlainScanner(std::string s) : s_(std::move(s)) {}
  bool AtEnd() const { return i_ >= s_.size(); }
  // Has to consume exactly the bytes ScanXMLElement would, not just return the same texts, or all
  // later elements would differ too.
  Element Next() {
    Element e{4, "", ""};
    while (i_ < s_.size() && s_[i_++] != '<') {
    }
    // Tells a text that ran out without a '<' from one whose last byte is the '<'; the latter goes
    // on with an empty tag. The empty() test keeps i_ - 1 from going below zero.
    if (i_ >= s_.size() && (s_.empty() || s_[i_ - 1] != '<')) return e;
    std::string tag;
    while (i_ < s_.size()) {
      tag += s_[i_++];
      if (tag.back() == '>') break;
    }
    size_t space = tag.find(' ');
    if (tag.find("/>") != std::string::npos) {
      if (space == std::string::npos) return e;
      // The tag ends in "/>", so two bytes come off the end: "cell />" has 7 bytes and its space
      // at 4, which leaves 7 - 2 - 5 = 0 bytes of attributes.
      e.attributes = Dstruct::TrimBlanks(tag.substr(space + 1, tag.size() - 2 - (space + 1)));
      e.index = XMLTagIndex(tag.substr(0, space), kTags);
      return e;
    }
    std::string name;
    std::string body = tag;
    if (!body.empty() && body.back() == '>') body.pop_back();
    if (space != std::string::npos) {
      name = tag.substr(0, space);
      e.attributes = Dstruct::TrimBlanks(body.substr(std::min(space + 1, body.size())));
    } else {
      name = body;
    }
    e.index = XMLTagIndex(name, kTags);
    // Returning before the content is read leaves the bytes behind a closing tag for the next
    // call.
    if (!name.empty() && name[0] == '/') return e;
    std::string rest;
    while (i_ < s_.size()) {
      rest += s_[i_++];
      if (rest.back() == '>') break;
    }
    size_t close = rest.find("</");
    if (close != std::string::npos) {
      e.content = rest.substr(0, close);
    } else if (!rest.empty()) {
      // Drops the '>' that ended the loop or, when the text ran out first, whatever byte came
      // last.
      e.content = rest.substr(0, rest.size() - 1);
    }
    return e;
  }
  size_t consumed() const { return i_; }

 private:
  std::string s_;
  size_t i_ = 0;
};

// A stream that hands out at most `step` bytes per read or per window, to cut every text at
// block borders; with `windowed` false it has no read window.
class TrickleStream : public vek::platform::TStringStream {
 public:
  TrickleStream(std::string s, int32_t step, bool windowed)
      : TStringStream(std::move(s)), step_(step), windowed_(windowed) {}
  int32_t Read(void* buffer, int32_t count) override {
    return TStringStream::Read(buffer, std::min(count, step_));
  }
  const uint8_t* ReadWindow(int64_t& count) override {
    // A null window sends XMLStreamSource to Read, and later to Seek for giving back unread bytes.
    if (!windowed_) return nullptr;
    const uint8_t* w = TStringStream::ReadWindow(count);
    // Only the reported length shrinks. The source skips the stream by what it consumed, so the
    // next window starts right behind this piece.
    count = std::min<int64_t>(count, step_);
    return w;
  }

 private:
  int32_t step_;
  bool windowed_;
};

template <class Source>
std::vector<Element> ScanAll(Source& src) {
  // AtEnd is asked before each scan, so trailing bytes without a tag still give one placeholder
  // element. ScanAllPlain loops the same way, which keeps the two lists comparable.
  std::vector<Element> out;
  std::string attributes, content;
  while (!src.AtEnd()) {
    int32_t index = ScanXMLElement(src, kTags, attributes, content);
    out.push_back({index, attributes, content});
  }
  return out;
}

std::vector<Element> ScanAllPlain(const std::string& s) {
  PlainScanner plain(s);
  std::vector<Element> out;
  while (!plain.AtEnd()) out.push_back(plain.Next());
  return out;
}

TEST(XMLTagIndex, FoldsCaseAndAnswersThePlaceholderForUnknownNames) {
  EXPECT_EQ(XMLTagIndex("numcols", kTags), 0);
  EXPECT_EQ(XMLTagIndex("CeLL", kTags), 2);
  EXPECT_EQ(XMLTagIndex("/STRARRAY", kTags), 3);
  EXPECT_EQ(XMLTagIndex("cells", kTags), 4);
  EXPECT_EQ(XMLTagIndex("", kTags), 4);
  // The name equals the last entry, but that entry is not compared; 4 is the fallback answer.
  EXPECT_EQ(XMLTagIndex("dummy", kTags), 4);
}

TEST(ScanXMLElement, ReadsTheElementsOfABlock) {
  const std::string text =
      "<numcols>12</numcols>\r\n"
      "<cell ix=\"3\" iy=\"4\">  two words </cell>\r\n"
      "<CELL  ix=\"0\"   >x</CELL><assoc ix=\"1\" key=\"k\" value=\"v\" />"
      "<numrows/>"
      "<cell>a>b</cell>"
      "</strarray>tail";
  XMLMemorySource src(text);
  const std::vector<Element> want = {
      {0, "", "12"},
      {2, "ix=\"3\" iy=\"4\"", "  two words "},
      {2, "ix=\"0\"", "x"},
      {4, "ix=\"1\" key=\"k\" value=\"v\"", ""},  // without content; the name is unknown here
      {4, "", ""},                                // "/>" without a space names nothing
      {2, "", "a"},                               // the content ends at the first '>'
      {4, "", ""},                                // "b" is skipped, "</cell>" is unknown
      {3, "", ""},
  };
  std::string attributes, content;
  for (const Element& w : want) {
    int32_t index = ScanXMLElement(src, kTags, attributes, content);
    EXPECT_EQ((Element{index, attributes, content}), w);
  }
  // A closing tag leaves the source right behind its '>'.
  EXPECT_EQ(text.substr(src.Consumed()), "tail");
}

TEST(ScanXMLElement, AtTheEndAndCutOff) {
  const struct {
    const char* text;
    Element want;
  } cases[] = {
      {"", {4, "", ""}},
      {"no tag at all", {4, "", ""}},
      {"<cell ix=\"1\"", {2, "ix=\"1\"", ""}},  // cut inside the tag
      {"<numrows>77", {1, "", "7"}},            // cut inside the content: all but the last byte
      {"<numrows>7</numr", {1, "", "7"}},
  };
  for (const auto& c : cases) {
    XMLMemorySource src(c.text);
    // Old values show that both strings are cleared even when no tag is found.
    std::string attributes = "old", content = "old";
    int32_t index = ScanXMLElement(src, kTags, attributes, content);
    EXPECT_EQ((Element{index, attributes, content}), c.want) << c.text;
    EXPECT_TRUE(src.AtEnd()) << c.text;
  }
}

TEST(XMLSource, ReadLineSplitsAtLFOnly) {
  const std::string text = "a\r\nb\n\nlast\rcr";
  XMLMemorySource src(text);
  std::vector<std::string> lines;
  std::string line;
  while (src.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a\r", "b", "", "last\rcr"}));
  EXPECT_FALSE(src.ReadLine(line));
  EXPECT_EQ(line, "");
}

// Random texts from a small alphabet rich in the bytes the scanner looks at.
std::string RandomMarkup(std::mt19937& rng, size_t length) {
  // Whole tag names and two-byte marks are drawn as units, because single random bytes would
  // rarely form a known tag.
  static const char* const pieces[] = {"<",  ">",    "/",    "/>",      "</",        " ",
                                       "  ", "cell", "CELL", "numrows", "/strarray", "ix=\"",
                                       "\"", "x",    "7",    "\r\n"};
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::string s;
  while (s.size() < length) s += pieces[pick(rng)];
  return s;
}

TEST(ScanXMLElement, BlockwiseReadingMatchesThePlainScanner) {
  // A fixed seed brings a failing text back on the next run.
  std::mt19937 rng(20240601);
  for (int round = 0; round < 400; ++round) {
    // Lengths run from 1 to 97 and then start over.
    const std::string text = RandomMarkup(rng, 1 + round % 97);
    const std::vector<Element> want = ScanAllPlain(text);
    XMLMemorySource memory(text);
    ASSERT_EQ(ScanAll(memory), want) << text;
    // With step 1 each byte is a block of its own, so "/>" and "</" are split and every tag text
    // has to be collected in the scratch string.
    for (int32_t step : {1, 2, 5}) {
      for (bool windowed : {false, true}) {
        TrickleStream stream(text, step, windowed);
        {
          // The inner scope matters: the source's destructor sets the stream's position, which is
          // checked after it.
          XMLStreamSource src(stream);
          ASSERT_EQ(ScanAll(src), want) << text << " step " << step;
        }
        EXPECT_EQ(stream.GetPosition(), static_cast<int64_t>(text.size()));
      }
    }
  }
}

TEST(XMLStreamSource, LeavesTheStreamBehindTheLastByteConsumed) {
  for (bool windowed : {false, true}) {
    // The step exceeds the text, so the source holds all 41 bytes but consumes 31. The 10 left
    // over must stay readable, by a shorter skip of the window or by seeking back.
    TrickleStream stream("<numcols>5</numcols></strarray>after\nmore", 1000, windowed);
    {
      XMLStreamSource src(stream);
      std::string attributes, content;
      EXPECT_EQ(ScanXMLElement(src, kTags, attributes, content), 0);
      EXPECT_EQ(content, "5");
      EXPECT_EQ(ScanXMLElement(src, kTags, attributes, content), 3);
    }
    EXPECT_EQ(stream.ReadString(100), "after\nmore");
  }
}

TEST(XMLTextFileSource, ReadsLikeTheOthersAndLeavesTheFileBehindTheElement) {
  vek::testing::TempDir dir;
  std::mt19937 rng(5);
  std::string text = RandomMarkup(rng, 3000);
  // Leaves the closing tag appended below as the only one, so the loop can stop at index 3. The
  // search restarts from the front because an erasure can form a new match: "//strarray" becomes
  // "/strarray".
  for (size_t at; (at = text.find("/strarray")) != std::string::npos;) text.erase(at, 1);
  text += ">></strarray>\r\nnext line\r\n<cell ix=\"2\">tail</cell>";  // ">>" ends any open element
  vek::platform::TextFile f;
  vek::platform::AssignFile(f, dir.Write("t.xml", text));
  vek::platform::Reset(f);
  Dstruct::XMLTextFileSource src(f);
  std::string attributes, content, line;
  ASSERT_TRUE(src.ReadLine(line));
  // The extra 1 is the LF, which ReadLine consumed but did not return.
  PlainScanner plain(text.substr(line.size() + 1));
  for (;;) {
    ASSERT_FALSE(plain.AtEnd());
    const Element want = plain.Next();
    const int32_t index = ScanXMLElement(src, kTags, attributes, content);
    ASSERT_EQ((Element{index, attributes, content}), want);
    if (index == 3) break;
  }
  // This call takes just the line end behind "</strarray>"; the second one gets the text. It works
  // only if the scanner left the file right behind the '>'.
  vek::platform::ReadLn(f, line);
  vek::platform::ReadLn(f, line);
  EXPECT_EQ(line, "next line");
  // Reading the file in between: the scanner goes on from where the file stands.
  EXPECT_EQ(ScanXMLElement(src, kTags, attributes, content), 2);
  EXPECT_EQ(attributes, "ix=\"2\"");
  EXPECT_EQ(content, "tail");
  EXPECT_TRUE(src.AtEnd());
  vek::platform::CloseFile(f);
}

}  // namespace
