#include "vek/stringl/html.h"

#include <gtest/gtest.h>

#include <random>

#include "vek/vekbase/htmlentities.h"

namespace Stringl {
namespace {

TEST(Html, MakeStringHTMLCompatible) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a<b>c", "a&lt;b&gt;c"},
      {"x\xE9y", "x&#233;y"},
      {"a&b \"q\"\t", "a&b \"q\"\t"},
      {std::string("\x80\xFF\0", 3), std::string("&#128;&#255;\0", 13)},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeStringHTMLCompatible(c.in), c.out) << c.in;
}

TEST(Html, ResolveHTMLEntities) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a &lt;b&gt; &amp; &eacute;", "a <b> & \xE9"},
      {"&#65;&#x42;&#x6a;", "ABj"},
      {"&#X42;", "&#X42;"},
      {"&amp;lt;", "&lt;"},
      {"Tom & Jerry", "Tom & Jerry"},
      {"Tom & Jerry; x", "Tom & Jerry; x"},
      {"&#65 and more; x", "A x"},
      {"&AUML;", "&AUML;"},
      {"&Auml;&auml;&yuml;&nbsp;", "\xC4\xE4\xFF\xA0"},
      {"&#0;&#256;&#321;", "&#0;&#256;A"},
      {"&&lt;", "&<"},
      {"&lt", "&lt"},
      {"&quot;x&quot;;", "\"x\";"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveHTMLEntities(c.in), c.out) << c.in;
}

TEST(Html, SingleEntities) {
  EXPECT_EQ(HTMLEntityToAnsi("&lt"), '\0');
  EXPECT_EQ(HTMLEntityToAnsi("&#0;"), '\0');
  EXPECT_EQ(HTMLEntityToAnsi("&#xe9;"), '\xE9');
  EXPECT_EQ(HTMLEntityToAnsi("&#-191;"), 'A');  // the lowest 8 bits of the number read
  EXPECT_EQ(HTMLEntityToAnsi("&gt;x"), '\0');   // names are compared whole
  EXPECT_EQ(AnsiToHTMLEntity('\xE9'), "&#xE9;");
  EXPECT_EQ(AnsiToHTMLEntity('\x05'), "&#x5;");
  for (int c = 1; c < 256; ++c) {
    EXPECT_EQ(HTMLEntityToAnsi(AnsiToHTMLEntity(static_cast<char>(c))), static_cast<char>(c));
  }
  for (int c = 160; c < 256; ++c) {
    std::string_view e = Vekbase::HTMLLat1Entities[static_cast<uint8_t>(c)];
    EXPECT_EQ(HTMLEntityToAnsi(e), static_cast<char>(c)) << e;
  }
  EXPECT_EQ(Vekbase::HTMLLat1Entities[198], "&AElig;");
  EXPECT_EQ(Vekbase::HTMLLat1Entities[215], "&times;");
  EXPECT_EQ(Vekbase::HTMLLat1Entities[164], "&curren;");
  EXPECT_EQ(Vekbase::HTMLLat1Entities[159], "");
}

// The plain algorithm: replace in place, walking on by one character.
std::string PlainResolve(std::string t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '&') continue;
    size_t j = t.find(';', i);
    if (j == std::string::npos) continue;
    char c = HTMLEntityToAnsi(std::string_view(t).substr(i, j - i + 1));
    if (c != '\0') t.replace(i, j - i + 1, 1, c);
  }
  return t;
}

TEST(Html, ResolveAgreesWithThePlainAlgorithm) {
  const std::string alphabet = "&;#x0123456789ampltgquoAumlEacute ";
  std::mt19937 rng(3);
  for (int n = 0; n < 20000; ++n) {
    std::string s(rng() % 40, ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    ASSERT_EQ(ResolveHTMLEntities(s), PlainResolve(s)) << s;
  }
}

// Resolving a text piece by piece - the resolved beginning of what has come so far, the rest
// kept for the next piece - gives what resolving it whole gives, wherever the cuts fall.
TEST(Html, ResolvedLengthLetsATextBeResolvedInPieces) {
  static const char* const kBits[] = {"&",  "#", "x", "6", "5",   "0", " ",      ";",     "amp",
                                      "lt", "-", "+", "a", "uml", "A", "curren", "eacute"};
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int n = static_cast<int>(rng() % 30); n > 0; --n) text += kBits[rng() % std::size(kBits)];
    const size_t piece = rng() % 6 + 1;
    std::string out, carry;
    for (size_t at = 0; at < text.size(); at += piece) {
      carry += text.substr(at, piece);
      const size_t n = ResolvedLength(carry);
      ASSERT_LE(n, carry.size());
      out += ResolveHTMLEntities(std::string_view(carry).substr(0, n));
      carry.erase(0, n);
    }
    out += ResolveHTMLEntities(carry);
    ASSERT_EQ(out, ResolveHTMLEntities(text)) << text << " in pieces of " << piece;
  }
  // What is held back is no more than a reference still open.
  EXPECT_EQ(ResolvedLength("abc &am"), 4u);
  EXPECT_EQ(ResolvedLength("abc &ampxyzw"), 12u);  // longer than any name: never one
  EXPECT_EQ(ResolvedLength("&#0 x"), 5u);          // a number that ended at 0
  EXPECT_EQ(ResolvedLength("&#65 xx"), 0u);        // a later ';' makes it 'A'
  EXPECT_EQ(ResolvedLength("&# 6"), 0u);           // the digits may go on
}

}  // namespace
}  // namespace Stringl
