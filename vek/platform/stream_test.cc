/*
 * Tests the memory and string streams and the exact-count calls that TStream offers beside Read
 * and Write. NarrowStream, which takes only a set number of bytes in all, provokes short writes.
 * The last test carries bytes from a string stream through a memory stream to a temporary file and
 * back.
 */
#include "vek/platform/stream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "vek/testing/tempdir.h"

namespace vek::platform {
namespace {

// A stream that accepts at most `limit` bytes in all and reads nothing.
class NarrowStream : public TStream {
 public:
  explicit NarrowStream(int32_t limit) : limit_(limit) {}
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void*, int32_t Count) override {
    // Once "abc" has used up a limit of 3, min(1, 0) gives 0, the short write that makes
    // WriteBuffer raise.
    int32_t n = std::min(Count, limit_);
    limit_ -= n;
    return n;
  }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

 private:
  int32_t limit_;
};

TEST(Stream, BufferCallsRaiseOnShortTransfersKeepingWhatArrived) {
  TStringStream s("ab");
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_THROW(s.ReadBuffer(buf, 4), EReadError);
  EXPECT_EQ(std::string(buf, 4), "abxx");
  s.ReadBuffer(buf, 0);  // nothing asked, nothing raised
  NarrowStream narrow(3);
  narrow.WriteBuffer("abc", 3);
  EXPECT_THROW(narrow.WriteBuffer("d", 1), EWriteError);
  narrow.WriteBuffer("", 0);
  EXPECT_EQ(s.Write("zz", -1), 0);
  EXPECT_EQ(s.GetPosition(), 2);
}

TEST(Stream, MemoryStreamSizeClearAndWindow) {
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  m.SetSize(3);  // the position beyond the new end moves to it
  EXPECT_EQ(m.GetPosition(), 3);
  m.SetPosition(1);
  m.SetSize(10);
  EXPECT_EQ(m.GetPosition(), 1);
  EXPECT_EQ(std::memcmp(m.Memory(), "hel\0\0", 5), 0);
  EXPECT_EQ(m.View(), std::string_view("hel\0\0\0\0\0\0\0", 10));
  int64_t n = 0;
  const uint8_t* w = m.ReadWindow(n);
  ASSERT_EQ(n, 9);
  EXPECT_EQ(w[0], 'e');
  // Position 1 plus 9 reaches the end at 10, where the window is empty but not null; null means a
  // stream without windows, like plain below.
  m.Skip(9);
  EXPECT_NE(m.ReadWindow(n), nullptr);
  EXPECT_EQ(n, 0);
  m.Clear();
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.GetPosition(), 0);
  EXPECT_TRUE(m.View().empty());
  NarrowStream plain(0);
  EXPECT_EQ(plain.ReadWindow(n), nullptr);
}

TEST(Stream, CopyFromAndFiles) {
  TStringStream src("0123456789");
  src.SetPosition(2);
  TMemoryStream dst;
  EXPECT_EQ(dst.CopyFrom(src, 5), 5);
  EXPECT_EQ(src.GetPosition(), 7);
  // Only "789" is left, fewer than the 5 bytes asked for.
  EXPECT_THROW(dst.CopyFrom(src, 5), EReadError);
  vek::testing::TempDir dir;
  std::string name = dir.File("m.bin");
  dst.SaveToFile(name);
  // Just the first copy's bytes are compared, so the test does not fix what the failed copy left
  // in dst.
  EXPECT_EQ(vek::testing::TempDir::Read(name).substr(0, 5), "23456");
  TMemoryStream back;
  back.LoadFromFile(name);
  EXPECT_EQ(back.GetSize(), dst.GetSize());
  EXPECT_EQ(back.GetPosition(), 0);
  EXPECT_THROW(back.LoadFromFile(dir.File("none")), EFOpenError);
}

}  // namespace
}  // namespace vek::platform
