#include "vek/dstruct/xmlscan.h"

#include <cstring>

#include "vek/dstruct/xmltext.h"
#include "vek/platform/strutil.h"

namespace Dstruct {

namespace {

constexpr int32_t kStreamBlock = 64 * 1024;

const char* FindByte(const char* from, const char* to, char c) {
  return static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(to - from)));
}

}  // namespace

bool XMLSource::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  if (CollectThrough('\n', line)) line.pop_back();  // else the last line, without its LF
  return true;
}

bool XMLSource::SkipPast(char c) {
  for (;;) {
    if (cur_ == end_ && !Refill()) return false;
    if (const char* hit = FindByte(cur_, end_, c)) {
      cur_ = hit + 1;
      return true;
    }
    cur_ = end_;
  }
}

bool XMLSource::CollectThrough(char c, std::string& out) {
  for (;;) {
    if (cur_ == end_ && !Refill()) return false;
    if (const char* hit = FindByte(cur_, end_, c)) {
      out.append(cur_, hit + 1);
      cur_ = hit + 1;
      return true;
    }
    out.append(cur_, end_);
    cur_ = end_;
  }
}

XMLMemorySource::XMLMemorySource(std::string_view bytes) : begin_(bytes.data()) {
  cur_ = bytes.data();
  end_ = bytes.data() + bytes.size();
}

XMLStreamSource::XMLStreamSource(vek::platform::TStream& stream) : stream_(stream) {}

XMLStreamSource::~XMLStreamSource() {
  try {
    Finish();
  } catch (...) {
    // A stream that cannot seek keeps the position of its last block read.
  }
}

void XMLStreamSource::Finish() {
  if (windowed_) {
    stream_.Skip(cur_ - begin_);
  } else if (cur_ != end_) {
    stream_.Seek(-static_cast<int64_t>(end_ - cur_), vek::platform::soCurrent);
  }
  windowed_ = false;
  begin_ = cur_ = end_ = nullptr;
}

bool XMLStreamSource::Refill() {
  if (windowed_) stream_.Skip(end_ - begin_);
  windowed_ = false;
  begin_ = cur_ = end_ = nullptr;
  int64_t count = 0;
  if (const uint8_t* window = stream_.ReadWindow(count)) {
    if (count <= 0) return false;
    windowed_ = true;
    begin_ = cur_ = reinterpret_cast<const char*>(window);
    end_ = cur_ + count;
    return true;
  }
  buffer_.resize(kStreamBlock);
  const int32_t n = stream_.Read(buffer_.data(), kStreamBlock);
  if (n <= 0) return false;
  begin_ = cur_ = buffer_.data();
  end_ = cur_ + n;
  return true;
}

bool XMLTextFileSource::SkipPast(char c) {
  char x;
  while (file_.NextChar(x)) {
    if (x == c) return true;
  }
  return false;
}

bool XMLTextFileSource::CollectThrough(char c, std::string& out) {
  char x;
  while (file_.NextChar(x)) {
    out.push_back(x);
    if (x == c) return true;
  }
  return false;
}

int32_t XMLTagIndex(std::string_view name, std::span<const std::string_view> tags) {
  const int32_t last = static_cast<int32_t>(tags.size()) - 1;
  for (int32_t i = 0; i < last; ++i) {
    if (vek::platform::SameTextAscii(name, tags[i])) return i;
  }
  return last;
}

int32_t ScanXMLElement(XMLSource& src, std::span<const std::string_view> tags,
                       std::string& attributes, std::string& content) {
  attributes.clear();
  content.clear();
  const int32_t unknown = static_cast<int32_t>(tags.size()) - 1;
  if (!src.SkipPast('<')) return unknown;
  std::string& tag = src.tag_;
  tag.clear();
  src.CollectThrough('>', tag);
  std::string_view text(tag);
  const size_t space = text.find(' ');

  if (text.find("/>") != std::string_view::npos) {
    // Only the final '>' can follow the "/>", since the tag text stops at its first '>'.
    if (space == std::string_view::npos) return unknown;
    const size_t stop = text.size() - 2;
    if (space < stop) attributes = TrimBlanks(text.substr(space + 1, stop - space - 1));
    return XMLTagIndex(text.substr(0, space), tags);
  }

  const size_t stop = (!text.empty() && text.back() == '>') ? text.size() - 1 : text.size();
  std::string_view name;
  if (space != std::string_view::npos) {
    name = text.substr(0, space);
    if (space < stop) attributes = TrimBlanks(text.substr(space + 1, stop - space - 1));
  } else {
    name = text.substr(0, stop);
  }
  const int32_t index = XMLTagIndex(name, tags);
  if (!name.empty() && name.front() == '/') return index;

  src.CollectThrough('>', content);
  const size_t close = content.find("</");
  if (close != std::string::npos) {
    content.resize(close);
  } else if (!content.empty()) {
    content.pop_back();
  }
  return index;
}

}  // namespace Dstruct
