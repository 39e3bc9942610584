/*
 * Checks drive types and free space against the running POSIX host, so expectations that depend on
 * its mounts are compared or made conditional, not fixed.
 */
#include "vek/platform/drives.h"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <sys/vfs.h>

namespace {

using namespace vek::platform;

// False also when the path cannot be queried, so a host without /dev/shm skips the RAM disk check.
bool IsTmpfs(const char* path) {
  struct statfs fs;
  return statfs(path, &fs) == 0 && static_cast<unsigned long>(fs.f_type) == 0x01021994UL;
}

TEST(Drives, TypeFollowsTheFileSystemAndOnlyCHasARoot) {
  EXPECT_EQ(GetDriveType("D:\\"), DRIVE_TYPE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveType("x"), DRIVE_TYPE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveType("c:\\"), GetPathDriveType("/"));
  EXPECT_EQ(GetPathDriveType("/no/such/dir"), DRIVE_TYPE_NO_ROOT_DIR);
  if (IsTmpfs("/dev/shm")) {
    EXPECT_EQ(GetPathDriveType("/dev/shm"), DRIVE_TYPE_RAMDISK);
  }
  // Starts negative so that the check for a positive count fails unless the call stores one.
  int64_t free_bytes = -1;
  EXPECT_TRUE(GetDiskFreeBytes("C:\\", free_bytes));
  EXPECT_GT(free_bytes, 0);
  EXPECT_FALSE(GetDiskFreeBytes("E:\\", free_bytes));
}

}  // namespace
#endif  // !_WIN32
