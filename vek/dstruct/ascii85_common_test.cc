/*
 * Checks the common-rule coder through string streams: fixed vectors in both directions, round
 * trips of random data, and texts with markers, white space or faults. The two helpers give each
 * call fresh streams, so no case depends on another. The fault offset is not asked for.
 */
#include "vek/dstruct/ascii85_common.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "vek/dstruct/ascii85.h"

namespace Dstruct {
namespace {

using vek::platform::TStringStream;

std::string Encode(const std::string& in) {
  TStringStream i(in), o;
  EncodeASCII85Common(i, o);
  return o.DataString();
}

std::pair<std::string, int32_t> Decode(const std::string& in) {
  TStringStream i(in), o;
  int32_t r = DecodeASCII85Common(i, o);
  return {o.DataString(), r};
}

TEST(ASCII85Common, CommonRuleVectors) {
  // Three zero bytes give "!!!!", since "z" stands for full groups only. Zero bytes are built with
  // a count because a literal would end at the first one.
  const std::pair<std::string, std::string> cases[] = {
      {"", "~>"},
      {"a", "@/~>"},
      {"ab", "@:B~>"},
      {"abc", "@:E^~>"},
      {"test", "FCfN8~>"},
      {std::string(4, '\0'), "z~>"},
      {std::string(3, '\0'), "!!!!~>"},
      {"\xff\xff\xff\xff", "s8W-!~>"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Encode(bytes), text);
    EXPECT_EQ(Decode(text), std::make_pair(bytes, kA85CommonOk)) << text;
  }
  // Full groups are the same as this library's own form; the final group is not.
  TStringStream in("testabc"), own;
  EncodeASCII85(in, own);
  EXPECT_EQ(own.DataString(), "FCfN8+B>H~>");
  EXPECT_EQ(Encode("testabc"), "FCfN8@:E^~>");
}

TEST(ASCII85Common, RoundTripOverLengthsAndBlockEnds) {
  std::mt19937 rng(11);
  // 65535 to 65537 put the end of the encoder's first block just before, at and inside a group's
  // start; the text is longer still, so the decoder crosses a block end too.
  for (size_t n : {1, 2, 3, 5, 65535, 65536, 65537, 200001}) {
    std::string data(n, '\0');
    for (char& c : data) c = static_cast<char>(rng() % 4 == 0 ? 0 : rng());
    EXPECT_EQ(Decode(Encode(data)).first, data) << n;
  }
}

TEST(ASCII85Common, MarkersSpacesAndFaults) {
  // "s8W-!" is 2^32 - 1, so the last digit one higher overflows. In the faulty cases `bytes` holds
  // what the groups before the fault gave.
  const struct {
    std::string text;
    std::string bytes;
    int32_t result;
  } cases[] = {
      {"<~@:E^~>", "abc", kA85CommonOk},
      {" <~ @:\r\nE\t^ ~>", "abc", kA85CommonOk},
      {"@:E^", "abc", kA85CommonOk},  // no end marker
      {"FCfN8~>ignored", "test", kA85CommonOk},
      {"FC{N8~>", "", kA85CommonBadChar},
      {"FCzN8~>", "", kA85CommonZInGroup},
      {"s8W-\"~>", "", kA85CommonOverflow},  // above 2^32 - 1
      {"FCfN8@~>", "test", kA85CommonLoneDigit},
      {"FCfN8~x", "test", kA85CommonBadChar},
      {"<x", "", kA85CommonBadChar},
      {"<^T,>~>", "VC@C", kA85CommonOk},  // a first "<" without "~" is a digit
      {"<", "", kA85CommonLoneDigit},
      {"<~<^T,>~>", "VC@C", kA85CommonOk},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Decode(c.text), std::make_pair(c.bytes, c.result)) << c.text;
}

}  // namespace
}  // namespace Dstruct
