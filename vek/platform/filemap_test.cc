// File windows: the file's bytes at any window, a file that cannot be mapped, and a file
// truncated by another handle while mapped (POSIX: the rest of the window reads as zeros and
// the window says so, while a fault outside every window still ends the process; Windows:
// the truncation is refused).
#include "vek/platform/filemap.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <string>

#include "vek/platform/files.h"
#include "vek/testing/bytes.h"
#include "vek/testing/tempdir.h"

namespace {

namespace p = vek::platform;

using vek::testing::PatternBytes;

std::string Bytes(const p::TFileWindow& w) {
  return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

TEST(FileWindow, GivesTheFilesBytesAtEveryWindow) {
  vek::testing::TempDir dir;
  const size_t g = p::TFileWindow::Granularity();
  const std::string text = PatternBytes(5 * g + 123);
  const p::THandle f = p::FileOpen(dir.Write("f", text), p::fmOpenRead | p::fmShareDenyNone);
  ASSERT_NE(f, p::kInvalidHandle);
  struct Case {
    size_t offset, length;
  };
  const Case cases[] = {{0, 1}, {0, text.size()}, {g, g}, {2 * g, 3 * g + 123}, {5 * g, 123}};
  p::TFileWindow w;
  for (const Case& c : cases) {
    ASSERT_TRUE(w.Map(f, static_cast<int64_t>(c.offset), c.length)) << c.offset;
    EXPECT_EQ(w.Offset(), static_cast<int64_t>(c.offset));
    EXPECT_TRUE(Bytes(w) == text.substr(c.offset, c.length)) << c.offset << " " << c.length;
    EXPECT_FALSE(w.Faulted());
  }
  w.Unmap();
  EXPECT_EQ(w.Data(), nullptr);
  EXPECT_FALSE(w.Map(f, 1, 10)) << "an offset off the granularity";
  EXPECT_EQ(w.Data(), nullptr);
  p::FileClose(f);
}

#ifndef _WIN32
TEST(FileWindow, APipeIsNotMapped) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  p::TFileWindow w;
  EXPECT_FALSE(w.Map(fds[0], 0, 4096));
  EXPECT_EQ(w.Data(), nullptr);
  close(fds[0]);
  close(fds[1]);
}

// Another handle cuts the file inside the first window's second page: that window reads the
// bytes before the cut, zeros from its next page on, and says it faulted; a second window of
// the same file, untouched, does not; and once remapped the first starts clean.
TEST(FileWindow, AFileTruncatedWhileMappedReadsZerosAndSaysSo) {
  vek::testing::TempDir dir;
  const size_t g = p::TFileWindow::Granularity();
  const std::string text = PatternBytes(8 * g);
  const std::string name = dir.Write("f", text);
  const p::THandle f = p::FileOpen(name, p::fmOpenRead | p::fmShareDenyNone);
  ASSERT_NE(f, p::kInvalidHandle);
  p::TFileWindow first, second;
  ASSERT_TRUE(first.Map(f, 0, 4 * g));
  ASSERT_TRUE(second.Map(f, static_cast<int64_t>(4 * g), 4 * g));
  EXPECT_EQ(first.Data()[10], static_cast<uint8_t>(text[10]));

  const size_t cut = g + g / 2;
  const p::THandle other = p::FileOpen(name, p::fmOpenReadWrite | p::fmShareDenyNone);
  ASSERT_NE(other, p::kInvalidHandle);
  ASSERT_TRUE(p::FileTruncate(other, static_cast<int64_t>(cut)));
  p::FileClose(other);

  const std::string seen = Bytes(first);  // reads every page: faults from page 2 on
  EXPECT_TRUE(first.Faulted());
  EXPECT_FALSE(second.Faulted());
  EXPECT_TRUE(seen.substr(0, cut) == text.substr(0, cut));
  EXPECT_EQ(seen.substr(2 * g), std::string(2 * g, '\0'));

  ASSERT_TRUE(first.Map(f, 0, g));
  EXPECT_FALSE(first.Faulted());
  EXPECT_TRUE(Bytes(first) == text.substr(0, g));
  p::FileClose(f);
}

// Under AddressSanitizer the disposition before the guard is the sanitizer's, which reports
// the fault and exits with an error instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

bool EndedByTheFault(int status) {
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGBUS;
  return kSanitized && WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3;
}

// A fault outside every window is not the guard's: the process ends as it would without it
// (by SIGBUS), also once the guard is installed.
TEST(FileWindowDeathTest, AFaultOutsideTheWindowsStillEndsTheProcess) {
  vek::testing::TempDir dir;
  const size_t g = p::TFileWindow::Granularity();
  const std::string name = dir.Write("f", PatternBytes(4 * g));
  const p::THandle f = p::FileOpen(name, p::fmOpenReadWrite | p::fmShareDenyNone);
  ASSERT_NE(f, p::kInvalidHandle);
  p::TFileWindow w;
  ASSERT_TRUE(w.Map(f, 0, g));  // installs the guard
  EXPECT_EXIT(
      {
        void* raw = mmap(nullptr, 4 * g, PROT_READ, MAP_SHARED, static_cast<int>(f), 0);
        if (raw == MAP_FAILED || !p::FileTruncate(f, 0)) _exit(3);
        const volatile uint8_t* bytes = static_cast<const uint8_t*>(raw);
        _exit(bytes[3 * g]);
      },
      EndedByTheFault, "");
  w.Unmap();
  p::FileClose(f);
}
#else
TEST(FileWindow, AMappedFileCannotBeTruncated) {
  vek::testing::TempDir dir;
  const size_t g = p::TFileWindow::Granularity();
  const std::string name = dir.Write("f", PatternBytes(4 * g));
  const p::THandle f = p::FileOpen(name, p::fmOpenRead | p::fmShareDenyNone);
  const p::THandle other = p::FileOpen(name, p::fmOpenReadWrite | p::fmShareDenyNone);
  ASSERT_NE(f, p::kInvalidHandle);
  ASSERT_NE(other, p::kInvalidHandle);
  p::TFileWindow w;
  ASSERT_TRUE(w.Map(f, 0, 4 * g));
  EXPECT_FALSE(p::FileTruncate(other, 10));
  w.Unmap();
  EXPECT_TRUE(p::FileTruncate(other, 10));
  p::FileClose(other);
  p::FileClose(f);
}
#endif

}  // namespace
