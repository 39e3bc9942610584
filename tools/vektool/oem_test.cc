/*
 * Runs the vektool ansi2oem and oem2ansi jobs and checks their bytes against the library's own
 * conversions.
 */
#include <gtest/gtest.h>

#include "vek/platform/codepage.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolOem, ConvertsInShortStringPieces) {
  std::string text;
  for (int i = 0; i < 700; ++i) text.push_back(static_cast<char>(i % 256));
  auto to_oem = RunVektool({"ansi2oem"}, text);
  ASSERT_EQ(to_oem.exit_code, 0) << to_oem.err;
  EXPECT_EQ(to_oem.out, vek::platform::AnsiToOem(text));
  auto to_ansi = RunVektool({"oem2ansi"}, to_oem.out);
  ASSERT_EQ(to_ansi.exit_code, 0) << to_ansi.err;
  // Not compared with text, since the round trip can lose letters: below, C0 becomes a plain A.
  EXPECT_EQ(to_ansi.out, vek::platform::OemToAnsi(to_oem.out));
#ifndef _WIN32
  // Split literal: "\x8EA" would read as one hex escape.
  EXPECT_EQ(RunVektool({"ansi2oem"}, "\xC4\xC0").out,
            "\x8E"
            "A");
  EXPECT_EQ(RunVektool({"ansi2oem", "--codepage", "850"}, "\xC4\xC0").out, "\x8E\xB7");
#endif
  EXPECT_EQ(RunVektool({"oem2ansi", "--codepage", "12"}, "x").exit_code, 2);
}

}  // namespace
