/*
 * Exercises the file stream through real files: exact position and size, refused directions, error
 * messages, share modes and reads across buffer refills. A random test applies the same operations
 * to a file stream and a memory stream and stops at the first difference. Many tests put the
 * stream in an inner scope, since its buffered bytes are sure to be in the file only after it is
 * destroyed or flushed. The failure test uses a POSIX device that refuses every write as if the
 * disk were full.
 */
#include "vek/platform/filestream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "vek/testing/emulation.h"
#include "vek/testing/tempdir.h"

namespace vek::platform {
namespace {

using vek::testing::TempDir;

// Reads in pieces of up to 1000 bytes until Read returns 0 or -1, so a failure ends the text just
// as the end of the file does.
std::string ReadAll(TStream& s) {
  std::string out;
  char buf[1000];
  int32_t n;
  while ((n = s.Read(buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

TEST(FileStream, WritesAndReadsBackWithExactPositionAndSize) {
  TempDir dir;
  std::string name = dir.File("a.bin");
  {
    TFileStream f(name, fmCreate);
    f.WriteBuffer("hello world", 11);
    EXPECT_EQ(f.GetPosition(), 11);
    EXPECT_EQ(f.GetSize(), 11);  // bytes still in the buffer count
    f.SetPosition(6);
    char c[5];
    f.ReadBuffer(c, 5);  // a read after a write sees the written bytes
    EXPECT_EQ(std::string(c, 5), "world");
    f.SetPosition(0);
    // The position is back at 0, so "J" replaces the "h" and the size stays 11; the "!" written at
    // the end then makes it 12.
    f.WriteBuffer("J", 1);  // a write after a read lands at the position
    EXPECT_EQ(f.GetPosition(), 1);
    f.Seek(0, soEnd);
    f.WriteBuffer("!", 1);
    EXPECT_EQ(f.GetSize(), 12);
  }
  // The stream is gone by now, so its destructor has written the last buffered byte.
  EXPECT_EQ(TempDir::Read(name), "Jello world!");
  {
    TFileStream f(name, fmOpenReadWrite);
    f.SetSize(5);
    // Cutting the file to 5 bytes does not move a position that is still inside it.
    EXPECT_EQ(f.GetPosition(), 0);
    f.Seek(0, soEnd);
    EXPECT_EQ(f.GetPosition(), 5);
    f.SetSize(2);  // the position beyond the new end moves to it
    EXPECT_EQ(f.GetPosition(), 2);
  }
  EXPECT_EQ(TempDir::Read(name), "Je");
  {
    TFileStream f(name, fmCreate);  // empties an existing file
    EXPECT_EQ(f.GetSize(), 0);
  }
  EXPECT_EQ(TempDir::Read(name), "");
}

// Applies the same random mix of operations to a file stream and to a memory stream and
// requires the same answers throughout, with blocks around the buffer size.
TEST(FileStream, BehavesAsAMemoryStreamUnderMixedOperations) {
  TempDir dir;
  std::string name = dir.File("mix.bin");
  // The fixed seed makes a failing step come up again on the next run.
  std::mt19937 rng(12345);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // One length in ten lies between 100000 and 300000, on both sides of the 131072-byte buffer,
  // which reaches the direct transfers as well as the buffered ones. Another tenth is 0 to 4,
  // which includes empty requests.
  auto length = [&] {
    switch (pick(0, 9)) {
      case 0:
        return pick(100000, 300000);
      case 1:
        return pick(0, 4);
      default:
        return pick(1, 3000);
    }
  };
  for (int round = 0; round < 4; ++round) {
    TMemoryStream mem;
    {
      // fmCreate empties the file left by the round before, so both streams start with nothing.
      TFileStream file(name, fmCreate);
      for (int step = 0; step < 400; ++step) {
        // Writes and reads get two of the seven numbers each, a seek and a window one each. The
        // last number resizes only one time in four, so that the content has time to grow.
        int op = pick(0, 6);
        if (op <= 1) {
          std::string data(static_cast<size_t>(length()), '\0');
          for (char& c : data) c = static_cast<char>(pick(0, 255));
          ASSERT_EQ(file.Write(data.data(), static_cast<int32_t>(data.size())),
                    mem.Write(data.data(), static_cast<int32_t>(data.size())));
        } else if (op <= 3) {
          int n = length();
          std::string a(static_cast<size_t>(n), '\0'), b(static_cast<size_t>(n), '\0');
          int32_t ra = file.Read(a.data(), n), rb = mem.Read(b.data(), n);
          ASSERT_EQ(ra, rb) << "step " << step;
          // Only the bytes that were delivered are compared; a result of -1 compares two empty
          // strings.
          ASSERT_EQ(a.substr(0, static_cast<size_t>(std::max(ra, 0))),
                    b.substr(0, static_cast<size_t>(std::max(rb, 0))));
        } else if (op == 4) {
          auto origin = static_cast<TSeekOrigin>(pick(0, 2));
          // From the beginning the target may lie up to 10 bytes past the end. The other origins
          // take offsets down to -2000, which can aim before the start, where both streams have to
          // stop at 0.
          int64_t offset = origin == soBeginning ? pick(0, static_cast<int>(mem.GetSize()) + 10)
                                                 : pick(-2000, 100);
          ASSERT_EQ(file.Seek(offset, origin), mem.Seek(offset, origin));
        } else if (op == 5) {
          int64_t fa = 0, ma = 0;
          const uint8_t* fw = file.ReadWindow(fa);
          const uint8_t* mw = mem.ReadWindow(ma);
          ASSERT_NE(fw, nullptr);
          // The two windows may differ in length, as the file stream offers only what it has
          // buffered. They must agree on whether there is anything left at all.
          ASSERT_EQ(fa == 0, ma == 0);
          // The step is limited to what both windows hold, so both streams skip the same distance.
          int64_t k = std::min<int64_t>({fa, ma, pick(0, 500)});
          ASSERT_EQ(std::string(fw, fw + k), std::string(mw, mw + k));
          file.Skip(k);
          mem.Skip(k);
        } else if (pick(0, 3) == 0) {
          // Up to 5 bytes more than the present size, so the call grows the content as well as
          // cutting it.
          int64_t size = pick(0, static_cast<int>(mem.GetSize()) + 5);
          file.SetSize(size);
          mem.SetSize(size);
        }
        // Checked after every step, so a wrong position is reported where it arises and not at
        // some later read.
        ASSERT_EQ(file.GetPosition(), mem.GetPosition()) << "step " << step;
        ASSERT_EQ(file.GetSize(), mem.GetSize()) << "step " << step;
      }
    }
    // The file stream's scope has ended, so the comparison covers the bytes that its destructor
    // wrote.
    ASSERT_EQ(TempDir::Read(name), std::string(reinterpret_cast<const char*>(mem.Memory()),
                                               static_cast<size_t>(mem.GetSize())));
  }
}

TEST(FileStream, RefusesTheDirectionItWasNotOpenedFor) {
  TempDir dir;
  std::string name = dir.Write("r.txt", "abc");
  {
    TFileStream f(name, fmOpenRead);
    // Write reports the refusal by its count, while WriteBuffer turns the same refusal into an
    // exception.
    EXPECT_EQ(f.Write("x", 1), 0);
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
    char c[3];
    f.ReadBuffer(c, 3);
    EXPECT_EQ(std::string(c, 3), "abc");
    char more[4] = {};
    // The three bytes have been read, so a request for four more meets the end of the file and
    // raises.
    EXPECT_THROW(f.ReadBuffer(more, 4), EReadError);  // past the end
  }
  {
    TFileStream f(name, fmOpenWrite);
    char c;
    EXPECT_LE(f.Read(&c, 1), 0);
    EXPECT_THROW(f.ReadBuffer(&c, 1), EReadError);
    int64_t n = 5;
    // nullptr tells a refused direction apart from the end of the file, where the window is empty
    // but not null.
    EXPECT_EQ(f.ReadWindow(n), nullptr);
    // Opening for writing does not empty the file, so only the first of its three bytes changes.
    f.WriteBuffer("X", 1);
  }
  EXPECT_EQ(TempDir::Read(name), "Xbc");
}

TEST(FileStream, OpenFailuresNameTheFile) {
  TempDir dir;
  struct Case {
    std::string name;
    uint16_t mode;
    bool create_error;
  };
  // A directory counts as a failed open, and a missing parent directory as a failed create. Each
  // must raise the class that belongs to its mode.
  for (const Case& c :
       {Case{dir.File("missing.txt"), fmOpenRead, false},
        Case{dir.File("missing.txt"), fmOpenReadWrite, false}, Case{dir.path(), fmOpenRead, false},
        Case{dir.File("no/such/dir.txt"), fmCreate, true}}) {
    try {
      TFileStream f(c.name, c.mode);
      ADD_FAILURE() << c.name << " opened";
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(c.create_error) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"" + c.name + "\""), std::string::npos);
    } catch (const EFOpenError& e) {
      EXPECT_FALSE(c.create_error) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"" + c.name + "\""), std::string::npos);
    }
  }
}

#ifndef _WIN32
TEST(FileStream, WriteAndReadFailuresNameTheFileAndTheReason) {
  // The device that is always full: a large write goes straight to it, a small one fails when
  // the buffer is written out. A short read names the file alone: nothing failed in the
  // system.
  const std::string big(300000, 'x');
  // Turns a stream exception into its message, and a normal return into "no error", so that every
  // outcome can be compared as text.
  auto message_of = [](auto&& op) {
    try {
      op();
    } catch (const EStreamError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  TFileStream full("/dev/full", fmOpenWrite);
  const std::string reason = std::strerror(ENOSPC);
  // 300000 bytes exceed the buffer, so the device refuses them within this very call.
  EXPECT_EQ(message_of([&] { full.WriteBuffer(big.data(), 300000); }),
            "Stream write error: " + reason + ": \"/dev/full\"");
  // One byte fits in the buffer, so the write returns normally and the error appears only at the
  // flush.
  full.WriteBuffer("x", 1);
  EXPECT_EQ(message_of([&] { full.FlushBuffer(); }),
            "Stream write error: " + reason + ": \"/dev/full\"");
  // A write that returned normally is never lost without a word: flushed, or written out as
  // the stream goes, its failure raises.
  for (int32_t n : {1, 4096, 10000, 12000, 20000}) {
    // All these sizes are below the buffer size, so nothing reaches the device before FlushBuffer.
    const std::string small(static_cast<size_t>(n), 'z');
    TFileStream f("/dev/full", fmOpenWrite);
    f.WriteBuffer(small.data(), n);
    EXPECT_TRUE(f.HasPendingWrites());
    EXPECT_EQ(message_of([&] { f.FlushBuffer(); }),
              "Stream write error: " + reason + ": \"/dev/full\"")
        << n;
    // A failed flush gives the bytes up, so the destructor has nothing left to write and the test
    // process goes on.
    EXPECT_FALSE(f.HasPendingWrites());
  }
  GTEST_FLAG_SET(death_test_style, vek::testing::kDeathTestStyle);
  // The block runs in a child process, which has to end with this message on its error output. The
  // parentheses are escaped because the text is a regular expression.
  EXPECT_DEATH(
      {
        TFileStream f("/dev/full", fmOpenWrite);
        f.WriteBuffer(big.data(), 10000);
      },
      "Stream write error: " + reason + ": \"/dev/full\" \\(a file stream was destroyed");
  // While an exception unwinds the owner, the bytes are dropped: the owner is failing anyway.
  EXPECT_THROW(
      {
        TFileStream f("/dev/full", fmOpenWrite);
        f.WriteBuffer(big.data(), 10000);
        throw std::runtime_error("the owner's own failure");
      },
      std::runtime_error);
  TempDir dir;
  TFileStream ok(dir.Write("short", "ab"), fmOpenRead);
  char buf[4];
  // The file holds two bytes and four are wanted. The system reported no error, so the message has
  // no reason in it.
  EXPECT_EQ(message_of([&] { ok.ReadBuffer(buf, 4); }),
            "Stream read error: \"" + dir.File("short") + "\"");
}
#endif

TEST(FileStream, ExclusiveShareModeKeepsOtherStreamsOut) {
  TempDir dir;
  std::string name = dir.Write("s.txt", "x");
  {
    TFileStream first(name, fmOpenRead | fmShareExclusive);
    // The second stream denies nothing itself; the exclusive mode of the first is enough to keep
    // it out.
    EXPECT_THROW(TFileStream(name, fmOpenRead | fmShareDenyNone), EFOpenError);
    EXPECT_THROW(TFileStream(name, fmCreate | fmShareDenyNone), EFCreateError);
  }
  EXPECT_EQ(TempDir::Read(name), "x");  // a refused create left the file alone
  {
    TFileStream reader(name, fmOpenRead | fmShareDenyNone);
    // Denying writers does not conflict with a stream that only reads, so both are open together.
    TFileStream other(name, fmOpenRead | fmShareDenyWrite);
    // An exclusive open is refused while others hold the file, and succeeds below once both
    // readers are gone.
    EXPECT_THROW(TFileStream(name, fmOpenReadWrite | fmShareExclusive), EFOpenError);
  }
  TFileStream again(name, fmOpenReadWrite | fmShareExclusive);
  EXPECT_EQ(again.GetSize(), 1);
}

TEST(FileStream, ByteAtATimeReadsMatchTheFile) {
  TempDir dir;
  std::string data;
  // i * 7 alone repeats every 256 bytes, and the buffer size is a multiple of 256, so a buffer
  // read twice or left out could go unnoticed. The slowly growing i / 1000 makes the blocks
  // differ.
  for (int i = 0; i < 300000; ++i) data += static_cast<char>(i * 7 + i / 1000);
  std::string name = dir.Write("big.bin", data);
  TFileStream f(name, fmOpenRead);
  std::string got;
  char c;
  while (f.Read(&c, 1) == 1) got += c;
  EXPECT_EQ(got, data);
  EXPECT_EQ(f.GetPosition(), static_cast<int64_t>(data.size()));
  // The read that met the end emptied the buffer, so going back ten bytes has to fetch them from
  // the file again.
  f.SetPosition(299990);
  EXPECT_EQ(ReadAll(f), data.substr(299990));
}

}  // namespace
}  // namespace vek::platform
