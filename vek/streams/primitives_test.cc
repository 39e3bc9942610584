/*
 * Checks the stream routines on fixed cases and on generated texts. Each reading case runs on a
 * plain, a memory, a string and a file stream, so that the windowed paths and the one-byte paths
 * must give the same results and stop at the same byte. For the generated texts the expected
 * pieces come from simple byte-at-a-time versions of the line and stop-text readers. Streams that
 * cut writes short, refuse every call or raise cover the error results.
 */
#include "vek/streams/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>

#include "vek/platform/filestream.h"
#include "vek/platform/strutil.h"
#include "vek/testing/extended_literal.h"
#include "vek/testing/tempdir.h"

namespace Streams {
namespace {

using vek::testing::operator""_x;
using vek::platform::Extended;

using vek::platform::EReadError;
using vek::platform::EWriteError;
using vek::platform::TFileStream;
using vek::platform::TMemoryStream;
using vek::platform::TSeekOrigin;
using vek::platform::TStringStream;

// A stream over bytes without a read window, so the routines read it one Read at a time; it
// records the sizes of the writes it is given and can refuse to write.
class PlainStream : public TStream {
 public:
  // The limit is a total over all writes to the stream, not a bound for each call.
  explicit PlainStream(std::string data = {}, int64_t write_limit = INT64_MAX)
      : data_(std::move(data)), limit_(write_limit) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    // Negative when the position lies past the end, which the next line turns into an end of
    // stream.
    int64_t n = std::min<int64_t>(Count, static_cast<int64_t>(data_.size()) - pos_);
    if (n <= 0) return 0;
    std::memcpy(Buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return static_cast<int32_t>(n);
  }
  int32_t Write(const void* Buffer, int32_t Count) override {
    // Recorded before the limit is applied, so the list shows the sizes asked for, not those
    // accepted.
    writes.push_back(Count);
    int64_t n = std::min<int64_t>(Count, limit_);
    if (n <= 0) return 0;
    limit_ -= n;
    // Grows the data only when the write passes its end; otherwise existing bytes are overwritten.
    // After a seek beyond the end, the gap is filled with zeros.
    if (pos_ + n > static_cast<int64_t>(data_.size())) data_.resize(static_cast<size_t>(pos_ + n));
    std::memcpy(data_.data() + pos_, Buffer, static_cast<size_t>(n));
    pos_ += n;
    return static_cast<int32_t>(n);
  }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    int64_t base = Origin == vek::platform::soBeginning ? 0
                   : Origin == vek::platform::soCurrent ? pos_
                                                        : static_cast<int64_t>(data_.size());
    // A target before the start is held at 0; one past the end is kept as it is.
    pos_ = std::max<int64_t>(base + Offset, 0);
    return pos_;
  }
  const std::string& data() const { return data_; }
  std::vector<int32_t> writes;

 private:
  std::string data_;
  int64_t pos_ = 0;
  int64_t limit_;
};

// The same bytes as every kind of stream the routines meet: a plain one, memory and string
// streams, and a file stream.
class StreamKinds {
 public:
  explicit StreamKinds(const std::string& bytes) {
    streams_.push_back(std::make_unique<PlainStream>(bytes));
    auto mem = std::make_unique<TMemoryStream>();
    mem->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The routines read from the current position, which the write has moved to the end.
    mem->SetPosition(0);
    streams_.push_back(std::move(mem));
    streams_.push_back(std::make_unique<TStringStream>(bytes));
    streams_.push_back(
        std::make_unique<TFileStream>(dir_.Write("s.bin", bytes), vek::platform::fmOpenRead));
  }
  // Iterated directly, so that `for (auto& s : StreamKinds(bytes))` keeps the set alive.
  auto begin() const { return streams_.begin(); }
  auto end() const { return streams_.end(); }

 private:
  // Must stay ahead of streams_: members are destroyed in reverse order, so the file stream goes
  // before the directory that holds its file.
  vek::testing::TempDir dir_;
  std::vector<std::unique_ptr<TStream>> streams_;
};

// Takes everything from the position to the end, so any check of the position has to be made
// before it.
std::string Rest(TStream& s) {
  std::string out;
  char c;
  while (s.Read(&c, 1) == 1) out += c;
  return out;
}

// ----- The routines written out byte by byte, as oracles for the bulk readers. -----

std::string PlainReadLn(TStream& s, bool& eos, int32_t mode) {
  eos = false;
  std::string line;
  uint8_t prev = 0, cur = 0;
  for (;;) {
    // Every byte becomes prev, printable ones too, so modes 3 and 4 accept only a directly
    // adjacent pair. Both variables start at 0 in each call, so a pair split between two calls
    // does not count.
    prev = cur;
    if (s.Read(&cur, 1) <= 0) {
      eos = true;
      return line;
    }
    if (cur >= 32) {
      line += static_cast<char>(cur);
      continue;
    }
    // With any mode outside 0 to 4 no term holds, and only the end of the stream ends the line.
    bool ends = (mode == 0 && cur == 10) || (mode == 1 && cur == 13) ||
                (mode == 2 && (cur == 10 || cur == 13)) || (mode == 3 && cur == 13 && prev == 10) ||
                (mode == 4 && cur == 10 && prev == 13);
    if (ends) return line;
  }
}

std::string PlainUntil(TStream& s, const std::vector<std::string>& list, int32_t& index) {
  std::string out, folded;
  index = -1;
  for (;;) {
    char c;
    bool got = s.Read(&c, 1) > 0;
    if (got) {
      out += c;
      // Matching uses the folded copy, while out keeps the bytes in their original case for the
      // result.
      folded += vek::platform::LowerAscii(c);
    }
    // The folded bytes first contain an entry when they come to end with it.
    for (size_t i = 0; i < list.size(); ++i) {
      // Every string ends with an empty one, so empty entries have to be excluded here to never
      // match. Going through the list in order gives the lowest index when one byte completes
      // several entries.
      if (!list[i].empty() && folded.ends_with(vek::platform::LowerCase(list[i]))) {
        index = static_cast<int32_t>(i);
        return out;
      }
    }
    // At the end of the stream the loop above has only looked again at bytes that did not match
    // before, so index is still -1 here.
    if (!got) return out;
  }
}

TEST(WriteStream, StringsGoOutIn4096ByteBlocksAndNumbersInTheirLayout) {
  PlainStream out;
  WriteStringStream(out, std::string(10000, 'x'));
  // 10000 bytes are two full blocks and a remainder of 10000 - 8192 = 1808.
  EXPECT_EQ(out.writes, (std::vector<int32_t>{4096, 4096, 1808}));
  out.writes.clear();
  WriteLnStream(out, "ab");
  WriteLongintToStream(out, -2);
  WriteExtendedToStream(out, 1.0_x);
  WriteStringStream(out, "");
  // The length 18 is given because the literal contains NUL bytes: 4 bytes of text with CR LF, 4
  // of -2, and 10 of 1.0, whose significand has only its top bit set (80) and whose sign and
  // exponent are 3FFF. The empty string written last adds nothing.
  EXPECT_EQ(out.data().substr(10000),
            std::string("ab\r\n\xFE\xFF\xFF\xFF\0\0\0\0\0\0\0\x80\xFF\x3F", 18));
}

TEST(WriteStream, AShortWriteRaises) {
  // The first block of 4096 leaves room for 904 bytes, so the second write, of 1904, is cut short.
  PlainStream narrow({}, 5000);
  EXPECT_THROW(WriteStringStream(narrow, std::string(6000, 'x')), EWriteError);
  PlainStream full({}, 3);
  EXPECT_THROW(WriteLongintToStream(full, 1), EWriteError);
  // Has room for the text but not for the CR LF, so the error comes from the second write.
  PlainStream two({}, 2);
  EXPECT_THROW(WriteLnStream(two, "ab"), EWriteError);
}

TEST(ReadNumbers, ShortReadsKeepTheBytesThatArrivedAndNeverRaise) {
  struct Case {
    std::string bytes;
    int32_t value;
    bool error;
  } cases[] = {
      {std::string("\x34\x12", 2), 4660, true},
      {std::string("\x01\0\0\0", 4), 1, false},
      {std::string("\xFE\xFF\xFF\xFF\x09", 5), -2, false},
      {"", 0, true},
  };
  for (const Case& c : cases) {
    for (const auto& s : StreamKinds(c.bytes)) {
      // Starts as the opposite of the expected flag, so a routine that left it untouched would
      // fail. In the first case the bytes 34 12 are completed with zeros to 0x1234 = 4660.
      bool error = !c.error;
      EXPECT_EQ(ReadLongintFromStream(*s, error), c.value);
      EXPECT_EQ(error, c.error);
    }
  }
  // Ten bytes of 1.0 and one more, so that the first read succeeds and the second finds a single
  // byte.
  TStringStream x(std::string("\0\0\0\0\0\0\0\x80\xFF\x3F\x01", 11));
  bool error = true;
  EXPECT_EQ(ReadExtendedFromStream(x, error), 1.0_x);
  EXPECT_FALSE(error);
  const uint8_t arrived[10] = {1};  // the byte 01 that arrived, then zeros
  const Extended tiny = vek::platform::ExtendedFromBytes(arrived);
  EXPECT_EQ(ReadExtendedFromStream(x, error), tiny);
  EXPECT_TRUE(error);
  TStringStream round;
  WriteExtendedToStream(round, -1234.5678_x);
  round.SetPosition(0);
  // The number has no exact binary form, but all 80 bits travel through the stream, so exact
  // equality holds.
  EXPECT_EQ(ReadExtendedFromStream(round, error), -1234.5678_x);
}

TEST(ReadLnStream, LineEndModes) {
  struct Case {
    std::string bytes;
    int32_t mode;
    std::vector<std::pair<std::string, bool>> lines;  // line, EndOfStream
  } cases[] = {
      {"ab\r\ncd", 4, {{"ab", false}, {"cd", true}, {"", true}}},
      {"ab\r\ncd", 2, {{"ab", false}, {"", false}, {"cd", true}}},
      {"a\tb\n", 0, {{"ab", false}, {"", true}}},
      {"ab\r\ncd\r", 1, {{"ab", false}, {"cd", false}, {"", true}}},
      {"a\rb\n\rc", 3, {{"ab", false}, {"c", true}}},
      {"a\nb\rc", 7, {{"abc", true}}},
      {"a\nb", -1, {{"ab", true}}},
      {"\n\n", 0, {{"", false}, {"", false}, {"", true}}},
  };
  for (const Case& c : cases) {
    for (const auto& s : StreamKinds(c.bytes)) {
      // The calls continue on one stream, so each line also shows where the call before it
      // stopped. For "ab\r\ncd", mode 4 drops the CR and ends at the LF, while mode 2 ends at both
      // and gives an empty line between them. In "a\rb\n\rc" with mode 3 the first CR follows 'a'
      // and is dropped; the second follows the LF and ends the line "ab".
      for (const auto& [line, eos] : c.lines) {
        bool got_eos = !eos;
        EXPECT_EQ(ReadLnStream(*s, got_eos, c.mode), line) << c.bytes << " mode " << c.mode;
        EXPECT_EQ(got_eos, eos) << c.bytes << " mode " << c.mode;
      }
    }
  }
}

TEST(FindInStream, StopsJustAfterTheTargetOrAtTheEnd) {
  for (const auto& s : StreamKinds("abc;def")) {
    EXPECT_TRUE(FindInStream(*s, ';'));
    EXPECT_EQ(s->GetPosition(), 4);
    // The search goes on from position 4, so the ';' already taken is not found again.
    EXPECT_FALSE(FindInStream(*s, ';'));
    EXPECT_EQ(s->GetPosition(), 7);
  }
}

TEST(ReadStreamUntil, StopsAfterTheStopTextInAnyCase) {
  struct Case {
    std::string bytes, stop, result, rest;
    int32_t status;
  } cases[] = {
      {"Hello WORLD!", "world", "Hello WORLD", "!", 0},
      {"Hello", "world", "Hello", "", -1},
      {"abc", "", "abc", "", -1},
      {"aaab", "aab", "aaab", "", 0},  // overlapping starts
      {"xABABACy", "abac", "xABABAC", "y", 0},
  };
  for (const Case& c : cases) {
    for (const auto& s : StreamKinds(c.bytes)) {
      // 7 is neither outcome, so the routine has to set the status itself. In "aaab" the third 'a'
      // does not fit "aab"; the matcher falls back from two matched bytes to one, takes the 'a' as
      // the second, and 'b' completes the text. Starting again from nothing there would miss it.
      int32_t status = 7;
      EXPECT_EQ(ReadStreamUntil(*s, c.stop, status), c.result) << c.bytes;
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(Rest(*s), c.rest);
    }
  }
}

TEST(ReadStreamUntilTagList, TheFirstEntryInListOrderWins) {
  struct Case {
    std::string bytes;
    std::vector<std::string> list;
    std::string result, rest;
    int32_t index;
  } cases[] = {
      {"xab", {"b", "ab"}, "xab", "", 0},
      {"xaB!", {"", "AB", "b"}, "xaB", "!", 1},
      {"abc", {}, "abc", "", -1},
      {"abc", {"zz"}, "abc", "", -1},
  };
  for (const Case& c : cases) {
    for (const auto& s : StreamKinds(c.bytes)) {
      int32_t index = 7;
      // In "xab" the byte 'b' completes both entries, and index 0 wins although "ab" is longer and
      // began earlier. In the second case the empty entry is passed over but still counts as a
      // place in the list, so "AB" has index 1.
      EXPECT_EQ(ReadStreamUntilTagList(*s, c.list, index), c.result);
      EXPECT_EQ(index, c.index);
      EXPECT_EQ(Rest(*s), c.rest);
    }
  }
}

// The counting adds matches in byte-wide lanes, many blocks of bytes before it sums them:
// lines as dense as every byte, lengths around the block and round sizes and every alignment
// of the start must give the plain count.
TEST(StreamAsStringAndCountLines, CountsAtEveryLengthAndDensity) {
  std::mt19937 rng(5);
  // One in this many bytes is an LF on average; 1 makes every byte an LF, the fullest load for the
  // counters.
  for (const int every : {1, 2, 37}) {
    // A counter of one byte holds at most 255, so the lengths lie just below, at and above 255
    // blocks of 64 bytes (16320), and past three such rounds.
    for (const size_t length :
         {size_t{0}, size_t{15}, size_t{63}, size_t{64}, size_t{65}, size_t{64 * 255 - 1},
          size_t{64 * 255}, size_t{64 * 255 + 17}, size_t{3 * 64 * 255 + 50}}) {
      for (size_t offset = 0; offset < 4; ++offset) {
        // The bytes before the offset may be LF too, so counting from the start of the data
        // instead of the position would show.
        std::string bytes(offset + length, 'x');
        for (size_t i = 0; i < bytes.size(); ++i)
          if (rng() % every == 0) bytes[i] = '\n';
        TStringStream s(bytes);
        s.SetPosition(static_cast<int64_t>(offset));
        EXPECT_EQ(CountLinesInStream(s), std::count(bytes.begin() + offset, bytes.end(), '\n'))
            << every << " " << length << " " << offset;
      }
    }
  }
}

TEST(StreamAsStringAndCountLines, ReadToTheEnd) {
  for (const auto& s : StreamKinds("a\nb")) {
    s->SetPosition(2);
    EXPECT_EQ(StreamAsString(*s), "a\nb");  // rewinds first
    EXPECT_EQ(s->GetPosition(), 3);
    s->SetPosition(0);
    EXPECT_EQ(CountLinesInStream(*s), 1);
    // The count before it left the position at the end, so no LF remains.
    EXPECT_EQ(CountLinesInStream(*s), 0);  // does not rewind
  }
  struct Case {
    std::string bytes;
    int32_t lines;
  } cases[] = {{"", 0}, {"a\r\nb\r\n", 2}, {"a\rb\r", 0}, {"\n\n\n", 3}, {"x\ny", 1}};
  for (const Case& c : cases)
    for (const auto& s : StreamKinds(c.bytes)) EXPECT_EQ(CountLinesInStream(*s), c.lines);
}

// A stream that refuses every read and write (Read gives -1), or whose Read raises.
class RefusingStream : public TStream {
 public:
  explicit RefusingStream(bool raise) : raise_(raise) {}
  // -1 checks that any result of 0 or less is taken as the end of the stream. The exception is a
  // plain runtime_error, unrelated to the read error of the streams.
  int32_t Read(void*, int32_t) override {
    if (raise_) throw std::runtime_error("device gone");
    return -1;
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

 private:
  bool raise_;
};

TEST(Primitives, StreamsThatRefuseGiveEndOfStreamResultsOrErrors) {
  RefusingStream s(false);
  bool flag = false;
  EXPECT_EQ(ReadLnStream(s, flag, 0), "");
  EXPECT_TRUE(flag);
  EXPECT_FALSE(FindInStream(s, 'x'));
  int32_t status = 7;
  EXPECT_EQ(ReadStreamUntil(s, "x", status), "");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(ReadStreamUntilTagList(s, {"x"}, status), "");
  EXPECT_EQ(status, -1);
  // The routine rewinds first, which this stream answers with position 0 without doing anything.
  EXPECT_EQ(StreamAsString(s), "");
  EXPECT_EQ(CountLinesInStream(s), 0);
  EXPECT_THROW(WriteStringStream(s, "x"), EWriteError);
  EXPECT_THROW(WriteExtendedToStream(s, 1.0_x), EWriteError);
  // Whether ReadBuffer fails because nothing arrives or because Read itself raises, the number
  // readers must absorb it, set the flag and return zero.
  for (bool raise : {false, true}) {
    RefusingStream r(raise);
    flag = false;
    EXPECT_EQ(ReadLongintFromStream(r, flag), 0);
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_EQ(ReadExtendedFromStream(r, flag), 0.0_x);
    EXPECT_TRUE(flag);
  }
}

// The bulk readers against the byte-at-a-time oracles on generated texts, across windows of
// the file stream's buffer.
TEST(Primitives, BulkReadersAgreeWithTheByteAtATimeAlgorithms) {
  // The fixed seed gives the same texts in every run.
  std::mt19937 rng(7);
  // Few distinct characters make line ends and stop texts frequent. Both cases of the letters test
  // the folding, 01 is a control byte that ends no line, and E9 is a byte above 127 that has to
  // stay in the line.
  const char alphabet[] = "aAbB\r\n\t \x01\xE9<>";
  for (int round = 0; round < 6; ++round) {
    // The sizes are 50, 450, 850, 1250 and 1650 bytes, then 200000, which is more than one file
    // buffer.
    size_t size = round < 5 ? 50 + round * 400 : 200000;
    std::string text(size, ' ');
    for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
    // Lines as long as the file buffer, too.
    if (round == 5) text.replace(1000, 140000, std::string(140000, 'q'));
    // Mode 5 has no line end, so the whole text comes back as one line without its control bytes.
    for (int32_t mode = 0; mode <= 5; ++mode) {
      // Reading uses the streams up, so each mode gets a fresh set and a fresh oracle.
      StreamKinds kinds(text);
      PlainStream oracle(text);
      bool eos_o = false;
      std::vector<std::string> expect;
      while (!eos_o) expect.push_back(PlainReadLn(oracle, eos_o, mode));
      for (const auto& s : kinds) {
        std::vector<std::string> got;
        bool eos = false;
        while (!eos) got.push_back(ReadLnStream(*s, eos, mode));
        // Comparing the whole sequence also catches a call that stopped at the wrong byte, as the
        // pieces after it would shift.
        ASSERT_EQ(got, expect) << "mode " << mode << " round " << round;
      }
    }
    // "aB" and "b" can be completed by the same byte, which tests the list order. 'q' is not in
    // the alphabet, so "qqq\r" cannot occur in the short texts, and they are read to the end.
    std::vector<std::vector<std::string>> lists = {
        {"ab"}, {"\n\n", "ba"}, {"<a", "aB", "b"}, {"qqq\r"}};
    for (const auto& list : lists) {
      StreamKinds kinds(text);
      PlainStream oracle(text);
      std::vector<std::pair<std::string, int32_t>> expect;
      // Runs until a call reports -1; that last piece, the unmatched rest of the text, is kept and
      // compared too.
      for (int32_t index = 0; index >= 0;) {
        std::string r = PlainUntil(oracle, list, index);
        expect.emplace_back(r, index);
      }
      for (const auto& s : kinds) {
        std::vector<std::pair<std::string, int32_t>> got;
        for (int32_t index = 0; index >= 0;) {
          // For a list of one entry, Status and the index agree (0 when met, -1 at the end), so
          // both routines can be held against the same expected pairs.
          std::string r = list.size() == 1 ? ReadStreamUntil(*s, list[0], index)
                                           : ReadStreamUntilTagList(*s, list, index);
          got.emplace_back(r, index);
        }
        ASSERT_EQ(got, expect) << list[0];
      }
    }
    for (const auto& s : StreamKinds(text)) {
      // Has to come before StreamAsString: it counts from the current position, while the other
      // rewinds by itself and leaves the stream at its end.
      EXPECT_EQ(CountLinesInStream(*s), std::count(text.begin(), text.end(), '\n'));
      EXPECT_EQ(StreamAsString(*s), text);
    }
  }
}

}  // namespace
}  // namespace Streams
