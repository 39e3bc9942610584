// The input helper in the tool's own process: a regular file mapped in small windows gives the
// bytes reads give, whatever the block; a file cut short while it is mapped is a Failure at
// the next block or at the end, never its end; and what a file grows by is read after its
// windows. (On one processor files are read, not mapped.)
#include "tools/vektool/input.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/readahead.h"
#include "vek/platform/filemap.h"
#include "vek/platform/files.h"
#include "vek/testing/bytes.h"
#include "vek/testing/env.h"
#include "vek/testing/tempdir.h"

namespace {

namespace p = vek::platform;

// Blocks of 1000 bytes and windows of one page (the first Input of this process fixes both).
class InputTest : public ::testing::Test {
 protected:
  InputTest() : block_("VEKTOOL_BLOCK_SIZE", "1000"), window_("VEKTOOL_WINDOW_SIZE", "1") {}
  static std::string Pattern(size_t n) { return vek::testing::PatternBytes(n, 99); }
  vek::testing::ScopedEnv block_, window_;
  vek::testing::TempDir dir_;
};

TEST_F(InputTest, WindowsGiveTheBytesReadsGive) {
  ASSERT_EQ(vektool::BlockSize(), 1000u);
  ASSERT_EQ(vektool::WindowSize(), p::TFileWindow::Granularity());
  const size_t page = p::TFileWindow::Granularity();
  for (size_t size : {size_t{1}, size_t{999}, size_t{1000}, page, 3 * page + 1, 7 * page + 555}) {
    const std::string text = Pattern(size), name = dir_.Write("f", text);
    std::string pieces;
    vektool::Input in(name);
    std::string_view piece;
    while (in.Next(piece)) {
      EXPECT_EQ(piece.size(), std::min<size_t>(1000, text.size() - pieces.size())) << size;
      pieces += piece;
    }
    EXPECT_TRUE(pieces == text) << size;
    EXPECT_TRUE(vektool::Input(name).ReadAll() == text) << size;
  }
}

TEST_F(InputTest, WhatAFileGrowsByIsReadAfterItsWindows) {
  const std::string text = Pattern(5 * p::TFileWindow::Granularity() + 10),
                    name = dir_.Write("f", text);
  vektool::Input in(name);
  std::string_view piece;
  ASSERT_TRUE(in.Next(piece));
  std::string all(piece);
  const p::THandle other = p::FileOpen(name, p::fmOpenReadWrite | p::fmShareDenyNone);
  ASSERT_NE(other, p::kInvalidHandle);
  ASSERT_EQ(p::FileSeek(other, 0, 2), static_cast<int64_t>(text.size()));
  ASSERT_EQ(p::FileWrite(other, "more", 4), 4);
  p::FileClose(other);
  while (in.Next(piece)) all += piece;
  EXPECT_TRUE(all == text + "more");
}

#ifndef _WIN32  // Windows refuses to shorten a mapped file
// Cut after the first block: inside a later window, inside the first, to nothing, and within
// the last page (where no page faults, so only the end can tell).
TEST_F(InputTest, AFileCutShortWhileReadIsAFailure) {
  if (!vektool::ReadAheadPays()) GTEST_SKIP() << "one processor: the file is read";
  const size_t page = p::TFileWindow::Granularity();
  struct Case {
    size_t size, cut;
  };
  const Case cases[] = {{6 * page, 3 * page + 100},
                        {6 * page, 1500},
                        {6 * page, 0},
                        {2 * page + 900, 2 * page + 700}};
  for (const Case& c : cases) {
    const std::string text = Pattern(c.size), name = dir_.Write("f", text);
    vektool::Input in(name);
    std::string_view piece;
    ASSERT_TRUE(in.Next(piece));
    const p::THandle other = p::FileOpen(name, p::fmOpenReadWrite | p::fmShareDenyNone);
    ASSERT_NE(other, p::kInvalidHandle);
    ASSERT_TRUE(p::FileTruncate(other, static_cast<int64_t>(c.cut)));
    p::FileClose(other);
    // The bytes before the cut are the file's and zeros follow them; the failure comes at
    // the block after the one that met the first page past the cut.
    std::string message;
    size_t got = piece.size();
    try {
      while (in.Next(piece)) {
        const size_t real = got < c.cut ? std::min(piece.size(), c.cut - got) : 0;
        EXPECT_TRUE(piece == text.substr(got, real) + std::string(piece.size() - real, '\0'))
            << got;
        got += piece.size();
      }
    } catch (const vektool::Failure& f) {
      message = f.what();
    }
    EXPECT_EQ(message, "cannot read '" + name + "': the file shrank while it was read")
        << c.size << " cut to " << c.cut;
    EXPECT_LE(got, (c.cut / page + 1) * page + 1000) << c.size << " cut to " << c.cut;
    EXPECT_FALSE(in.Next(piece)) << "after the failure";
  }
}
#endif

}  // namespace
