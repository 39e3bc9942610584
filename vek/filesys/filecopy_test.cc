/*
 * Exercises the file routines on real files in temporary directories and checks what is left on
 * disk as well as what is returned. Random bytes from a fixed seed feed the copies, and a plain
 * block-by-block model supplies the expected feedback calls and destination bytes. Tree tests
 * build one awkward sample tree and compare sorted listings taken before and after. Because the
 * copy state is shared by the whole module, the copies run one after another, and a cancel raised
 * in one test must not reach the next. Cases that need links, pipes, permission bits or a full
 * device are compiled for POSIX hosts only.
 */
#include "vek/filesys/filecopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "vek/platform/exception.h"
#include "vek/platform/paths.h"
#include "vek/platform/strutil.h"
#include "vek/testing/emulation.h"
#include "vek/testing/env.h"
#include "vek/testing/slashes.h"
#include "vek/testing/tempdir.h"

namespace {

using namespace Filesys;
using vek::testing::Slashes;
using vek::testing::TempDir;
namespace fs = std::filesystem;
using Calls = std::vector<std::pair<int32_t, int32_t>>;

// The generator's sequence is fixed by the C++ standard, so the same `n` and `seed` give the same
// bytes on every run. Each byte is the low eight bits of one 32-bit output.
std::string Bytes(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g());
  return s;
}

// The copy loop written out block by block: the feedback calls and the destination bytes for
// a source of `src` bytes when the feedback cancels at call number `abort_at` (0: never).
std::pair<Calls, std::string> PlainCopy(const std::string& src, int abort_at) {
  Calls calls;
  int32_t total = static_cast<int32_t>(src.size());
  // The opening call counts as number 1, so the call for block k is number k + 1 and the smallest
  // `abort_at` that can cancel here is 2.
  calls.emplace_back(0, total);
  std::string dest;
  size_t done = 0;
  bool cancel = false;
  for (;;) {
    size_t n = std::min<size_t>(8192, src.size() - done);
    calls.emplace_back(static_cast<int32_t>(done), total);
    // The cancel is noted before the block is appended but tested after it, so the block whose
    // call cancels is still copied. With 24576 bytes and `abort_at` 3, the second block's call
    // cancels, the destination holds 16384 bytes and the closing call is (16384, 24576).
    if (static_cast<int>(calls.size()) == abort_at) cancel = true;
    dest += src.substr(done, n);
    done += n;
    // Only a block shorter than 8192 ends the loop, so a source that is an exact multiple goes
    // round once more with an empty block and one extra call.
    if (n < 8192 || cancel) break;
  }
  calls.emplace_back(static_cast<int32_t>(done), total);
  return {calls, dest};
}

TEST(FileCopyFeedBk, FeedbackSequencesOfTheExamples) {
  TempDir t;
  Calls calls;
  auto fb = [&](int32_t d, int32_t n) { calls.emplace_back(d, n); };
  std::string src = t.Write("src", Bytes(20000, 1));
  EXPECT_EQ(FileCopyFeedBk(src, t.File("dst"), false, fb), 0);
  // 20000 bytes are blocks of 8192, 8192 and 3616. The opening call and the first block's call
  // both say 0, and the closing call gives the full size.
  EXPECT_EQ(calls, (Calls{{0, 20000}, {0, 20000}, {8192, 20000}, {16384, 20000}, {20000, 20000}}));
  EXPECT_EQ(TempDir::Read(t.File("dst")), TempDir::Read(src));

  calls.clear();
  t.Write("src8k", Bytes(8192, 2));
  EXPECT_EQ(FileCopyFeedBk(t.File("src8k"), t.File("dst8k"), false, fb), 0);
  // The full block is followed by an empty one, whose call already says 8192; the closing call
  // then repeats it.
  EXPECT_EQ(calls, (Calls{{0, 8192}, {0, 8192}, {8192, 8192}, {8192, 8192}}));

  calls.clear();
  t.Write("empty", "");
  EXPECT_EQ(FileCopyFeedBk(t.File("empty"), t.File("dst0"), false, fb), 0);
  // Even an empty file gets three calls: the opening one, one for its single empty block and the
  // closing one.
  EXPECT_EQ(calls, (Calls{{0, 0}, {0, 0}, {0, 0}}));
  EXPECT_TRUE(fs::exists(t.File("dst0")));
  EXPECT_EQ(FileCopyFeedBk(src, t.File("dst2"), false, nullptr), 0);  // no feedback at all
}

TEST(FileCopyFeedBk, ChunkedCopyMatchesThePlainBlockLoopWithAndWithoutCancel) {
  TempDir t;
  // The destination on the same file system (copied inside the kernel) and, where /dev/shm
  // is another file system, across file systems (read and written).
  std::vector<std::string> dests = {t.File("d")};
  // Different capacities are taken as the sign of different file systems. Where they are equal,
  // only the copy within the temporary directory is tried.
  if (fs::is_directory("/dev/shm") &&
      fs::space("/dev/shm").capacity != fs::space(t.path()).capacity)
    dests.push_back("/dev/shm/vek-copy-test-" + std::to_string(std::random_device()()));
  // The sizes sit around the edges of a block (8192) and of a chunk (8388608, which is 1024
  // blocks). The exact chunk needs a second, empty chunk to end the file, and the last size leaves
  // 100 bytes for that second chunk.
  const size_t kSizes[] = {1, 8191, 8193, 3 * 8192, 1048577, 8388608, 8388608 + 100};
  for (size_t size : kSizes) {
    std::string data = Bytes(size, static_cast<uint32_t>(size));
    std::string src = t.Write("s", data);
    // The same destination is used again for each cancel point and size, so after the first round
    // every copy replaces an existing file that may be longer or shorter than the new one.
    for (const std::string& dest : dests) {
      // Call 150 belongs to block 149, so in the 8 MiB files the copy must end at 149 * 8192 =
      // 1220608 bytes although the whole chunk may be written by then; CopyBlocks cuts it back.
      // Those files make 1027 calls, so 1030 is never reached and the copy runs to its end. For
      // the one-byte file call 3 is the closing call: the cancel comes too late, and the next copy
      // must clear it.
      for (int abort_at : {0, 2, 3, 150, 1030}) {
        auto [want_calls, want_dest] = PlainCopy(data, abort_at);
        Calls calls;
        int32_t r = FileCopyFeedBk(src, dest, false, [&](int32_t d, int32_t n) {
          calls.emplace_back(d, n);
          if (static_cast<int>(calls.size()) == abort_at) AbortAnyFileCopying();
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(calls, want_calls) << dest << " " << size << " abort at " << abort_at;
        // Comparing inside EXPECT_TRUE makes a mismatch print the label below instead of megabytes
        // of random bytes.
        EXPECT_TRUE(TempDir::Read(dest) == want_dest)
            << dest << " " << size << " abort at " << abort_at;
      }
    }
  }
  // This destination lies outside the temporary directory, so it is removed by name.
  if (dests.size() > 1) fs::remove(dests[1]);
}

TEST(FileCopyFeedBk, KeepsTimeAndOptionallyAttributesWithoutReadOnly) {
  TempDir t;
  std::string src = t.Write("src", "abc");
  // Fifty hours back is far from the moment of the copy, so a destination that merely kept its own
  // creation time could not pass.
  auto when = fs::last_write_time(src) - std::chrono::hours(50);
  fs::last_write_time(src, when);
  // The source is 0540, without the owner's write bit. The copy made with attributes is expected
  // to be 0740: the same bits plus that one.
  fs::permissions(src, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read);
  EXPECT_EQ(FileCopyFeedBk(src, t.File("plain"), false), 0);
  EXPECT_EQ(FileCopyFeedBk(src, t.File("attrs"), true), 0);
  EXPECT_EQ(fs::last_write_time(t.File("plain")), when);
#ifdef _WIN32
  // Windows keeps one permission bit, the read-only attribute; the copy leaves it off.
  EXPECT_EQ(fs::status(src).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_NE(fs::status(t.File("attrs")).permissions() & fs::perms::owner_write, fs::perms::none);
#else
  EXPECT_EQ(fs::status(t.File("attrs")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                fs::perms::group_read);
#endif
}

// The process's umask, read off a fresh directory (made with every bit, less the umask).
fs::perms Umask(const TempDir& t) {
  fs::create_directory(t.File("umask-probe"));
  fs::perms made = fs::status(t.File("umask-probe")).permissions();
  fs::remove(t.File("umask-probe"));
  // The complement also sets bits outside the permission range, and the mask with `all` drops
  // them. With a umask of 022 the directory is 0755 and the result is 0022.
  return fs::perms::all & ~made;
}

TEST(FileCopyFeedBk, DestinationModesFollowTheHostPolicy) {
  // Run as root (as CI runs) the read-only rows are the ones that tell: the system would let
  // root write the file, the copy must not.
  using fs::perms;
  const perms rw = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
  const perms rx = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                   perms::others_exec;
  const perms ro = perms::owner_read | perms::group_read | perms::others_read;
  // `perms::unknown` is no mode a file can have, unlike `perms::none`, which is the valid mode
  // 0000.
  const perms none = perms::unknown;  // no destination before the copy
  // One row is one copy. `dest_before` is the mode of an old destination or `none`, `copied` tells
  // whether the new bytes or the old ones must be found afterwards, and `less_umask` applies to
  // files created without CopyAttributes. With attributes the mode is set outright: a 0444 source
  // gives 0644 whatever the umask.
  struct Case {
    const char* what;
    perms source, dest_before;
    bool attrs;
    int32_t result;
    bool copied;
    perms dest_after;  // before the umask for a new file
    bool less_umask;
  } cases[] = {
      {"new file keeps the execute bits", rx, none, false, kCopyDone, true, rx, true},
      {"new file of a read-only source", ro, none, false, kCopyDone, true, ro, true},
      {"existing file keeps its own bits", rx, perms::owner_read | perms::owner_write, false,
       kCopyDone, true, perms::owner_read | perms::owner_write, false},
      {"attributes: source bits with the owner's write bit", ro, none, true, kCopyDone, true,
       ro | perms::owner_write, false},
      {"read-only destination is not replaced", rw, ro, false, kCopyDestNotCreated, false, ro,
       false},
      {"nor with attributes", rw, ro, true, kCopyDestNotCreated, false, ro, false},
  };
  TempDir t;
  // The Windows branch below does not compare against the umask, hence the attribute that keeps
  // the unused variable from raising a warning.
  [[maybe_unused]] const perms umask = Umask(t);
  int n = 0;
  for (const Case& c : cases) {
    std::string src = t.Write("src" + std::to_string(n), "new bytes");
    // `n` grows here and not in the line above, so source and destination of a row share a number
    // and no row meets the files of another.
    std::string dst = t.File("dst" + std::to_string(n++));
    fs::permissions(src, c.source);
    if (c.dest_before != none) {
      t.Write(fs::path(dst).filename().string(), "old");
      fs::permissions(dst, c.dest_before);
    }
    EXPECT_EQ(FileCopyFeedBk(src, dst, c.attrs), c.result) << c.what;
    EXPECT_EQ(TempDir::Read(dst), c.copied ? "new bytes" : "old") << c.what;
    perms got = fs::status(dst).permissions();
#ifdef _WIN32
    // Windows keeps one bit, the read-only attribute.
    EXPECT_EQ((got & perms::owner_write) == perms::none,
              c.result != kCopyDone && (c.dest_after & perms::owner_write) == perms::none)
        << c.what;
#else
    EXPECT_EQ(got, c.less_umask ? c.dest_after & ~umask : c.dest_after) << c.what;
#endif
    // Windows refuses to delete a read-only file, so the owner's bits are added back once the mode
    // has been checked.
    fs::permissions(dst, perms::owner_all, fs::perm_options::add);
  }
}

TEST(CopyFileTree, LeavesAReadOnlyDestinationFileAsItIs) {
  TempDir t;
  fs::create_directories(t.path() + "/src");
  fs::create_directories(t.path() + "/dst");
  t.Write("src/kept", "new");
  t.Write("src/added", "new");
  std::string kept = t.Write("dst/kept", "old");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read);
  // No failure list is passed, so the refusal of `kept` (result -2) is not reported to the caller.
  // It must neither raise nor keep `added` from being copied.
  CopyFileTree(t.path() + "/src", t.path() + "/dst", false);
  EXPECT_EQ(TempDir::Read(kept), "old");
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(TempDir::Read(t.File("dst/added")), "new");
  fs::permissions(kept, fs::perms::owner_write, fs::perm_options::add);
}

TEST(FileCopyFeedBk, NeverCopiesAFileOntoItself) {
  TempDir t;
  fs::create_directory(t.path() + "/d");
  std::string src = t.Write("d/f", Bytes(50000, 3));
  fs::create_hard_link(src, t.File("hard"));
  std::string detour = t.path() + "/d/../d/./f";
  // Comparing path texts would recognise only the first of these. The hard link and the detour
  // through `..` are caught because FileCopyFeedBk compares file identities.
  std::vector<std::string> dests = {src, t.File("hard"), detour};
#ifndef _WIN32  // Wine makes no symbolic links
  fs::create_symlink(src, t.File("link"));
  dests.push_back(t.File("link"));
#endif
  for (const std::string& dest : dests) {
    Calls calls;
    EXPECT_EQ(
        FileCopyFeedBk(src, dest, true, [&](int32_t d, int32_t n) { calls.emplace_back(d, n); }),
        kCopyDestNotCreated)
        << dest;
    // The refusal comes after the source is measured and before the copy loop, so just the opening
    // and closing calls arrive, both with 0 bytes done.
    EXPECT_EQ(calls, (Calls{{0, 50000}, {0, 50000}})) << dest;
    // Opening the destination for writing would have cut the source to nothing; an unchanged size
    // shows that this did not happen.
    EXPECT_EQ(fs::file_size(src), 50000u) << dest;
  }
}

TEST(FileCopyFeedBk, FailuresLeaveTheSourceAlone) {
  TempDir t;
  std::string data = Bytes(100000, 4);
  std::string src = t.Write("src", data);
#ifndef _WIN32
  // A full disk: the device that is always full, and a small file system when one can be had.
  std::vector<std::string> full = {"/dev/full"};
  std::string mnt = t.path() + "/small";
  fs::create_directory(mnt);
  // Mounting normally needs root. Where it fails, the device alone stands for the full disk. The
  // 100000 bytes of the source cannot fit into 64 KiB.
  bool mounted =
      std::system(("mount -t tmpfs -o size=64k tmpfs '" + mnt + "' 2>/dev/null").c_str()) == 0;
  if (mounted) full.push_back(mnt + "/copy");
  for (const std::string& dest : full) {
    Calls calls;
    EXPECT_EQ(
        FileCopyFeedBk(src, dest, false, [&](int32_t d, int32_t n) { calls.emplace_back(d, n); }),
        kCopyWriteFailed)
        << dest;
    EXPECT_EQ(calls.back().second, 100000);
    // CopyBlocks adds a block to the count before it tests whether that block was written, so the
    // closing figure may include the block that failed. It must still stay below the full size.
    EXPECT_LT(calls.back().first, 100000) << dest;
    EXPECT_TRUE(TempDir::Read(src) == data);
  }
  if (mounted)
    std::system(("umount '" + mnt + "'").c_str());
  else
    std::printf("small file system not mountable here; checked with /dev/full only\n");
#endif

  // A source that cannot be opened raises instead of giving a code, and it does so before a
  // destination is made.
  EXPECT_THROW(FileCopyFeedBk(t.File("missing"), t.File("x"), false), vek::platform::EInOutError);
  EXPECT_FALSE(fs::exists(t.File("x")));
  EXPECT_EQ(FileCopyFeedBk(src, t.path() + "/no/such/dir/x", false), kCopyDestNotCreated);
  // The destination here is an existing directory, which is refused with the same code as a
  // missing parent directory.
  EXPECT_EQ(FileCopyFeedBk(src, t.path(), false), kCopyDestNotCreated);
#ifndef _WIN32
  // A pipe is not read (it could block for ever), and no destination is made for it.
  std::system(("mkfifo '" + t.File("pipe") + "'").c_str());
  EXPECT_EQ(FileCopyFeedBk(t.File("pipe"), t.File("fromPipe"), false), kCopySourceNotOpened);
  EXPECT_FALSE(fs::exists(t.File("fromPipe")));
#endif
}

// The names in `dir`, sorted: what a copy leaves beside its destination.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  // The iterator gives entries in no fixed order, so they are sorted below to be comparable. It
  // also gives names that begin with a dot, so a leftover file shows up whatever it is called.
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileCopyFeedBk, AFailedCopyLeavesTheDestinationAsItWasAndNoTemporaryFile) {
#ifdef _WIN32
  GTEST_SKIP() << "a full file system, a device that is always full and an unreadable source "
                  "are POSIX fixtures";
#else
  TempDir t;
  std::string src = t.Write("src", Bytes(200000, 5));
  std::string small = t.path() + "/small";
  fs::create_directory(small);
  bool mounted =
      std::system(("mount -t tmpfs -o size=64k tmpfs '" + small + "' 2>/dev/null").c_str()) == 0;
  fs::create_directory(t.path() + "/d");
  // The link is made before the table runs, so it is part of both name lists taken of this
  // directory.
  fs::create_symlink("/dev/full", t.File("d/to-full"));
  struct Case {
    const char* what;
    std::string source, dir, name;
    bool existing;
    int32_t result;
  } cases[] = {
      {"full disk, old file", src, small, "old.txt", true, kCopyWriteFailed},
      {"full disk, new name", src, small, "new.bin", false, kCopyWriteFailed},
      {"unreadable source, old file", "/proc/self/mem", t.path() + "/d", "old.txt", true,
       kCopyReadFailed},
      {"unreadable source, new name", "/proc/self/mem", t.path() + "/d", "new.bin", false,
       kCopyReadFailed},
  };
  for (const Case& c : cases) {
    // Without the mount this directory is on the ordinary disk, where the 200000 bytes may well
    // fit and the copy would succeed.
    if (c.dir == small && !mounted) continue;
    std::string dst = c.dir + "/" + c.name;
    if (c.existing) {
      std::string old = "old contents";
      // Write takes a name relative to the temporary directory, so the full path is turned back
      // into one.
      t.Write(fs::relative(dst, t.path()).string(), old);
      fs::permissions(dst, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    // The list is taken after the old file is written and before the copy, so the comparison below
    // finds both a file left behind and one that vanished.
    std::vector<std::string> before = Names(c.dir);
    EXPECT_EQ(FileCopyFeedBk(c.source, dst, true), c.result) << c.what;
    EXPECT_NE(LastCopyError(), 0) << c.what;
    EXPECT_EQ(Names(c.dir), before) << c.what;  // no temporary file left, nothing added
    if (c.existing) {
      EXPECT_EQ(TempDir::Read(dst), "old contents") << c.what;
      // The copy was asked for attributes, yet the old mode must stay: they are applied to the new
      // copy after the last block, a point a failed copy does not reach.
      EXPECT_EQ(fs::status(dst).permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
          << c.what;
    }
  }
  // Through a link to the device that is always full the copy is written in place.
  EXPECT_EQ(FileCopyFeedBk(src, t.File("d/to-full"), false), kCopyWriteFailed);
  // The failure must not have replaced the link by a regular file either.
  EXPECT_TRUE(fs::is_symlink(t.File("d/to-full")));
  if (mounted)
    std::system(("umount '" + small + "'").c_str());
  else
    std::printf("small file system not mountable here; the full-disk rows were skipped\n");
#endif
}

TEST(FileCopyFeedBk, ReplacingKeepsTheModeAndWritesThroughALink) {
  TempDir t;
  std::string src = t.Write("src", Bytes(30000, 6));
  std::string dst = t.Write("dst", "old");
  EXPECT_EQ(FileCopyFeedBk(src, dst, false), kCopyDone);
  // A success resets the stored reason to 0, so a failure of an earlier copy does not linger.
  EXPECT_EQ(LastCopyError(), 0);
  EXPECT_TRUE(TempDir::Read(dst) == TempDir::Read(src));
  // The exact list shows that the temporary file took the destination's name and did not stay
  // beside it.
  EXPECT_EQ(Names(t.path()), (std::vector<std::string>{"dst", "src"}));
#ifndef _WIN32  // modes and links are the POSIX host's
  fs::permissions(dst, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("dst", t.File("link"));
  EXPECT_EQ(FileCopyFeedBk(src, t.File("link"), false), kCopyDone);
  // The copy replaces the file the link leads to. The link itself, that file's 0640 mode and the
  // set of names must survive.
  EXPECT_TRUE(fs::is_symlink(t.File("link")));
  EXPECT_EQ(fs::status(dst).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(t.path()), (std::vector<std::string>{"dst", "link", "src"}));
#endif
}

TEST(CopyFileTree, ListsWhatItDidNotCopyInFullAndGoesOn) {
#ifdef _WIN32
  GTEST_SKIP() << "a pipe and a link to the device that is always full are POSIX fixtures";
#else
  TempDir t;
  fs::create_directories(t.path() + "/src");
  fs::create_directories(t.path() + "/dst");
  t.Write("src/a", "a");
  t.Write("src/full", Bytes(10000, 8));
  std::system(("mkfifo '" + t.File("src/pipe") + "'").c_str());
  fs::create_symlink("/dev/full", t.File("dst/full"));
  // CopyFileTree clears the list before it starts; if it did not, this entry would appear in
  // `got`.
  std::vector<TCopyFailure> failures = {{"stale", "stale", 1, 1}};
  CopyFileTree(t.path() + "/src", t.path() + "/dst", false, nullptr, &failures);
  std::vector<std::pair<std::string, int32_t>> got;
  for (const TCopyFailure& f : failures) {
    // The pipe's reason is kCopyNotAFile (-2), which is not a system error code, so the test asks
    // just for a value other than 0.
    EXPECT_NE(f.Error, 0) << f.DestName;
    got.emplace_back(f.DestName, f.Result);
  }
  // Failures come in walk order, which depends on the file system.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int32_t>>{
                     {t.File("dst/full"), kCopyWriteFailed},
                     {t.File("dst/pipe"), kCopySourceNotOpened}}));
  EXPECT_EQ(TempDir::Read(t.File("dst/a")), "a");
#endif
}

TEST(FileCopyFeedBk, AProcessKilledMidCopyLeavesTheOldFileOrNone) {
#ifdef _WIN32
  GTEST_SKIP() << "a process killed by a signal is a POSIX fixture";
#else
  GTEST_FLAG_SET(death_test_style, vek::testing::kDeathTestStyle);
  TempDir t;
  std::string src = t.Write("src", Bytes(3 << 20, 7));  // random bytes: no holes
  std::string old = t.Write("old", "old contents");
  // EXPECT_EXIT runs the copy in a child process, so the signal ends that child while this process
  // goes on to look at the files it left.
  for (const std::string& dst : {old, t.File("new")}) {
    // The child dies by SIGKILL in the middle of the copy, after blocks have been written.
    EXPECT_EXIT(FileCopyFeedBk(src, dst, false,
                               [](int32_t done, int32_t) {
                                 // The first call to satisfy this is the sixth block's, with 40960
                                 // bytes done. The copy has not been committed yet, so the
                                 // destination's name still stands for the old file, or for
                                 // nothing.
                                 if (done >= 5 * 8192) std::raise(SIGKILL);
                               }),
                ::testing::KilledBySignal(SIGKILL), "");
    if (dst == old)
      EXPECT_EQ(TempDir::Read(old), "old contents");
    else
      EXPECT_FALSE(fs::exists(dst));
  }
#endif
}

// Every file, directory and link under `dir`, relative, with the content (or link text).
std::vector<std::pair<std::string, std::string>> Listing(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    std::string rel = e.path().lexically_relative(dir).generic_string();
    // Links are tested first because is_directory() follows them: a link to a directory would
    // otherwise be listed as a directory. The iterator itself does not descend into linked
    // directories by default.
    if (e.is_symlink()) {
      out.emplace_back(rel, "-> " + fs::read_symlink(e.path()).string());
    } else if (e.is_directory()) {
      // The trailing slash tells an empty directory from an empty file of the same name.
      out.emplace_back(rel + "/", "");
    } else {
      // Size and hash stand for the content, which keeps the message of a failed comparison
      // readable even for large or binary files.
      std::string bytes = TempDir::Read(e.path().string());
      out.emplace_back(rel, std::to_string(bytes.size()) + " bytes, hash " +
                                std::to_string(std::hash<std::string>()(bytes)));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Windows names hold no '"', '*' or '?', and Wine makes no symbolic links: there the tree has
// a plainer odd name and no links.
// The ANSI calls of Windows take paths of up to 260 bytes: there the long name is shorter.
#ifdef _WIN32
constexpr size_t kLongName = 160;
constexpr const char* kOddDir = "with space/'q";
constexpr const char* kOddFile = "with space/'q/star name";
#else
// 255 bytes is the longest single name that common Linux file systems accept; the last test of
// this file uses 256 to go past it.
constexpr size_t kLongName = 255;
constexpr const char* kOddDir = "with space/'q\"";
constexpr const char* kOddFile = "with space/'q\"/star*name?";
#endif

void MakeTree(const std::string& root) {
  fs::create_directories(root + "/a/b/c");
  fs::create_directories(root + "/empty");
  fs::create_directories(root + "/" + kOddDir);
  // Creates the file but not its directories, so those are made above.
  auto write = [&](const std::string& rel, const std::string& bytes) {
    std::FILE* f = std::fopen((root + "/" + rel).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write("top.txt", "top");
  write(".hidden", "h");
  // 70000 bytes are eight full blocks and one of 4464. With the 8192-byte and empty files below,
  // the tree covers a short last block, an empty last block and no data.
  write("a/one.bin", Bytes(70000, 5));
  write("a/b/two", Bytes(8192, 6));
  write("a/b/c/three", "");
  write(kOddFile, "odd");
  write(std::string("a/") + std::string(kLongName, 'n'), "long name");
  // These bytes are not valid UTF-8, so the name passes only if it is handled as plain bytes.
  write("a/\xff\xfe-latin", "not utf-8");
#ifndef _WIN32
  // The relative link works in the copied tree too, while its text stays the same. A copy that
  // followed the second link would pull in the whole of /usr.
  fs::create_symlink("../top.txt", root + "/a/link-to-file");
  fs::create_directory_symlink("/usr", root + "/a/link-to-dir");
#endif
}

TEST(CopyFileTree, CopyIsByteIdenticalWithLinksAsLinks) {
  TempDir t;
  MakeTree(t.path() + "/src");
  // Neither `out` nor `deeper` exists yet, so the copy must create the parents as well.
  CopyFileTree(t.path() + "/src", t.path() + "/out/deeper/dst", false);
  EXPECT_EQ(Listing(t.path() + "/out/deeper/dst"), Listing(t.path() + "/src"));
}

TEST(CopyFileTree, TreeFeedbackSequence) {
  TempDir t;
  fs::create_directory(t.path() + "/src");
  t.Write("src/f", std::string(100, 'x'));
  struct Call {
    int32_t done, total;
    std::string name;
    int32_t count;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  CopyFileTree(t.path() + "/src/", t.path() + "/dst", false,
               [&](int32_t d, int32_t n, const std::string& name, int32_t c) {
                 calls.push_back({d, n, Slashes(name), c});
               });
  std::string dest = t.path() + "/dst/f";
  // The first three calls come from FileCopyFeedBk: opening, the single 100-byte block, closing.
  // The fourth is made by CopyDir after the file and repeats the last figures. The count is 1
  // throughout because it grows before the copy starts.
  EXPECT_EQ(calls,
            (std::vector<Call>{
                {0, 100, dest, 1}, {0, 100, dest, 1}, {100, 100, dest, 1}, {100, 100, dest, 1}}));
}

TEST(CopyFileTree, SameDirectoryAndDestinationInsideSource) {
  TempDir t;
  MakeTree(t.path() + "/src");
  auto before = Listing(t.path() + "/src");
  // These two names differ by a separator that is added before they are compared. The next call
  // differs in text as well and is stopped by the directory's identity.
  CopyFileTree(t.path() + "/src", t.path() + "/src/", false);
  CopyFileTree(t.path() + "/src", t.path() + "/src/a/..", false);
  EXPECT_EQ(Listing(t.path() + "/src"), before);

  // The destination is created before the walk begins, so the walk does meet `backup`. It is
  // passed over by its identity; otherwise the copy would descend into itself.
  CopyFileTree(t.path() + "/src", t.path() + "/src/backup", false);
  auto after = Listing(t.path() + "/src/backup");
  EXPECT_EQ(after, before);  // the copy holds no copy of itself
}

TEST(CopyFileTree, CancelFromTheFeedbackStopsTheTree) {
  TempDir t;
  fs::create_directory(t.path() + "/src");
  for (int i = 0; i < 20; ++i) t.Write("src/f" + std::to_string(i), "x");
  int32_t last = 0;
  CopyFileTree(t.path() + "/src", t.path() + "/dst", false,
               [&](int32_t, int32_t, const std::string&, int32_t count) {
                 last = count;
                 // The cancel comes with the third file's opening call, yet that one-byte file is
                 // still finished, since a cancel takes effect after the current block. CopyDir
                 // then tests the flag before it starts a fourth file, whose copy would clear it.
                 if (count == 3) AbortAnyFileCopying();
               });
  EXPECT_EQ(last, 3);
  EXPECT_EQ(std::distance(fs::directory_iterator(t.path() + "/dst"), fs::directory_iterator()), 3);
}

TEST(DelDirTree, DeletesTheTreeAndNothingOutsideIt) {
  TempDir t;
  MakeTree(t.path() + "/tree");
  MakeTree(t.path() + "/outside");
  auto outside = Listing(t.path() + "/outside");
#ifndef _WIN32  // Wine makes no symbolic links
  fs::create_directory_symlink(t.path() + "/outside", t.path() + "/tree/a/b/to-outside");
  fs::create_symlink(t.path() + "/outside/top.txt", t.path() + "/tree/to-file");
#endif
  // The tree now holds links to a directory and to a file outside it. Following either would
  // change the second tree, which the listing below would show.
  EXPECT_EQ(DelDirTree(t.path() + "/tree"), "");
  EXPECT_FALSE(fs::exists(t.path() + "/tree"));
  EXPECT_EQ(Listing(t.path() + "/outside"), outside);
#ifndef _WIN32

  // A link named as the tree goes as a link.
  fs::create_directory_symlink(t.path() + "/outside", t.path() + "/named-link");
  // The name ends in a separator, which would make the system look through the link. DelDirTree
  // strips it before it asks what the name is.
  EXPECT_EQ(DelDirTree(t.path() + "/named-link/"), "");
  EXPECT_FALSE(fs::is_symlink(t.path() + "/named-link"));
  EXPECT_EQ(Listing(t.path() + "/outside"), outside);
#endif
  EXPECT_EQ(DelDirTree(""), "");
}

TEST(DelDirTree, StopsAtAReadOnlyFileAndNamesIt) {
  TempDir t;
  fs::create_directories(t.path() + "/tree/sub");
  t.Write("tree/sub/ro", "x");
  fs::permissions(t.File("tree/sub/ro"), fs::perms::owner_read);
  // On POSIX hosts removing a file depends on its directory's permissions, so the system could
  // well delete this one; DelDirTree refuses because of the read-only attribute. The inner call's
  // result ends the outer loop, and both directories stay.
  EXPECT_EQ(Slashes(DelDirTree(t.path() + "/tree")), t.path() + "/tree/sub/ro");
  EXPECT_TRUE(fs::exists(t.File("tree/sub/ro")));
  // Nothing is found to delete, but removing the missing directory itself fails, so its name comes
  // back with the separator added.
  EXPECT_EQ(Slashes(DelDirTree(t.path() + "/missing")), t.path() + "/missing/");
}

TEST(DeleteFiles, SkipsDirectoriesAndDotNamesCountsTheRest) {
  TempDir t;
  fs::create_directory(t.path() + "/dir.txt");
  t.Write(".profile", "");
  t.Write("a.txt", "");
  t.Write("b.TXT", "");
  t.Write("c.doc", "");
#ifdef _WIN32
  t.Write("lit eral.txt", "");  // no '*' in a Windows name
#else
  t.Write("lit*eral.txt", "");
#endif
  // The three are a.txt, b.TXT and the odd name: wildcards match in either case. The directory
  // dir.txt matches as well but is passed over.
  EXPECT_EQ(DeleteFiles(t.path() + "/*.txt"), 3);
  EXPECT_TRUE(fs::exists(t.path() + "/dir.txt"));
  EXPECT_TRUE(fs::exists(t.File(".profile")));
  EXPECT_TRUE(fs::exists(t.File("c.doc")));
  // A name with a leading dot is left alone even when the mask spells it out.
  EXPECT_EQ(DeleteFiles(t.path() + "/.profile"), 0);
  EXPECT_EQ(DeleteFiles(t.path() + "/nothing/*"), 0);
#ifndef _WIN32                                     // Windows names are the same in any case
  EXPECT_EQ(DeleteFiles(t.path() + "/C.DOC"), 0);  // names without wildcards keep their case
#endif
}

TEST(MoveToRecycleBin, MovesTheMatchingFilesWithTheirOriginalPaths) {
  TempDir t;
  // The freedesktop.org trash lives under this variable's directory, so the test's files do not
  // end up in the user's own trash.
  vek::testing::ScopedEnv data("XDG_DATA_HOME", t.path() + "/data");
  fs::create_directory(t.path() + "/w");
  fs::create_directory(t.path() + "/w/sub.log");
  t.Write("w/a.log", "a");
  t.Write("w/b.log", "b");
  t.Write("w/.c.log", "c");
  // The directory sub.log and the dot name .c.log are not counted, by the same choice that
  // DeleteFiles makes.
  EXPECT_EQ(MoveToRecycleBin(t.path() + "/w/*.log"), 2);
  EXPECT_TRUE(fs::is_directory(t.path() + "/w/sub.log"));
  EXPECT_TRUE(fs::exists(t.path() + "/w/.c.log"));
  EXPECT_FALSE(fs::exists(t.path() + "/w/a.log"));
#ifndef _WIN32  // the freedesktop.org trash; Windows keeps its recycle bin to itself
  EXPECT_EQ(TempDir::Read(t.path() + "/data/Trash/files/a.log"), "a");
  // The trash keeps each file's original absolute path in a separate .trashinfo file, which is
  // what a later restore relies on.
  std::string info = TempDir::Read(t.path() + "/data/Trash/info/b.log.trashinfo");
  EXPECT_NE(info.find("Path=" + t.path() + "/w/b.log\n"), std::string::npos) << info;
#endif
  EXPECT_EQ(MoveToRecycleBin(t.path() + "/w/*.log"), 0);
}

TEST(SetAllFilenameCase, RenamesMatchingEntriesAndRecursesIntoMatchingDirs) {
  TempDir t;
  fs::create_directories(t.path() + "/Data/Inner");
  t.Write("Data/Inner/File.x", "");
  t.Write("Mixed.x", "");
  // The mask matches Data and Mixed.x. Data is renamed first and then entered under its new name
  // with the same pattern, so Inner and its file follow.
  SetAllFilenameCase(t.path() + "/*", true);
  EXPECT_TRUE(fs::exists(t.path() + "/DATA/INNER/FILE.X"));
  EXPECT_TRUE(fs::exists(t.path() + "/MIXED.X"));
  SetAllFilenameCase(t.path() + "/*", false);
  EXPECT_TRUE(fs::exists(t.path() + "/data/inner/file.x"));

#ifndef _WIN32  // "Note" and "NOTE" are one file on Windows
  // Renaming onto an existing name is refused rather than replacing that file.
  t.Write("Note", "1");
  t.Write("NOTE", "2");
  EXPECT_THROW(SetAllFilenameCase(t.path() + "/Note", true), vek::platform::EInOutError);
  EXPECT_EQ(TempDir::Read(t.File("NOTE")), "2");
  EXPECT_EQ(TempDir::Read(t.File("Note")), "1");
#endif
}

TEST(ScanFilesToStrList, OwnFilesFirstThenSubdirectoriesWithTheCaseKept) {
  TempDir t;
  fs::create_directories(t.path() + "/Top/sub/deep");
  fs::create_directories(t.path() + "/Top/dir.txt");
  t.Write("Top/a.txt", "");
  t.Write("Top/B.TXT", "");
  t.Write("Top/c.doc", "");
  t.Write("Top/sub/d.txt", "");
  t.Write("Top/sub/deep/e.txt", "");
#ifndef _WIN32  // Wine makes no symbolic links
  fs::create_directory_symlink(t.path() + "/Top/sub", t.path() + "/Top/link");
#endif
  vek::platform::TStringList list;
  list.Add("old");
  std::vector<std::string> dirs;
  ScanFilesToStrList(t.path() + "/Top/*.txt", true, &list,
                     [&](const std::string& d, int32_t) { dirs.push_back(d); });
  std::vector<std::string> got;
  for (int32_t i = 0; i < list.Count(); ++i) got.push_back(Slashes(list[i]));
  // Where names ignore case the directories come back in capitals.
  std::string top = t.path() + "/Top/";
  if (vek::platform::kFileNamesIgnoreCase) top = vek::platform::UpperCase(top);
  ASSERT_EQ(got.size(), 4u);
  // The first two entries are Top's own files, whose order is up to the file system, so just these
  // are sorted; capitals sort before small letters, which puts B.TXT first. The other two keep the
  // order of the scan.
  std::sort(got.begin(), got.begin() + 2);
  const std::string sub = vek::platform::kFileNamesIgnoreCase ? "SUB/" : "sub/";
  const std::string deep = vek::platform::kFileNamesIgnoreCase ? "DEEP/" : "deep/";
  EXPECT_EQ(got, (std::vector<std::string>{top + "B.TXT", top + "a.txt", top + sub + "d.txt",
                                           top + sub + deep + "e.txt"}));
  EXPECT_EQ(Slashes(dirs.front()), top);
  EXPECT_EQ(dirs.size(), 4u);  // Top, dir.txt, sub, deep; never the link

  ScanFilesToStrList(t.path() + "/Top/*.txt", false, &list);
  EXPECT_EQ(list.Count(), 2);
  // Without a list the call returns at once. The scan after it finds nothing, yet its list is
  // emptied, since clearing comes before the search.
  ScanFilesToStrList(t.path() + "/Top/*.txt", true, nullptr);
  ScanFilesToStrList(t.path() + "/none/*", true, &list);
  EXPECT_EQ(list.Count(), 0);
}

TEST(FileQueries, SizesAndEmptiness) {
  TempDir t;
  t.Write("f", "12345");
  EXPECT_EQ(GetFileSize(t.File("f")), 5);
  EXPECT_EQ(GetFileSize(t.File("missing")), -1);
  EXPECT_EQ(GetFileSize64(t.File("missing")), -1);
  // A sparse file of 3 GiB: the 32-bit size is its low 32 bits, the 64-bit one is whole.
  std::string big = t.Write("big", "");
  // Growing the file sets its size without writing data, so the 3 GiB need hardly any disk space
  // where sparse files are supported.
  fs::resize_file(big, 3ull << 30);
  EXPECT_EQ(GetFileSize64(big), int64_t{3} << 30);
  // 3 GiB is 3221225472, or 0xC0000000. Read as a signed 32-bit number that is -1073741824, so a
  // negative result other than -1 can belong to an existing file.
  EXPECT_EQ(GetFileSize(big), static_cast<int32_t>(0xC0000000u));
  fs::create_directory(t.path() + "/e");
  EXPECT_TRUE(DirEmpty(t.path() + "/e"));
  EXPECT_TRUE(DirEmpty(t.path() + "/missing"));
  EXPECT_FALSE(DirEmpty(t.path()));
  // A dot name other than `.` and `..` counts as an entry, unlike in DeleteFiles.
  t.Write("e/.x", "");
  EXPECT_FALSE(DirEmpty(t.path() + "/e/"));
}

TEST(BadNames, OverlongPathsGiveFailureResults) {
  TempDir t;
  std::string deep = t.path();
  // Each part is a valid name of 200 bytes. It is the whole path, at 5000 bytes or more, that
  // exceeds the 4096 bytes Linux allows.
  std::string part(200, 'd');
  while (deep.size() < 5000) deep += "/" + part;
  EXPECT_THROW(FileCopyFeedBk(deep + "/f", t.File("x"), false), vek::platform::EInOutError);
  std::string src = t.Write("s", "data");
  EXPECT_EQ(FileCopyFeedBk(src, deep + "/f", false), kCopyDestNotCreated);
  EXPECT_EQ(GetFileSize(deep), -1);
  // A directory that cannot be searched counts as empty, so true does not prove that it exists.
  EXPECT_TRUE(DirEmpty(deep));
  EXPECT_EQ(DeleteFiles(deep + "/*"), 0);
  EXPECT_EQ(Slashes(DelDirTree(deep)), deep + "/");
  // Here the path is short enough and the single name is one byte too long.
  EXPECT_EQ(FileCopyFeedBk(src, t.File(std::string(256, 'x')), false), kCopyDestNotCreated);
}

}  // namespace
