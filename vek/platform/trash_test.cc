/*
 * Moves real files to the trash and then inspects the result, either by reading files/ and info/
 * directly or through the trash-cli tools. XDG_DATA_HOME points into a scratch directory in these
 * tests, which keeps the user's home trash out of them; the /dev/shm test works in a shared place
 * and clears up after itself. Tests of the freedesktop.org layout are skipped on Windows.
 */
#include "vek/platform/trash.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vek/testing/env.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using namespace vek::platform;
using vek::testing::RunProgram;
using vek::testing::ScopedEnv;
using vek::testing::TempDir;
namespace fs = std::filesystem;

TEST(Trash, PercentEncodingOfTheOriginalPath) {
  // The percent sign is itself escaped, to %25, so that decoding stays unambiguous.
  EXPECT_EQ(TrashPercentEncode("/home/u/a b%c.txt"), "/home/u/a%20b%25c.txt");
  EXPECT_EQ(TrashPercentEncode("/x/\xE4\n"), "/x/%E4%0A");
  EXPECT_EQ(TrashPercentEncode("/ok-_.~!*'()"), "/ok-_.~!*'()");
}

// Points the home trash into a scratch directory for the length of a test.
class TrashHome {
 public:
  explicit TrashHome(const std::string& dir) : env_("XDG_DATA_HOME", dir) {}

 private:
  // The setting lasts as long as this member, so a test must keep a named TrashHome in scope while
  // it calls MoveToTrash.
  ScopedEnv env_;
};

TEST(Trash, MovesFilesAwayAndReportsAMissingOne) {
  TempDir t;
  TrashHome home(t.path() + "/data");
  std::string file = t.Write("old report.txt", "bytes");
  std::string other = t.Write("keep.txt", "kept");
  EXPECT_EQ(MoveToTrash(file), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(TempDir::Read(other), "kept");
  EXPECT_NE(MoveToTrash(file), 0);
  EXPECT_NE(MoveToTrash(t.File("never there")), 0);
}

TEST(Trash, UniqueNamesAndInfoFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "the freedesktop.org trash layout belongs to the POSIX host; Windows keeps "
                  "its recycle bin to itself";
#endif
  TempDir t;
  TrashHome home(t.path() + "/data");
  std::string name = "same name";
  // Each round trashes a new file from the same path, so the names collide and the second and
  // third get .2 and .3. The contents v0 to v2 tell them apart.
  for (int i = 0; i < 3; ++i) {
    t.Write(name, std::string("v").append(std::to_string(i)));
    ASSERT_EQ(MoveToTrash(t.File(name)), 0);
    EXPECT_FALSE(fs::exists(t.File(name)));
  }
  std::string trash = t.path() + "/data/Trash";
  EXPECT_EQ(TempDir::Read(trash + "/files/same name"), "v0");
  EXPECT_EQ(TempDir::Read(trash + "/files/same name.2"), "v1");
  EXPECT_EQ(TempDir::Read(trash + "/files/same name.3"), "v2");
  std::string info = TempDir::Read(trash + "/info/same name.3.trashinfo");
  std::string head = std::string("[Trash Info]\nPath=").append(TrashPercentEncode(t.File(name)));
  // Searching backwards from position 0 makes this a prefix test. Path holds the original name
  // without the .3 suffix.
  EXPECT_EQ(info.rfind(head + "\nDeletionDate=", 0), 0u) << info;
  // The date cannot be predicted, so its length is checked instead: 19 characters and a line feed,
  // with nothing after them.
  EXPECT_EQ(info.size(),
            std::string("[Trash Info]\nPath=\nDeletionDate=YYYY-MM-DDThh:mm:ss\n").size() +
                TrashPercentEncode(t.File(name)).size());
  EXPECT_NE(MoveToTrash(t.File("missing")), 0);
}

TEST(Trash, AFileOnAnotherFileSystemGoesToThatFileSystemsTrash) {
#ifdef _WIN32
  GTEST_SKIP() << "the per-volume trash belongs to the POSIX host";
#else
  TempDir t;
  TrashHome home(t.path() + "/data");
  const std::string top = "/dev/shm";
  // Equal capacity is taken to mean one file system, where the home trash would receive the file
  // and this case would not arise.
  if (!fs::is_directory(top) || fs::space(top).capacity == fs::space(t.path()).capacity)
    GTEST_SKIP() << "no second file system at /dev/shm";
  std::string trash = top + "/.Trash-" + std::to_string(getuid());
  // Noted before the move, because the cleanup may remove the whole trash only if this test
  // brought it into being.
  bool had_trash = fs::exists(trash);
  // The process id keeps the name apart from those of other runs; a collision would add a suffix
  // and break the exact paths below.
  std::string name = "vek-trash-test-" + std::to_string(getpid());
  std::string file = top + "/" + name;
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the move.
  std::ofstream(file) << "on shm";
  ASSERT_EQ(MoveToTrash(file), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(TempDir::Read(trash + "/files/" + name), "on shm");
  // The recorded path is relative to the top of that file system.
  std::string info = TempDir::Read(trash + "/info/" + name + ".trashinfo");
  EXPECT_EQ(info.rfind(std::string("[Trash Info]\nPath=").append(name).append("\n"), 0), 0u)
      << info;
  EXPECT_FALSE(fs::exists(t.path() + "/data/Trash/files/" + name));
  fs::remove(trash + "/files/" + name);
  fs::remove(trash + "/info/" + name + ".trashinfo");
  if (!had_trash) fs::remove_all(trash);
#endif
}

TEST(Trash, TrashCliListsAndRestoresByteForByte) {
#ifdef _WIN32
  GTEST_SKIP() << "trash-cli is a tool of the POSIX desktop";
#endif
  if (access("/usr/bin/trash-list", X_OK) != 0 || access("/usr/bin/trash-restore", X_OK) != 0)
    GTEST_SKIP() << "trash-cli (trash-list, trash-restore) is not installed";
  TempDir t;
  TrashHome home(t.path() + "/data");
  fs::create_directory(t.path() + "/work dir");
  std::string data;
  // 7 shares no factor with 256, so the low byte runs through all 256 values, NUL and line ends
  // included, and repeats after that.
  for (int i = 0; i < 5000; ++i) data += static_cast<char>(i * 7);
  std::string file = t.Write("work dir/report \xC3\xA9 1.bin", data);
  ASSERT_EQ(MoveToTrash(file), 0);
  ASSERT_FALSE(fs::exists(file));

  auto list = RunProgram("/usr/bin/trash-list", {});
  EXPECT_EQ(list.exit_code, 0) << list.err;
  EXPECT_NE(list.out.find(std::string(" ").append(file).append("\n")), std::string::npos)
      << list.out;

  // trash-restore offers what was deleted from the current directory, hence the cd. The path goes
  // in as $1, which spares quoting its space, "sh" fills $0, and the input "0\n" picks the first
  // entry.
  auto restore = RunProgram(
      "/bin/sh", {"-c", "cd \"$1\" && trash-restore", "sh", t.path() + "/work dir"}, "0\n");
  EXPECT_EQ(restore.exit_code, 0) << restore.out << restore.err;
  ASSERT_TRUE(fs::exists(file)) << restore.out << restore.err;
  EXPECT_TRUE(TempDir::Read(file) == data);
}

}  // namespace
