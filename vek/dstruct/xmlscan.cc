#include "vek/dstruct/xmlscan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "vek/dstruct/xmltext.h"
#include "vek/platform/strutil.h"

namespace Dstruct {

namespace {

constexpr int32_t kStreamBlock = 64 * 1024;

// The first `c` in [from, to), or null. Elements are short: the first bytes are looked at
// eight at a time in a word, which costs less than a library call; long stretches go to
// memchr.
inline const char* FindByte(const char* from, const char* to, char c) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t pattern = kOnes * static_cast<uint8_t>(c);
  const char* p = from;
  const char* near_end = to - from > 64 ? from + 64 : to;
  while (near_end - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    w ^= pattern;
    // The lowest flagged byte is the first zero byte (flags above it may be false).
    if (const uint64_t zero = (w - kOnes) & ~w & kHigh) return p + std::countr_zero(zero) / 8;
    p += 8;
  }
  for (; p < near_end; ++p)
    if (*p == c) return p;
  if (near_end == to) return nullptr;
  return static_cast<const char*>(std::memchr(near_end, c, static_cast<size_t>(to - near_end)));
}

// The position of the first `a` followed by `b` in s, or npos.
inline size_t FindPair(std::string_view s, char a, char b) {
  const char* const end = s.data() + s.size();
  for (const char* p = s.data(); (p = FindByte(p, end, a)) != nullptr; ++p)
    if (p + 1 < end && p[1] == b) return static_cast<size_t>(p - s.data());
  return std::string_view::npos;
}

inline size_t FindChar(std::string_view s, char c) {
  const char* hit = FindByte(s.data(), s.data() + s.size(), c);
  return hit ? static_cast<size_t>(hit - s.data()) : std::string_view::npos;
}

}  // namespace

class XMLSource::Visit {
 public:
  explicit Visit(XMLSource& src) : src_(src) { src_.Enter(); }
  ~Visit() { src_.Leave(); }
  Visit(const Visit&) = delete;
  Visit& operator=(const Visit&) = delete;

 private:
  XMLSource& src_;
};

bool XMLSource::AtEnd() {
  Visit visit(*this);
  return Empty();
}

bool XMLSource::ReadLine(std::string& line) {
  Visit visit(*this);
  line.clear();
  if (Empty()) return false;
  if (CollectThrough('\n', line)) line.pop_back();  // else the last line, without its LF
  return true;
}

std::string_view XMLSource::Window() {
  Visit visit(*this);
  if (cur_ == end_) Refill();
  return {cur_, static_cast<size_t>(end_ - cur_)};
}

void XMLSource::Consume(size_t n) {
  Visit visit(*this);
  cur_ += n;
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

std::string_view XMLSource::TakeThrough(char c, std::string& scratch) {
  if (cur_ != end_) {
    if (const char* hit = FindByte(cur_, end_, c)) {
      const std::string_view taken(cur_, static_cast<size_t>(hit + 1 - cur_));
      cur_ = hit + 1;
      return taken;
    }
  }
  scratch.clear();
  CollectThrough(c, scratch);
  return scratch;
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

bool XMLTextFileSource::Refill() {
  Leave();  // the whole window was consumed
  const std::string_view window = file_.Window();
  if (window.empty()) return false;
  synced_ = cur_ = window.data();
  end_ = cur_ + window.size();
  return true;
}

int32_t XMLTagIndex(std::string_view name, std::span<const std::string_view> tags) {
  const int32_t last = static_cast<int32_t>(tags.size()) - 1;
  for (int32_t i = 0; i < last; ++i) {
    const std::string_view tag = tags[i];
    if (tag.size() != name.size()) continue;
    size_t k = 0;
    while (k < tag.size() &&
           vek::platform::LowerAscii(name[k]) == vek::platform::LowerAscii(tag[k]))
      ++k;
    if (k == tag.size()) return i;
  }
  return last;
}

int32_t ScanXMLElement(XMLSource& src, std::span<const std::string_view> tags,
                       std::string& attributes, std::string& content) {
  attributes.clear();
  content.clear();
  const int32_t unknown = static_cast<int32_t>(tags.size()) - 1;
  XMLSource::Visit visit(src);
  if (!src.SkipPast('<')) return unknown;
  // The tag text is looked at in place where the source holds it whole; it is done with
  // before the content is taken, which may move the source's buffer.
  const std::string_view text = src.TakeThrough('>', src.tag_);
  const size_t space = FindChar(text, ' ');

  if (FindPair(text, '/', '>') != std::string_view::npos) {
    // Only the final '>' can follow the "/>", since the tag text stops at its first '>'.
    if (space == std::string_view::npos) return unknown;
    const size_t stop = text.size() - 2;
    if (space < stop) attributes.assign(TrimBlanksView(text.substr(space + 1, stop - space - 1)));
    return XMLTagIndex(text.substr(0, space), tags);
  }

  const size_t stop = (!text.empty() && text.back() == '>') ? text.size() - 1 : text.size();
  std::string_view name;
  if (space != std::string_view::npos) {
    name = text.substr(0, space);
    if (space < stop) attributes.assign(TrimBlanksView(text.substr(space + 1, stop - space - 1)));
  } else {
    name = text.substr(0, stop);
  }
  const int32_t index = XMLTagIndex(name, tags);
  if (!name.empty() && name.front() == '/') return index;

  std::string_view body = src.TakeThrough('>', src.body_);
  const size_t close = FindPair(body, '<', '/');
  if (close != std::string_view::npos) {
    body = body.substr(0, close);
  } else if (!body.empty()) {
    body.remove_suffix(1);
  }
  content.assign(body);
  return index;
}

}  // namespace Dstruct
