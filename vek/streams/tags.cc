#include "vek/streams/tags.h"

#include "vek/platform/strutil.h"
#include "vek/streams/internal/bytesource.h"
#include "vek/stringl/basic.h"

namespace Streams {
namespace {

using internal::ByteSource;
using internal::FoldedMatcher;
using vek::platform::LowerCase;

// A text file read one character at a time: the first character is read before the end of
// the file is first tested (at the end it is Ctrl-Z, which no tag rule takes for anything),
// every later one only after the test.
class TextSource {
 public:
  explicit TextSource(TextFile& f) : f_(f) {}
  bool Next(uint8_t& b) {
    if (!first_ && vek::platform::Eof(f_)) return false;
    first_ = false;
    char c;
    vek::platform::Read(f_, c);
    b = static_cast<uint8_t>(c);
    return true;
  }

 private:
  TextFile& f_;
  bool first_ = true;
};

// Skips to the next "<" and returns the tag text after it: up to and including the next ">",
// or what there was when the source ended (`exhausted` then becomes true).
template <typename Source>
std::string ReadTagText(Source& src, bool& exhausted) {
  uint8_t b;
  do {
    if (!src.Next(b)) {
      exhausted = true;
      break;
    }
  } while (b != '<');
  std::string text;
  while (src.Next(b)) {
    text += static_cast<char>(b);
    if (b == '>') return text;
  }
  exhausted = true;
  return text;
}

struct Tag {
  std::string name;  // folded
  std::string attributes;
  bool self_closing = false;
};

Tag ParseTagText(std::string_view text) {
  Tag tag;
  tag.self_closing = text.size() >= 2 && text.substr(text.size() - 2) == "/>";
  // The closing ">" or "/>" (or, for a tag cut off by the end, its last character) is not
  // part of the name or the attributes.
  size_t cut = tag.self_closing ? 2 : 1;
  size_t body = text.size() >= cut ? text.size() - cut : 0;
  size_t space = text.find(' ');
  if (space == std::string_view::npos) {
    tag.name = LowerCase(text.substr(0, body));
  } else {
    tag.name = LowerCase(text.substr(0, space));
    if (space + 1 < body)
      tag.attributes = Stringl::StripLTBlanks(text.substr(space + 1, body - space - 1));
  }
  return tag;
}

// Reads bytes into `contents` until they end with `closing` (any case), which is then removed
// from them; false when the source ends first.
template <typename Source>
bool ReadContents(Source& src, std::string_view closing, std::string& contents) {
  FoldedMatcher m(closing);
  uint8_t b;
  while (src.Next(b)) {
    contents += static_cast<char>(b);
    if (m.Feed(b)) {
      contents.resize(contents.size() - m.size());
      return true;
    }
  }
  return false;
}

template <typename Source>
int32_t ReadNextTag(Source& src, const std::vector<std::string>& TagList, std::string& Attributes,
                    std::string& Contents) {
  Attributes.clear();
  Contents.clear();
  bool exhausted = false;
  Tag tag = ParseTagText(ReadTagText(src, exhausted));
  Attributes = tag.attributes;
  int32_t index = 0;
  if (!TagList.empty()) {
    // The search stops at the last entry without comparing it, so a name that equals no
    // entry gives the last index, as a match of the last entry does.
    index = static_cast<int32_t>(TagList.size()) - 1;
    for (size_t i = 0; i + 1 < TagList.size(); ++i) {
      if (TagList[i] == tag.name) {
        index = static_cast<int32_t>(i);
        break;
      }
    }
  }
  if (!tag.self_closing && !tag.name.empty() && tag.name[0] != '/')
    ReadContents(src, "</" + tag.name + ">", Contents);
  return index;
}

// The pair scanner's reports.
enum PairReport {
  kPairRead = 0,
  kQuoteInName = 1,
  kDoubleEquals = 2,
  kEqualsInValue = 3,
  kEndOfText = 4
};

// Reads the pair at 1-based `index` of `text`, advancing `index` past every character it
// looks at, the one that ends the pair included.
PairReport ScanPair(std::string_view text, size_t& index, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  if (index > text.size()) return kEndOfText;
  enum class State { kName, kAfterEquals, kQuoted, kPlain } state = State::kName;
  PairReport report = kPairRead;
  bool ended = false;
  while (!ended && index <= text.size()) {
    char c = text[index - 1];
    ++index;
    switch (state) {
      case State::kName:
        if (c == '"') {
          report = kQuoteInName;
          ended = true;
        } else if (c == '=') {
          state = State::kAfterEquals;
        } else {
          name += c;
        }
        break;
      case State::kAfterEquals:
        if (c == '"') {
          state = State::kQuoted;
        } else if (c == '=') {
          report = kDoubleEquals;
          ended = true;
        } else if (c != ' ') {
          value += c;
          state = State::kPlain;
        }
        break;
      case State::kQuoted:
        if (c == '"') {
          ended = true;
        } else {
          value += c;
        }
        break;
      case State::kPlain:
        if (c == ' ' || c == '"') {
          ended = true;  // a closing double quote is dropped with the pair
        } else if (c == '=') {
          report = kEqualsInValue;
          ended = true;
        } else {
          value += c;
        }
        break;
    }
  }
  // A name that runs to the end is no pair; a text that ends after the equals sign or inside
  // any value gives the pair as far as it goes.
  if (!ended && state == State::kName) report = kEndOfText;
  name = Stringl::StripLTBlanks(name);
  return report;
}

}  // namespace

int32_t ReadNextTagInStream(TStream& InStream, const std::vector<std::string>& TagList,
                            std::string& Attributes, std::string& Contents) {
  ByteSource src(InStream);
  return ReadNextTag(src, TagList, Attributes, Contents);
}

int32_t ReadNextTagInTextFile(TextFile& F, const std::vector<std::string>& TagList,
                              std::string& Attributes, std::string& Contents) {
  TextSource src(F);
  return ReadNextTag(src, TagList, Attributes, Contents);
}

int32_t ScanStreamForXMLTag(TStream& InStream, std::string_view TagName, std::string& Attributes,
                            std::string& Contents) {
  Attributes.clear();
  Contents.clear();
  std::string wanted = LowerCase(TagName);
  ByteSource src(InStream);
  bool exhausted = false;
  while (!exhausted) {
    std::string text = ReadTagText(src, exhausted);
    if (text.empty()) continue;
    Tag tag = ParseTagText(text);
    if (tag.name != wanted) continue;
    Attributes = tag.attributes;
    if (tag.self_closing) return 0;
    return ReadContents(src, "</" + wanted + ">", Contents) ? 0 : -2;
  }
  return -1;
}

std::string ScanForXMLAttrib(std::string_view AttrText, std::string_view AttrName) {
  std::string wanted = LowerCase(AttrName);
  size_t index = 1;
  std::string name, value;
  while (ScanPair(AttrText, index, name, value) == kPairRead) {
    if (LowerCase(name) == wanted) return value;
  }
  return {};
}

}  // namespace Streams
