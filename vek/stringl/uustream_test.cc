#include "vek/stringl/uustream.h"

#include <gtest/gtest.h>

#include <random>

#include "vek/stringl/uucode.h"

namespace Stringl {
namespace {

std::string EncodeInPieces(const std::string& data, size_t piece, bool framed) {
  TUUStreamEncoder uu = framed ? TUUStreamEncoder("644", "f") : TUUStreamEncoder();
  std::string out;
  for (size_t at = 0; at < data.size(); at += piece) uu.Feed(data.substr(at, piece), out);
  uu.Finish(out);
  return out;
}

// The text, cut into pieces of every size from 1 on, decodes the same.
TEST(UUStream, AnySplitGivesTheSameTextAndBytes) {
  std::mt19937 rng(3);
  std::string data(200, '\0');
  for (char& c : data) c = static_cast<char>(rng());
  std::string plain;
  for (size_t at = 0; at < data.size(); at += 45) plain += UUEncodeStr(data.substr(at, 45)) + "\n";
  for (bool framed : {false, true}) {
    const std::string text = framed ? "begin 644 f\n" + plain + "`\nend\n" : plain;
    for (size_t piece : {1, 2, 7, 44, 45, 46, 200}) {
      EXPECT_EQ(EncodeInPieces(data, piece, framed), text) << piece;
      TUUStreamDecoder dec;
      std::string out;
      for (size_t at = 0; at < text.size(); at += piece)
        ASSERT_TRUE(dec.Feed(std::string_view(text).substr(at, piece), out));
      ASSERT_TRUE(dec.Finish(out));
      EXPECT_EQ(out, data) << piece;
      EXPECT_EQ(dec.Framed(), framed);
      EXPECT_EQ(dec.Ended(), framed);
    }
  }
}

TEST(UUStream, LinesThatCannotBeUU) {
  struct Case {
    std::string text;
    int64_t error_line;
    std::string bytes;
  } cases[] = {
      {"#0V%T\n#0V%\n", 2, "Cat"},  // 3 bytes need 5 characters
      {"\n\n!8\n", 3, ""},          // empty lines count as lines
      {"\x1f"
       "abc\n",
       1, ""},                                   // a length character below the blank
      {"!80", 0, "a"},                           // exactly as long as needed, without LF
      {"begin 644 x\n!80\nend\n#0V\n", 0, "a"},  // after the end nothing counts
  };
  for (const Case& c : cases) {
    TUUStreamDecoder dec;
    std::string out;
    bool ok = dec.Feed(c.text, out) && dec.Finish(out);
    EXPECT_EQ(ok, c.error_line == 0) << c.text;
    EXPECT_EQ(dec.ErrorLine(), c.error_line) << c.text;
    EXPECT_EQ(out, c.bytes) << c.text;
  }
  EXPECT_EQ(UULineLength('`'), 1);
  EXPECT_EQ(UULineLength('M'), 61);
  EXPECT_EQ(UULineLength(' ' - 1), -1);
}

// What comes before a "begin" line is skipped, whatever it is; a frame must be ended; a line
// is read only as far as its length character asks, however long it is.
TEST(UUStream, PreamblesFramesAndLongLines) {
  const std::string long_line = "!80" + std::string(300000, 'q');
  struct Case {
    std::string text;
    bool ok;
    int64_t error_line;
    bool unended;
    std::string bytes;
  } cases[] = {
      {"From: a@b\nSubject: x\n\nbegin 644 x\n!80\nend\n", true, 0, false, "a"},
      {"!80\nbegin 644 x\n#0V%T\nend\n", true, 0, false, "Cat"},  // data before begin too
      {"begin 644 x\n#86)C\n", false, 0, true, "abc"},
      {"begin 644 x\n#86)C\nend", true, 0, false, "abc"},
      {"From: a@b\n!80\n", false, 1, false, ""},  // no begin: the header is a bad line
      {long_line + "\n" + long_line, true, 0, false, "aa"},
      {"begin 644 " + std::string(1000, 'n') + "\n!80\nend\n", true, 0, false, "a"},
  };
  for (const Case& c : cases) {
    for (size_t piece : {size_t{1}, size_t{7}, size_t{1} << 16}) {
      TUUStreamDecoder dec;
      std::string out;
      bool ok = true;
      for (size_t at = 0; ok && at < c.text.size(); at += piece)
        ok = dec.Feed(std::string_view(c.text).substr(at, piece), out);
      ok = dec.Finish(out) && ok;
      EXPECT_EQ(ok, c.ok) << c.text.substr(0, 40) << " " << piece;
      EXPECT_EQ(dec.ErrorLine(), c.error_line) << c.text.substr(0, 40);
      EXPECT_EQ(dec.Unended(), c.unended) << c.text.substr(0, 40);
      EXPECT_EQ(out, c.bytes) << c.text.substr(0, 40) << " " << piece;
    }
  }
  // Past the bytes held while a begin line may come, the lines are taken as the text.
  std::string plain;
  for (size_t i = 0; i < kUUHoldBytes / 45 + 2; ++i)
    plain += UUEncodeStr(std::string(45, 'z')) + "\n";
  TUUStreamDecoder dec;
  std::string out;
  const int64_t lines = static_cast<int64_t>(kUUHoldBytes / 45 + 2);
  EXPECT_FALSE(dec.Feed(plain + "begin 644 x\n", out));
  EXPECT_EQ(dec.ErrorLine(), lines + 1);
  EXPECT_EQ(out, std::string(static_cast<size_t>(lines) * 45, 'z'));
}

}  // namespace
}  // namespace Stringl
