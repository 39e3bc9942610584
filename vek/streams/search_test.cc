/*
 * Checks the stream search against a slow byte-by-byte reference and a small table of worked
 * cases. The random test runs the reference over a string stream first, then the real search from
 * the same start and range over a string stream, a stream that hands out a few bytes per read and,
 * for long inputs, a file on disk. Result and final position must both agree, so a right answer
 * that leaves the stream in the wrong place still fails.
 */
#include "vek/streams/search.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vek/platform/filestream.h"
#include "vek/platform/strutil.h"
#include "vek/testing/tempdir.h"

namespace Streams {
namespace {

using vek::platform::TFileStream;
using vek::platform::TStringStream;

// A stream that keeps its bytes to itself: no bulk window, and reads hand out at most seven
// bytes at a time.
class TrickleStream : public TStream {
 public:
  explicit TrickleStream(std::string data) : data_(std::move(data)) {}
  int32_t Read(void* buffer, int32_t count) override {
    if (count <= 0 || pos_ >= static_cast<int64_t>(data_.size())) return 0;
    // A short read is not the end of the data here; only 0 is. Filling a whole 4096-byte window
    // chunk takes 586 calls, which exercises the loop that gathers partial reads.
    const int64_t n = std::min<int64_t>({count, 7, static_cast<int64_t>(data_.size()) - pos_});
    data_.copy(static_cast<char*>(buffer), static_cast<size_t>(n), static_cast<size_t>(pos_));
    pos_ += n;
    return static_cast<int32_t>(n);
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t offset, vek::platform::TSeekOrigin origin) override {
    const int64_t base = origin == vek::platform::soBeginning ? 0
                         : origin == vek::platform::soCurrent ? pos_
                                                              : static_cast<int64_t>(data_.size());
    pos_ = std::max<int64_t>(base + offset, 0);
    return pos_;
  }

 private:
  std::string data_;
  int64_t pos_ = 0;
};

// The search written out as the rule says: one byte at a time.
bool PlainSearch(TStream& in, std::string_view text, int64_t range) {
  if (text.empty()) return false;
  const int64_t start = in.GetPosition();
  size_t k = 0;
  for (;;) {
    // Testing the range before reading leaves the byte at start + range unread; a range of 0 reads
    // nothing.
    if (range >= 0 && in.GetPosition() >= start + range) break;
    uint8_t b;
    if (in.Read(&b, 1) <= 0) break;
    if (static_cast<uint8_t>(vek::platform::LowerAscii(static_cast<char>(b))) ==
        static_cast<uint8_t>(text[k])) {
      if (++k == text.size()) return true;
    } else {
      // The breaking byte is dropped: with "aab" in "aaab" the third a resets k to 0, then b fails
      // against a and the input ends without a match.
      k = 0;
    }
  }
  in.SetPosition(start);
  return false;
}

TEST(SearchStreamNoRetry, AgreesWithTheByteByByteRule) {
  std::mt19937 rng(20261222);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::string alphabet = "aAbBx";
  vek::testing::TempDir dir;
  for (int round = 0; round < 4000; ++round) {
    // Every 200th round gives 5000 to 24999 bytes, more than the window's first 4096-byte chunk,
    // so partial matches can straddle a refill.
    const int len = round % 200 == 0 ? 5000 + pick(20000) : pick(60);
    std::string input;
    for (int i = 0; i < len; ++i) input += alphabet[pick(round % 3 == 0 ? 2 : 5)];
    std::string text;
    for (int i = 1 + pick(5); i > 0; --i) text += "ab"[pick(2)];
    // Starts reach len + 1, one past the end, where nothing can be read.
    const int64_t start = pick(len + 2);
    const int64_t range = pick(3) == 0 ? pick(len + 3) : -1;

    TStringStream oracle(input);
    oracle.SetPosition(start);
    const bool expected = PlainSearch(oracle, text, range);
    TStringStream direct(input);
    TrickleStream trickle(input);
    std::vector<TStream*> streams = {&direct, &trickle};
    std::unique_ptr<TFileStream> file;
    if (len >= 5000) {
      const std::string path = dir.Write("in" + std::to_string(round), input);
      file = std::make_unique<TFileStream>(path, vek::platform::fmOpenRead);
      streams.push_back(file.get());
    }
    for (TStream* s : streams) {
      s->SetPosition(start);
      ASSERT_EQ(SearchStreamNoRetry(*s, text, range), expected)
          << "text " << text << " start " << start << " range " << range << " in " << input;
      ASSERT_EQ(s->GetPosition(), oracle.GetPosition()) << text << " in " << input;
    }
  }
}

TEST(SearchStreamNoRetry, FailingBytesAreNotRetriedAndEmptyTextsAreNeverFound) {
  // The position is where the stream must end up: in "Hello WORLD!" the match starts at offset 6
  // and is five bytes long, giving 11, while a failed search goes back to 0.
  const struct {
    const char* input;
    const char* text;
    bool found;
    int64_t position;
  } cases[] = {
      {"aaab", "aab", false, 0},  // the occurrence starts inside a partial match
      {"xaab", "aab", true, 4},    {"abab", "bab", true, 4},  {"Hello WORLD!", "world", true, 11},
      {"HELLO", "hello", true, 5}, {"abc", "abcd", false, 0}, {"abc", "", false, 0},
  };
  for (const auto& c : cases) {
    TStringStream in(c.input);
    EXPECT_EQ(SearchStreamNoRetry(in, c.text), c.found) << c.input << " / " << c.text;
    EXPECT_EQ(in.GetPosition(), c.position) << c.input << " / " << c.text;
  }
}

}  // namespace
}  // namespace Streams
