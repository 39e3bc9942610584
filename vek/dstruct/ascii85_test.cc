/*
 * Checks the library's own base-85 form against fixed texts and against a second, plainly written
 * encoder and decoder. Random and boundary inputs go through both implementations, which must
 * agree on the bytes and, when decoding, on the result code; the noise test compares the final
 * stream position as well. The random generators have fixed seeds, so a failing input comes back
 * on the next run.
 */
#include "vek/dstruct/ascii85.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace Dstruct {
namespace {

using vek::platform::TStringStream;

std::string Encode(const std::string& in) {
  TStringStream i(in), o;
  EncodeASCII85(i, o);
  return o.DataString();
}

// What a decoder leaves behind, in one value, so that the tested and the plain decoder can be
// compared field by field.
struct Decoded {
  std::string bytes;
  int32_t result;
  int64_t position;  // of the input afterwards
};

Decoded Decode(const std::string& in) {
  TStringStream i(in), o;
  int32_t r = DecodeASCII85(i, o);
  return {o.DataString(), r, i.GetPosition()};
}

// The encoder and decoder written out plainly, four bytes or one character per stream read.
std::string PlainEncode(const std::string& in) {
  TStringStream i(in);
  std::string out;
  for (;;) {
    uint8_t b[4];
    int32_t n = i.Read(b, 4);
    if (n == 0) break;
    uint32_t v = 0;
    // A short group is not padded: its n bytes alone form the number.
    for (int j = 0; j < n; ++j) v = v * 256 + b[j];
    if (n == 4 && v == 0) {
      out += 'z';
    } else {
      // One digit more than bytes is enough, as 85^(n+1) exceeds 256^n for n up to 4. "a" is 97 =
      // 1 * 85 + 12, written as "\"-".
      std::string digits(n + 1, ' ');
      for (int j = n; j >= 0; --j, v /= 85) digits[j] = static_cast<char>(v % 85 + 33);
      out += digits;
    }
    if (n < 4) break;
  }
  return out + "~>";
}

Decoded PlainDecode(const std::string& in) {
  TStringStream i(in);
  std::string out;
  int32_t result = 0;
  // Gives the next character that is no CR or LF, or -1 at the end of the input.
  auto next = [&i]() -> int {
    uint8_t c;
    do {
      if (i.Read(&c, 1) != 1) return -1;
    } while (c == 13 || c == 10);
    return c;
  };
  for (;;) {
    int c = next();
    if (c < 0) break;
    // Only a "z" at the start of a group means four zero bytes; further in it falls to the digit
    // loop and sets -2.
    if (c == 'z') {
      out.append(4, '\0');
      continue;
    }
    std::string g(1, static_cast<char>(c));
    bool stop = false;
    // A "~" does not stop the filling, so the group holding it can take characters behind the
    // marker, and the position shows that.
    while (g.size() < 5) {
      int d = next();
      if (d < 0) {
        stop = true;
        break;
      }
      g += static_cast<char>(d);
    }
    size_t k = g.size();
    // The last "~" in the group ends the text; an earlier one counts as an invalid digit.
    if (size_t t = g.rfind('~'); t != std::string::npos) {
      k = t;
      stop = true;
    }
    // Sums wrap in 32 bits here, without a fault.
    uint32_t v = 0;
    for (size_t j = 0; j < k; ++j) {
      uint8_t ch = static_cast<uint8_t>(g[j]);
      v = v * 85 + (ch - 33u);
      // A later invalid character overwrites the code of an earlier one.
      if (ch < '!' || ch > 'u') result = ch == 'z' ? -2 : -1;
    }
    // The k - 1 low bytes are kept, highest first. "+B" is 10 * 85 + 33 = 883, and its low byte
    // 115 is "s"; a group of one digit gives nothing.
    for (size_t j = 1; j < k; ++j) out += static_cast<char>(v >> (8 * (k - 1 - j)));
    if (stop) break;
  }
  return {out, result, i.GetPosition()};
}

TEST(Ascii85, EncodesKnownTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "~>"},
      {std::string(4, '\0'), "z~>"},
      {std::string(3, '\0'), "!!!!~>"},
      {std::string(8, '\0') + "a", "zz\"-~>"},
      {"abc", "+B>H~>"},
      {"test", "FCfN8~>"},
      {"\xFF\xFF\xFF\xFF", "s8W-!~>"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(Encode(in), out);
    Decoded d = Decode(out);
    EXPECT_EQ(d.bytes, in) << out;
    EXPECT_EQ(d.result, 0) << out;
  }
}

TEST(Ascii85, RoundTripsEveryLengthAndAcrossBlocks) {
  std::mt19937 gen(3);
  std::vector<size_t> lengths;
  // Lengths up to 40 meet each size of final group several times; those below lie on both sides of
  // 65536.
  for (size_t n = 0; n <= 40; ++n) lengths.push_back(n);
  for (size_t n = 65530; n <= 65542; ++n) lengths.push_back(n);
  lengths.push_back(200001);
  for (size_t n : lengths) {
    std::string in(n, '\0');
    // Zeroing about a third of the bytes makes whole zero groups, and so "z", turn up among
    // ordinary ones.
    for (auto& c : in) c = static_cast<char>(gen() % 3 == 0 ? 0 : gen());
    std::string text = Encode(in);
    ASSERT_EQ(text, PlainEncode(in)) << n;
    Decoded d = Decode(text);
    ASSERT_EQ(d.bytes, in) << n;
    ASSERT_EQ(d.result, 0);
  }
}

TEST(Ascii85, GroupValuesAtTheDigitBoundaries) {
  // Whole stretches of groups whose values sit at the edges of each digit (85^k - 1, 85^k,
  // the top of 32 bits), in both directions, against the plain forms; and groups of the
  // highest digits, whose sums wrap in 32 bits.
  std::vector<uint32_t> values = {1, 0xFFFFFFFFu, 0xFFFFFFFEu, 4437053124u - 0x100000000u};
  // p runs through 1, 85, 7225, 614125 and 52200625. The next product wraps to 142085829, still
  // above the limit, so the loop ends. The first round also adds 0, which is written as "z".
  for (uint32_t p = 1; p <= 52200625u; p *= 85) values.insert(values.end(), {p - 1, p, p + 1});
  std::string in;
  for (int turn = 0; turn < 3; ++turn)
    for (uint32_t v : values)
      for (int b = 3; b >= 0; --b) in += static_cast<char>(v >> (8 * b));
  std::string text = Encode(in);
  ASSERT_EQ(text, PlainEncode(in));
  EXPECT_EQ(Decode(text).bytes, in);
  // "uuuuu" wraps to 142085828 and "s8W-\"" to 0, while "s8W-!" is the highest value that fits.
  for (const char* group : {"uuuuu", "s8W-!", "s8W-\"", "!!!!!"}) {
    std::string wrapped;
    while (wrapped.size() < 100) wrapped += group;
    Decoded want = PlainDecode(wrapped), got = Decode(wrapped);
    EXPECT_EQ(got.bytes, want.bytes) << group;
    EXPECT_EQ(got.result, want.result) << group;
  }
}

// The "xx" before the input position must not be encoded, and the "ab" before the output position
// must survive.
TEST(Ascii85, EncodesFromThePositionOn) {
  TStringStream i("xxtest"), o("ab");
  i.SetPosition(2);
  o.SetPosition(2);
  EncodeASCII85(i, o);
  EXPECT_EQ(o.DataString(), "abFCfN8~>");
}

TEST(Ascii85, DecoderEdgeCases) {
  struct Case {
    std::string text, bytes;
    int32_t result;
    int64_t position;
  };
  // The position counts the skipped CR and LF too. In "+B~>FCfN8" the first group takes "+B~>F",
  // so the input stands at 5.
  const Case cases[] = {
      {"~>", "", 0, 2},
      {"FC\r\nfN8~>", "test", 0, 9},
      {"F\nC\nf\nN\n8\n~>", "test", 0, 12},
      {"+B>H", "abc", 0, 4},                  // input ends inside the group: k - 1 bytes
      {"FCfN8+B>H~>tail", "testabc", 0, 10},  // the group ends at the "~"
      {"+B~>FCfN8", "s", 0, 5},               // behind the marker: taken, not decoded
      {"FCzN8~>", "tg\xA7\xE8", -2, 7},
      {"FC N8~>", "t]\xBB\xDE", -1, 7},
      {"zz~>", std::string(8, '\0'), 0, 4},
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    Decoded d = Decode(c.text);
    EXPECT_EQ(d.bytes, c.bytes) << c.text;
    EXPECT_EQ(d.result, c.result) << c.text;
    EXPECT_EQ(d.position, c.position) << c.text;
  }
}

TEST(Ascii85, DecoderMatchesThePlainFormOnNoise) {
  // Mixes digits with "z", "~", line breaks, a blank and bytes outside the digit range, so markers
  // and invalid characters land at varying places within groups.
  const std::string alphabet = "!!FCfN8uuz~>\r\n v\x01\xff";
  std::mt19937 gen(11);
  for (int round = 0; round < 3000; ++round) {
    // The last ten rounds use 70000 characters or more, the others fewer than 40.
    size_t n = round < 2990 ? gen() % 40 : 70000 + gen() % 1000;
    std::string text(n, ' ');
    // Long inputs are mostly digits so that they reach the second block.
    for (auto& c : text)
      c = n > 1000 && gen() % 500 ? static_cast<char>('!' + gen() % 85)
                                  : alphabet[gen() % alphabet.size()];
    Decoded want = PlainDecode(text), got = Decode(text);
    ASSERT_EQ(got.bytes, want.bytes) << text;
    ASSERT_EQ(got.result, want.result) << text;
    // Equal positions show that both decoders took the same number of characters behind a marker.
    ASSERT_EQ(got.position, want.position) << text;
  }
}

}  // namespace
}  // namespace Dstruct
