/*
 * Pins the results of the path, drive, environment, password and file search functions, mostly
 * through tables of inputs and expected answers. The string tests need no files, while the
 * directory tests each build a tree under their own TempDir. Drive and special directory tests
 * rest on the host, so they split by platform or accept a range. Passwords are random and are
 * checked by shape, through FitsPattern, and by coverage.
 */
#include "vek/filesys/pathinfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "vek/platform/exception.h"
#include "vek/platform/paths.h"
#include "vek/platform/strutil.h"
#include "vek/testing/env.h"
#include "vek/testing/slashes.h"
#include "vek/testing/tempdir.h"

namespace {

using namespace Filesys;
using vek::testing::ScopedEnv;
using vek::testing::Slashes;
using vek::testing::TempDir;
namespace fs = std::filesystem;

TEST(PathStrings, StripExtensionStripPathExtractDrive) {
  // The cut falls at the first dot after the last separator, so both .tar and .gz go while the dot
  // in dir.x stays.
  EXPECT_EQ(StripExtension("c:\\dir.x\\a.tar.gz"), "c:\\dir.x\\a");
  EXPECT_EQ(StripPath("c:\\dir.x\\a.tar.gz"), "a.tar.gz");
  EXPECT_EQ(StripExtension("/home/u.v/notes"), "/home/u.v/notes");
  // A name that starts with its only dot is all extension, which leaves nothing.
  EXPECT_EQ(StripExtension(".profile"), "");
  EXPECT_EQ(StripPath("d:x"), "x");
  struct Case {
    const char* in;
    int32_t drive;
  } drives[] = {{"d:\\data", 3}, {"A:", 0}, {"z:/", 25}, {"1:", 0},
                {"data", -1},    {"", -1},  {"/etc", -1}};
  // Numbers count from 0 for A, so d gives 3 and z gives 25. The -1 means that no drive was named;
  // 1: has its colon in place and gives 0 like A:.
  for (const Case& c : drives) EXPECT_EQ(ExtractDrive(c.in), c.drive) << c.in;
}

TEST(PathStrings, IsRootDirAndIsDOS83Path) {
  struct Case {
    const char* in;
    bool root;
  } roots[] = {{" C:\\ ", true},    {"c:/", true}, {"c:", false},
               {"c:\\temp", false}, {"/", false},  {"", false}};
  // Outer spaces are ignored and either slash will do, but the separator after the colon must be
  // there.
  for (const Case& c : roots) EXPECT_EQ(IsRootDir(c.in), c.root) << c.in;
  struct Case83 {
    const char* in;
    bool ok;
  } paths[] = {{"C:\\PROGRAMS\\README.TXT", true},
               {"C:\\PROGRAM FILES", false},
               {"C:\\LONGDIRNAME\\X", false},
               {"A+B", false},
               {"NAME.TEXTFILE", true},
               {"ABCDEFGH.TXT\\", false},
               {"", true},
               {"A/B", false},
               {"\xE4.TXT", false},
               {"12345678\\12345678.123", true}};
  // Base names may have eight characters at most: LONGDIRNAME has eleven and fails. The extension
  // is not held to three, as TEXTFILE passes, and the empty path passes too.
  for (const Case83& c : paths) EXPECT_EQ(IsDOS83Path(c.in), c.ok) << c.in;
}

TEST(Drives, TypesFreeSpaceAndSpecialDirectories) {
  EXPECT_EQ(GetDiskDriveType(26), 0);
  EXPECT_EQ(GetDiskDriveType(3), 1);  // D: has no root directory here
  int32_t c = GetDiskDriveType(2);
  EXPECT_GE(c, 2);
  EXPECT_LE(c, 6);
  EXPECT_GT(DiskFreeExtended(2), 0);
  EXPECT_EQ(DiskFreeExtended(3), -1);
  EXPECT_EQ(DiskFreeExtended(200), -1);
  // A drive that cannot be probed counts as read-only: 3 has no root directory and 99 is past the
  // last letter.
  EXPECT_TRUE(DiskIsReadOnly(3));
  EXPECT_TRUE(DiskIsReadOnly(99));
#ifdef _WIN32
  // GetTempPathA takes TMP, then TEMP.
  EXPECT_TRUE(vek::platform::SameTextAscii(GetWindowsDir(), "C:\\Windows")) << GetWindowsDir();
  EXPECT_TRUE(vek::platform::SameTextAscii(GetSystemDir(), "C:\\Windows\\system32"))
      << GetSystemDir();
  ScopedEnv temp("TEMP", "C:\\windows\\temp");
  {
    ScopedEnv tmp("TMP", "C:\\users");
    EXPECT_EQ(GetTempDir(), "C:\\users\\");
  }
  ScopedEnv tmp("TMP", std::nullopt);
  EXPECT_EQ(GetTempDir(), "C:\\windows\\temp\\");
#else
  EXPECT_EQ(GetWindowsDir(), "/etc");
  EXPECT_EQ(GetSystemDir(), "/usr/lib");

  {
    ScopedEnv tmp("TMPDIR", "/var/tmp");
    EXPECT_EQ(GetTempDir(), "/var/tmp/");
  }
  ScopedEnv tmp("TMPDIR", std::nullopt);
  EXPECT_EQ(GetTempDir(), "/tmp/");
#endif
}

TEST(Environment, NameWithoutRegardToCaseWholeNameOnly) {
  // The value holds an equals sign itself, so the name must end at the first one.
  ScopedEnv probe("VEK_PROBE_VAR", "a=b");
  EXPECT_EQ(GetEnviroVar("vek_probe_var"), "a=b");
  EXPECT_EQ(GetEnviroVar("VEK_PROBE"), "");
  EXPECT_EQ(GetEnviroVar("VEK_NO_SUCH_VARIABLE"), "");
}

// y is a vowel here and missing from the consonants, so 6 and 20 letters cover all 26 without
// overlap.
bool IsVowel(char c) { return std::string("aeiouy").find(c) != std::string::npos; }
bool IsConsonant(char c) {
  return std::string("bcdfghjklmnpqrstvwxz").find(c) != std::string::npos;
}

// 'v' vowel, 'c' consonant, 'd' digit.
bool FitsPattern(const std::string& word, const std::string& pattern) {
  if (word.size() != pattern.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char w = word[i];
    bool ok = pattern[i] == 'v'   ? IsVowel(w)
              : pattern[i] == 'c' ? IsConsonant(w)
                                  : (w >= '0' && w <= '9');
    if (!ok) return false;
  }
  return true;
}

TEST(InventPassword, PatternAndEveryChoiceReachable) {
  struct Case {
    int32_t n;
    const char* pattern;
  } cases[] = {{3, "cvdd"},           {-5, "cvdd"},       {4, "cvdd"},
               {5, "vcvdd"},          {7, "vcvcvdd"},     {8, "cvcvcvdd"},
               {9, "vcvcvcddv"},      {10, "cvcvcvddcv"}, {14, "cvcvcvddcvcvcv"},
               {20, "cvcvcvddcvcvcv"}};
  // Lengths are held to 4 through 14: -5 and 3 give four characters and 20 gives fourteen. The two
  // digits follow at most six letters, so length 9 ends with a vowel after them.
  for (const Case& c : cases) {
    std::string pattern = c.pattern;
    for (int i = 0; i < 20; ++i) {
      std::string w = InventPassword(c.n);
      EXPECT_TRUE(FitsPattern(w, pattern)) << c.n << ": " << w;
    }
  }
  // Over many words every letter of both alphabets and every two-digit number turns up.
  std::set<char> letters;
  std::set<std::string> numbers;
  for (int i = 0; i < 3000; ++i) {
    std::string w = InventPassword(4);
    letters.insert(w[0]);
    letters.insert(w[1]);
    numbers.insert(w.substr(2));
  }
  // The first position brings 20 consonants and the second 6 vowels. With even odds a given number
  // stays out of 3000 words with a chance of 0.99 to the power 3000, so chance alone hardly ever
  // fails this.
  EXPECT_EQ(letters.size(), 26u);
  EXPECT_EQ(numbers.size(), 100u);
}

TEST(DirProbes, ReadOnlyProbeLeavesAnExistingProbeFileAlone) {
  TempDir t;
  EXPECT_FALSE(DirIsReadOnly(t.path()));
  EXPECT_FALSE(DirIsReadOnly(t.path() + "/"));
  // A file already bearing the probe's name must keep its content, and the count below shows that
  // no second file is left over.
  t.Write(kProbeFileName, "precious");
  EXPECT_FALSE(DirIsReadOnly(t.path()));
  EXPECT_EQ(TempDir::Read(t.File(kProbeFileName)), "precious");
  EXPECT_EQ(std::distance(fs::directory_iterator(t.path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(DirIsReadOnly(t.path() + "/missing"));
  // /proc/self takes no new files even from root, so this holds whatever user runs the test.
  EXPECT_TRUE(DirIsReadOnly("/proc/self/"));
  EXPECT_TRUE(DirExists(t.path()));
  EXPECT_FALSE(DirExists(t.File(kProbeFileName)));
  EXPECT_FALSE(DirExists(""));
}

TEST(DOSToWinPath, ExistingPathMissingComponentTrailingSeparator) {
  TempDir t;
  fs::create_directories(t.path() + "/Long Directory/sub");
  t.Write("Long Directory/sub/File.txt", "");
  std::string full = t.path() + "/Long Directory/sub/File.txt";
  EXPECT_EQ(Slashes(DOSToWinPath(full)), full);
  EXPECT_EQ(Slashes(DOSToWinPath(t.path() + "/Long Directory/./sub/../sub/File.txt")), full);
  EXPECT_EQ(Slashes(DOSToWinPath(t.path() + "/Long Directory/nothing")),
            t.path() + "/Long Directory/nothing");
  EXPECT_EQ(Slashes(DOSToWinPath(t.path() + "/Long Directory/")), t.path() + "/Long Directory/");
}

TEST(FileDetect, DepthFirstThroughPlainDirectoriesOnly) {
  TempDir t;
  fs::create_directories(t.path() + "/a/b");
  fs::create_directories(t.path() + "/outside");
  t.Write("a/b/Target.DAT", "x");
  t.Write("outside/only.dat", "");
#ifndef _WIN32  // Wine makes no symbolic links
  fs::create_directory_symlink(t.path() + "/outside", t.path() + "/a/link");
#endif
  // Where names ignore case the directories come back in capitals.
  const std::string dirs = vek::platform::kFileNamesIgnoreCase
                               ? vek::platform::UpperCase(t.path() + "/a/b/")
                               : t.path() + "/a/b/";
  EXPECT_EQ(Slashes(FileDetect(t.path() + "/Target.DAT")), dirs + "Target.DAT");
  // outside/only.dat matches the mask too, so this answer shows that a is searched to its depth
  // before outside is entered.
  EXPECT_EQ(Slashes(FileDetect(t.path() + "/*.dat")), dirs + "Target.DAT");
  EXPECT_EQ(FileDetect(t.path() + "/a/only.dat"), "");  // not through the link
  EXPECT_EQ(FileDetect(t.path() + "/missing.txt"), "");
}

}  // namespace
