#include "vek/platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

#include "vek/testing/bytes.h"

namespace vek::platform {
namespace {

using vek::testing::AllBytes;

TEST(CodePage, AsciiStaysAndLengthIsKept) {
  std::string ascii = AllBytes().substr(0, 128);
  EXPECT_EQ(AnsiToOem(ascii), ascii);
  EXPECT_EQ(OemToAnsi(ascii), ascii);
  EXPECT_EQ(AnsiToOem(AllBytes()).size(), 256u);
  EXPECT_EQ(OemToAnsi(AllBytes()).size(), 256u);
  EXPECT_EQ(AnsiToOem(""), "");
  std::string buf = "\xC4pfel";
  CharToOemBuff(buf.data(), buf.data(), buf.size());  // in place
  EXPECT_EQ(buf, AnsiToOem("\xC4pfel"));
}

// Letters that code page 437 and Windows-1252 share, both ways, on every host.
TEST(CodePage, Oem437LettersBothWays) {
  const int32_t before = GetOemCodePage();
  ASSERT_TRUE(SetOemCodePage(437));
  EXPECT_EQ(OemToAnsi("\x84"), "\xE4");
  EXPECT_EQ(AnsiToOem("\xE4"), "\x84");
  const std::string ansi = "\xE4\xC4\xF6\xD6\xFC\xDC\xDF\xE9\xE8\xE7\xF1\xA3";
  const std::string oem = "\x84\x8E\x94\x99\x81\x9A\xE1\x82\x8A\x87\xA4\x9C";
  EXPECT_EQ(AnsiToOem(ansi), oem);
  EXPECT_EQ(OemToAnsi(oem), ansi);
  std::string buf = "M\x84rz";
  OemToCharBuff(buf.data(), buf.data(), buf.size());
  EXPECT_EQ(buf, "M\xE4rz");
  SetOemCodePage(before);
}

// The host setting and the best fit are ours off Windows; on Windows they are the system's.
TEST(CodePage, Oem437And850WithBestFit) {
#ifdef _WIN32
  GTEST_SKIP() << "the host setting and the best fit are the system's on Windows";
#endif
  ASSERT_EQ(GetOemCodePage(), 437);
  struct Case {
    std::string ansi, oem, back;  // back: OemToAnsi(oem)
  } cp437[] = {
      {"\xC4\xF6\xFC\xDF\xE9", "\x8E\x94\x81\xE1\x82", "\xC4\xF6\xFC\xDF\xE9"},
      {"\xC0\xC8\xD5\xF8\xE3", "AEOoa", "AEOoa"},         // letters lacking: base letter
      {"\x93q\x94 \x96 \x85", "\"q\" - .", "\"q\" - ."},  // typographic marks: plain form
      {"\x80\xA4\x81", "???", "???"},                     // no counterpart, no best fit
      {"\xA0\xB5\xF7", "\xFF\xE6\xF6", "\xA0\xB5\xF7"},
  };
  for (const Case& c : cp437) {
    EXPECT_EQ(AnsiToOem(c.ansi), c.oem) << c.ansi;
    EXPECT_EQ(OemToAnsi(c.oem), c.back) << c.oem;
  }
  // Line drawing and Greek of 437 have no Windows-1252 counterpart.
  EXPECT_EQ(OemToAnsi("\xC9\xCD\xBB\xBA\xB3\xC4\xC5\xE0\xE3\xEC\xB0"), "+=+||-+ap8?");

  EXPECT_FALSE(SetOemCodePage(1252));
  EXPECT_EQ(GetOemCodePage(), 437);
  ASSERT_TRUE(SetOemCodePage(850));
  EXPECT_EQ(AnsiToOem("\xC0\xD5\xF8\x80"), "\xB7\xE5\x9B?");
  EXPECT_EQ(OemToAnsi("\xB7\xE5\x9B\xD5\xF2"), "\xC0\xD5\xF8i_");
  ASSERT_TRUE(SetOemCodePage(437));
  EXPECT_EQ(AnsiToOem("\xC0"), "A");
}

TEST(CodePage, CharactersWithACounterpartRoundTrip) {
#ifdef _WIN32
  GTEST_SKIP() << "the best fit is the system's on Windows, and it sends some marks to "
                  "line-drawing characters that come back as '+'";
#endif
  for (int32_t cp : {437, 850}) {
    if (!SetOemCodePage(cp)) continue;
    std::string oem = AnsiToOem(AllBytes());
    std::string back = OemToAnsi(oem);
    int images[256] = {};
    for (char c : oem) ++images[static_cast<unsigned char>(c)];
    for (int b = 0; b < 256; ++b) {
      // A byte whose OEM image it shares with another (a best fit, '?') cannot come back.
      if (images[static_cast<unsigned char>(oem[b])] != 1) continue;
      EXPECT_EQ(static_cast<unsigned char>(back[b]), b) << cp << " " << b;
    }
  }
  SetOemCodePage(437);
}

}  // namespace
}  // namespace vek::platform
