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
      {"\n\n!8\n", 3, ""},           // empty lines count as lines
      {"\x1f" "abc\n", 1, ""},       // a length character below the blank
      {"!80", 0, "a"},               // exactly as long as needed, without LF
      {"begin 644 x\n!80\nend\n#0V\n", 0, "a"},  // after the end nothing counts
      {"!80\nbegin 644 x\n", 2, "a"},  // begin only before data; as data it is too short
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

}  // namespace
}  // namespace Stringl
