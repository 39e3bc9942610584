/*
 * Runs vektool jobs on UTF-8 text and compares their output, exit codes and messages with fixed
 * expectations. The first two tests ask for UTF-8 by option, one for conversions that succeed and
 * one for input that must be refused. The last two are built outside Windows only: one sets the
 * locale and checks which side wins, the other shrinks the read blocks and compares with a run at
 * the default size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vek/platform/utf8.h"
#include "vek/testing/emulation.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;
using vek::testing::RunVektoolInLocale;
using vek::testing::TempDir;

struct Case {
  std::vector<std::string> args;
  std::string input;
  std::string out;
};

// The text jobs with UTF-8 asked for: input converted to Windows-1252, output back.
TEST(VektoolCharset, TextJobsConvertAtTheBoundary) {
  TempDir dir;
  const std::string program = dir.Write("p.txt", "copyall\ninsert \xC3\xBC\n");
  // Numeric references carry Windows-1252 values where the character has one: the euro sign is
  // byte 0x80, hence "&#128;", while U+4E2D has none and keeps its code point, 20013. The other
  // way, "&#x9C;" resolves to byte 0x9C, which is written as the UTF-8 pair C5 93. In the extract
  // case the inserted letter comes from the program file and appears as one correct character, so
  // that file must be converted like the input.
  const Case kCases[] = {
      {{"html", "escape"},
       "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80 <",
       "caf&#233; &#128; &#20013; &#128512; &lt;"},
      {{"html", "resolve"},
       "&eacute;&#128;&euro;&#x9C; \xC3\xA9",
       "\xC3\xA9\xE2\x82\xAC&euro;\xC5\x93 \xC3\xA9"},
      {{"oem2ansi"}, "\x8E\x81", "\xC3\x84\xC3\xBC"},  // OEM bytes in, text out
      {{"ansi2oem"}, "\xC3\x84pfel", "\x8Epfel"},      // text in, OEM bytes out
      {{"extract", program}, "caf\xC3\xA9", "caf\xC3\xA9\xC3\xBC"},
      {{"table", "xml2tsv"},
       "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"\">\n<numcols>1</numcols>\n"
       "<numrows>1</numrows>\n<cell ix=\"0\" iy=\"1\">\xC3\xA9</cell>\n"
       "<cell ix=\"1\" iy=\"1\">\xE2\x80\x9Cx\xE2\x80\x9D</cell>\n</strarray>\n",
       "\xC3\xA9\t\xE2\x80\x9Cx\xE2\x80\x9D\n"},
      {{"timestring", "45000", "5"}, "", "12:30p\n"},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> args = c.args;
    // timestring runs without the option; its expected output is ASCII, the same bytes in either
    // character set. The 45000 seconds are 12.5 hours, so 12:30p.
    if (c.args[0] != "timestring") args.push_back("--charset=utf8");
    auto r = RunVektool(args, c.input);
    EXPECT_EQ(r.exit_code, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
  // A table written as UTF-8 reads back as it was.
  const std::string tsv = "caf\xC3\xA9\t\xE2\x82\xAC 5\nx\ty\n";
  auto xml = RunVektool({"table", "tsv2xml", "--charset", "utf8"}, tsv);
  ASSERT_EQ(xml.exit_code, 0) << xml.err;
  // The accented letter must stand in the XML as raw UTF-8, not as a reference or encoded twice.
  EXPECT_NE(xml.out.find(">caf\xC3\xA9<"), std::string::npos) << xml.out;
  EXPECT_EQ(RunVektool({"table", "xml2tsv", "--charset", "utf8"}, xml.out).out, tsv);
}

// Input that is not UTF-8, or a character that Windows-1252 lacks, is an input error that
// names the place; what came before it is written.
TEST(VektoolCharset, BadTextIsAnErrorWithItsOffset) {
  struct Bad {
    std::vector<std::string> args;
    std::string input;
    const char* out;
    const char* why;
  };
  // Offsets count bytes of the input, not of the output: "ab &lt; " is 8 bytes long though it
  // resolves to 5, so the character after it is reported at 8. ED A0 80 would encode a surrogate
  // and C0 AF is an overlong form; UTF-8 allows neither, and the message names the first byte.
  const Bad kCases[] = {
      {{"html", "resolve"},
       "ab &lt; \xE4\xB8\xAD",
       "ab < ",
       "standard input, offset 8: U+4E2D has no Windows-1252 form"},
      {{"html", "escape"}, "x\xFFy", "x", "offset 1: the byte FF is not UTF-8"},
      {{"html", "escape"}, "\xED\xA0\x80", "", "offset 0: the byte ED is not UTF-8"},
      {{"html", "escape"}, "ok\xC3", "ok", "offset 2: the input ends inside a UTF-8 sequence (C3)"},
      {{"table", "tsv2xml"}, "a\t\xC0\xAF\n", "", "offset 2: the byte C0 is not UTF-8"},
      {{"ansi2oem"}, "\xE2\x82", "", "offset 0: the input ends inside a UTF-8 sequence (E2 82)"},
  };
  for (const Bad& c : kCases) {
    std::vector<std::string> args = c.args;
    args.push_back("--charset=utf8");
    auto r = RunVektool(args, c.input);
    EXPECT_EQ(r.exit_code, 2) << c.why;
    EXPECT_EQ(r.out, c.out) << c.why;
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    // Each message must also point to the option that reads the bytes as they are.
    EXPECT_NE(r.err.find("--charset cp1252"), std::string::npos) << r.err;
  }
  // A character set name outside the accepted ones is a usage error, with the same exit code as
  // bad input.
  EXPECT_EQ(RunVektool({"demo", "--charset", "latin9"}).exit_code, 2);
}

#ifndef _WIN32

// The locale decides unless --charset does; byte jobs never convert.
TEST(VektoolCharset, TheLocaleChoosesUnlessTheOptionDoes) {
  if (vek::testing::kEmulated)
    GTEST_SKIP() << "the statically linked cross build finds no UTF-8 locale under the emulator";
  const std::string cafe = "caf\xC3\xA9";
  struct Run {
    const char* locale;
    std::vector<std::string> args;
    const char* out;
  };
  // The C locale reads the two bytes of the accented letter, C3 and A9, as two characters, 195 and
  // 169. The "UTF-8" spelling checks that the option ignores case and the hyphen.
  const Run kRuns[] = {
      {"C.UTF-8", {"html", "escape"}, "caf&#233;"},
      {"C", {"html", "escape"}, "caf&#195;&#169;"},
      {"C.UTF-8", {"html", "escape", "--charset", "cp1252"}, "caf&#195;&#169;"},
      {"C", {"html", "escape", "--charset", "UTF-8"}, "caf&#233;"},
      {"POSIX", {"html", "escape"}, "caf&#195;&#169;"},
      {"C.UTF-8", {"grep", "-c", "caf.$"}, "0\n"},  // . is one byte of the two
      {"C.UTF-8", {"grep", "-c", "caf..$"}, "1\n"},
  };
  for (const Run& r : kRuns) {
    auto got = RunVektoolInLocale(r.locale, r.args, cafe);
    // Exit codes are not compared here, since grep ends with 1 when it counts no match.
    EXPECT_EQ(got.out, r.out) << r.locale << " " << r.args.back() << ": " << got.err;
  }
  EXPECT_EQ(RunVektoolInLocale("C.UTF-8", {"crc32"}, cafe).out,
            RunVektoolInLocale("C", {"crc32"}, cafe).out);

  auto demo = RunVektoolInLocale("C.UTF-8", {"demo"});
  ASSERT_EQ(demo.exit_code, 0) << demo.err;
  std::string back;
  // Converting the output back proves both that it is valid UTF-8 and that it holds only
  // characters Windows-1252 has.
  EXPECT_TRUE(vek::platform::Utf8ToCp1252(demo.out, back)) << "not UTF-8 of Windows-1252 text";
  EXPECT_NE(demo.out.find("\"caf\xC3\xA9 <b>\""), std::string::npos) << demo.out;
}

// A UTF-8 sequence cut by a block boundary converts as if whole, at every block size.
TEST(VektoolCharset, BlockBoundariesDoNotCutCharacters) {
  const std::string text =
      "\xC3\xA9&eacute;\xE2\x82\xAC<\xE4\xB8\xAD&amp;x\xF0\x9F\x98\x80\xC5\x93";
  for (const char* job : {"escape", "resolve"}) {
    // resolve gets its own input because it refuses characters that Windows-1252 lacks, which the
    // escape text contains on purpose. Both mix one-, two- and three-byte characters; the escape
    // text adds a four-byte one.
    const std::string input = job[0] == 'r' ? "a&eacute;\xC3\xA9\xE2\x82\xAC;&lt;\xC5\x93" : text;
    auto whole = RunVektool({"html", job, "--charset", "utf8"}, input);
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    for (const char* size : {"1", "2", "3", "5"}) {
      // env takes leading NAME=value words as settings and the first other word as the program, so
      // the block size must come before the command.
      std::vector<std::string> args = {std::string("VEKTOOL_BLOCK_SIZE=") + size};
      for (const std::string& word : vek::testing::VektoolCommand()) args.push_back(word);
      args.insert(args.end(), {"html", job, "--charset", "utf8"});
      auto cut = vek::testing::RunProgram("/usr/bin/env", args, input);
      EXPECT_EQ(cut.exit_code, 0) << cut.err;
      EXPECT_EQ(cut.out, whole.out) << job << " in blocks of " << size;
    }
  }
}

#endif

}  // namespace
