#include "vek/streams/search.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "vek/platform/strutil.h"

namespace Streams {

namespace {

using vek::platform::LowerAscii;
using vek::platform::UpperAscii;

// The bytes of the input from some offset on, in one piece: straight from a stream that holds
// them in memory, else gathered by bulk reads into a buffer that keeps only what the search
// may still need.
class SearchWindow {
 public:
  // Bytes from `start` up to `end` (exclusive; -1 for the end of the stream).
  SearchWindow(TStream& in, int64_t start, int64_t end) : in_(in), base_(start), end_(end) {
    int64_t count = 0;
    const uint8_t* w = in.ReadWindow(count);
    const int64_t size = in.GetSize();
    const int64_t wanted = std::max<int64_t>(0, (end < 0 ? size : std::min(end, size)) - start);
    if (w != nullptr && count >= wanted) {
      data_ = w;
      len_ = wanted;
      exhausted_ = true;
    } else {
      next_ = start;
      Read();
    }
  }

  const uint8_t* data() const { return data_; }
  int64_t base() const { return base_; }  // offset of data()[0] in the input
  int64_t end() const { return base_ + len_; }

  // Drops the bytes before offset `keep` (base() <= keep <= end()) and reads more after the
  // rest; false when no more bytes come.
  bool Grow(int64_t keep) {
    if (exhausted_) return false;
    const int64_t kept = end() - keep;
    std::memmove(buf_.data(), buf_.data() + (keep - base_), static_cast<size_t>(kept));
    base_ = keep;
    len_ = kept;
    return Read() > 0;
  }

 private:
  // A search that ends soon reads little; a long one reads in large blocks.
  static constexpr int64_t kFirstChunk = 4096;
  static constexpr int64_t kMaxChunk = 1 << 20;

  // Appends up to one chunk; returns the number of bytes that came.
  int64_t Read() {
    int64_t want = chunk_;
    chunk_ = std::min(chunk_ * 2, kMaxChunk);
    if (end_ >= 0) want = std::min(want, end_ - next_);
    if (want <= 0) {
      exhausted_ = true;
      return 0;
    }
    if (static_cast<int64_t>(buf_.size()) < len_ + want)
      buf_.resize(static_cast<size_t>(len_ + want));
    int64_t got = 0;
    while (got < want) {
      const int32_t n = in_.Read(buf_.data() + len_ + got, static_cast<int32_t>(want - got));
      if (n <= 0) {
        exhausted_ = true;
        break;
      }
      got += n;
    }
    len_ += got;
    next_ += got;
    data_ = buf_.data();
    return got;
  }

  TStream& in_;
  int64_t base_;
  int64_t end_;
  int64_t next_ = 0;  // offset of the next byte to read from the stream
  int64_t chunk_ = kFirstChunk;
  const uint8_t* data_ = nullptr;
  int64_t len_ = 0;
  bool exhausted_ = false;
  std::vector<uint8_t> buf_;
};

// The matching rule over bytes held in a window. A "real occurrence" is a place where the
// folded bytes equal the text; the no-retry rule finds the first real occurrence that does not
// lie inside a failed partial match. The bulk search looks for real occurrences (fast, two
// bytes compared per place, many places at a time) and only then runs the byte-by-byte rule
// over the few bytes before one, from the last byte that cannot belong to any match: after
// such a byte the rule is always back at the text's first character.
class Matcher {
 public:
  explicit Matcher(std::string_view text)
      : text_(text),
        t_(reinterpret_cast<const uint8_t*>(text.data())),
        n_(static_cast<int64_t>(text.size())) {
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t c = t_[i];
      in_text_[c] = true;
      in_text_[UpperAscii(c)] = true;
    }
  }

  int64_t size() const { return n_; }

  // The first real occurrence starting in [from, w.end() - n], or -1.
  int64_t FindReal(const SearchWindow& w, int64_t from) const {
    const std::string_view held(reinterpret_cast<const char*>(w.data()),
                                static_cast<size_t>(w.end() - w.base()));
    const size_t at = vek::platform::FindFolded(held, text_, static_cast<size_t>(from - w.base()));
    return at == std::string_view::npos ? -1 : w.base() + static_cast<int64_t>(at);
  }

  // Where the rule stands on reaching offset `to`, given that it stood at the text's start at
  // `from` and that no real occurrence starts in [from, to): the number of characters matched.
  int64_t StateAt(const SearchWindow& w, int64_t from, int64_t to) const {
    const uint8_t* d = w.data() - w.base();
    int64_t r = to;
    while (r > from && in_text_[d[r - 1]]) --r;
    int64_t k = 0;
    for (; r < to; ++r) k = LowerAscii(d[r]) == t_[k] ? k + 1 : 0;
    return k;
  }

  // Runs the rule from offset `at` with `k` characters matched until the partial match breaks;
  // returns the offset of the byte that broke it. The window must hold the match's extent.
  int64_t BreakOf(const SearchWindow& w, int64_t at, int64_t k) const {
    const uint8_t* d = w.data() - w.base();
    while (k < n_ && LowerAscii(d[at]) == t_[k]) {
      ++k;
      ++at;
    }
    return at;
  }

 private:
  std::string_view text_;
  const uint8_t* t_;
  int64_t n_;
  bool in_text_[256] = {};
};

}  // namespace

bool SearchStreamNoRetry(TStream& InStream, std::string_view Text, int64_t Range) {
  if (Text.empty()) return false;
  const int64_t start = InStream.GetPosition();
  const Matcher m(Text);
  if (Range >= 0 && Range < m.size()) return false;  // no room for a match: nothing to read
  SearchWindow w(InStream, start, Range >= 0 ? start + Range : -1);
  int64_t i = start;  // the rule stands at the text's first character here
  for (;;) {
    const int64_t c = m.FindReal(w, i);
    if (c < 0) {
      // No match starts before the window's last n-1 bytes: keep from where the rule's current
      // partial match began and read on.
      const int64_t x = std::max(i, w.end() - (m.size() - 1));
      i = x - m.StateAt(w, i, x);
      if (!w.Grow(i)) break;
      continue;
    }
    const int64_t k = m.StateAt(w, i, c);
    if (k == 0) {
      InStream.SetPosition(c + m.size());
      return true;
    }
    // A partial match that began before c runs over it: c is passed by, and the rule starts
    // afresh after the byte that breaks that partial match.
    i = m.BreakOf(w, c, k) + 1;
  }
  InStream.SetPosition(start);
  return false;
}

}  // namespace Streams
