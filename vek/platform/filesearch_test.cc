/*
 * Checks path handling, wildcard matching, directory search and a few file operations against
 * fixed tables or small temporary directories. The wildcard tables go through both MatchesMask and
 * a separate oracle, so the two are tied to the same expected answers. The attribute tests create
 * one entry of each kind, let Search run a whole find sequence into a map sorted by name, and
 * compare the attributes found under different masks. Windows and POSIX hosts have their own
 * expectations where paths, links or attributes differ.
 */
#include "vek/platform/filesearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "vek/platform/files.h"
#include "vek/platform/paths.h"
#include "vek/testing/emulation.h"
#include "vek/testing/mask_oracle.h"
#include "vek/testing/tempdir.h"

#ifdef _WIN32
#include <windows.h>
#undef DeleteFile
#endif

namespace {

using namespace vek::platform;
using vek::testing::TempDir;

// The separator or colon stays with the path half, so joining the two halves gives the input back:
// "d:name" splits into "d:" and "name", and "dir/" leaves an empty name.
TEST(Paths, SplitAtLastSeparatorOrColon) {
  struct Case {
    const char* in;
    const char* path;
    const char* name;
  } cases[] = {
      {"c:\\dir.x\\a.tar.gz", "c:\\dir.x\\", "a.tar.gz"},
      {"/usr/lib/x.so", "/usr/lib/", "x.so"},
      {"a\\b/c", "a\\b/", "c"},
      {"d:name", "d:", "name"},
      {"name", "", "name"},
      {"dir/", "dir/", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.in), c.path) << c.in;
    EXPECT_EQ(ExtractFileName(c.in), c.name) << c.in;
  }
}

TEST(Paths, ExpandFileNameResolvesDotsAndKeepsTrailingSeparator) {
  char cwd[4096];
  // Relative names expand against the working directory, so the expected values are built from it
  // at run time.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string here = cwd;
  struct Case {
    std::string in, out;
  } cases[] = {
#ifdef _WIN32
      // GetFullPathNameA: '\' throughout, a rooted name on the current drive.
      {"C:/a/./b/c/../d", "C:\\a\\b\\d"},
      {"C:\\a\\b\\", "C:\\a\\b\\"},
      {"\\x\\y", here.substr(0, 2) + "\\x\\y"},
      {"C:\\..", "C:\\"},
      {"c:\\dir\\..\\x", "c:\\x"},
      {"rel/f", here + "\\rel\\f"},
      {"", ""},
#else
      {"/a/./b//c/../d", "/a/b/d"}, {"/a/b/", "/a/b/"},         {"\\x\\y", "/x/y"}, {"/..", "/"},
      {"c:\\dir\\..\\x", "c:/x"},   {"rel/f", here + "/rel/f"}, {"", ""},
#endif
  };
  // On a POSIX host "/a/./b//c/../d" loses the "." and the doubled slash, then ".." removes "c",
  // which leaves "/a/b/d". A ".." at the root stays at the root, and an empty name stays empty
  // instead of becoming the working directory.
  for (const Case& c : cases) EXPECT_EQ(ExpandFileName(c.in), c.out) << c.in;
}

TEST(Paths, NativePathMapsDriveC) {
#ifdef _WIN32
  for (const char* name : {"C:\\etc\\hosts", "c:/tmp", "D:\\x", "plain/name"})
    EXPECT_EQ(NativePath(name), name);  // Windows takes the library's names as they are
#else
  // Drive C stands for the root of the POSIX file system, in either letter case and with either
  // separator.
  EXPECT_EQ(NativePath("C:\\etc\\hosts"), "/etc/hosts");
  EXPECT_EQ(NativePath("c:/tmp"), "/tmp");
  // Another drive has no POSIX counterpart and gives an empty string, which a caller has to tell
  // apart from a usable name.
  EXPECT_EQ(NativePath("D:\\x"), "");
  EXPECT_EQ(NativePath("plain/name"), "plain/name");
#endif
}

TEST(MatchesMask, WindowsWildcardRules) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"readme", "*.*", true},
      {"a.b.c", "*.*", true},
      {"README.TXT", "*.txt", true},
      {"x.txt.bak", "*.txt", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"a", "a??", true},
      {"abcd", "a??", false},
      {"Makefile", "make*", true},
      {"data", "data.*", true},
      {"data.x", "data.*", true},
      {"datax", "data.*", false},
      {"a*b", "a*b", true},
      {"aXXb", "a*b", true},
      {"ab", "*a*b*", true},
      {"ba", "*a*b*", false},
      {"", "*", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesMask(c.name, c.pattern), c.match) << c.name << " / " << c.pattern;
    // Comparing the oracle with the table, and not just with the library, also catches a mistake
    // that both matchers share.
    EXPECT_EQ(vek::testing::MaskOracle(c.name, c.pattern), c.match) << c.name << " / " << c.pattern;
  }
}

// Runs of '*' once made the fuzz target's plain matcher search exponentially; the oracle must
// answer them at once, and as the library does.
TEST(MatchesMask, OracleStaysQuickOnRunsOfStars) {
  // The fuzz unit that timed out (also a seed of the target's corpus): a 35-byte name, a
  // pattern of nine '*' between blanks, ending in a NUL.
  const std::string unit = "\x90" + std::string(32, '\xff') + "\x13 ";
  // The length is given because the pattern ends in a NUL, which a plain C string constructor
  // would drop: nine stars, a blank and the NUL make 11 bytes.
  const std::string unit_pattern("********* \0", 11);
  const std::string stars(60, '*'), name(60, 'a');
  struct Case {
    std::string name, pattern;
    bool match;
  } cases[] = {
      {unit, unit_pattern, false},         {name, stars, true},
      {name, stars + "b", false},          {name, stars + "?", true},
      {name + ".x", stars + "b.*", false},
  };
  // A steady clock keeps changes of the system time out of the measurement.
  const auto start = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    EXPECT_EQ(vek::testing::MaskOracle(c.name, c.pattern), c.match) << c.pattern;
    EXPECT_EQ(MatchesMask(c.name, c.pattern), c.match) << c.pattern;
  }
  // One limit covers all the cases and both matchers together, so a single exponential search is
  // enough to exceed it.
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(250) * vek::testing::kSlowdown);
}

// Runs a complete search and returns name to attributes. The map sorts the names, so callers do
// not depend on the directory's own order. A search that fails at the start gives an empty map and
// is not closed, as it holds nothing open.
std::map<std::string, int32_t> Search(const std::string& path, int32_t mask) {
  std::map<std::string, int32_t> out;
  TSearchRec r;
  if (FindFirst(path, mask, r) == 0) {
    // FindFirst has already filled the record, so the entry is stored before FindNext replaces it.
    do out[r.Name] = r.Attr;
    while (FindNext(r) == 0);
    FindClose(r);
  }
  return out;
}

TEST(FindFirst, AttributeMaskRuleAndPosixAttributes) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links, FIFOs and dot-files as hidden are the POSIX host's attributes";
#else
  TempDir t;
  t.Write("file.txt", "abc");
  t.Write(".hidden", "");
  t.Write("ro.txt", "");
  // Without the owner's write bit the file reports faReadOnly.
  chmod(t.File("ro.txt").c_str(), 0444);
  mkdir(t.File("sub").c_str(), 0755);
  symlink("sub", t.File("linkdir").c_str());
  mkfifo(t.File("pipe").c_str(), 0644);

  // Indexing the map with a missing name yields 0, which equals none of the attributes expected
  // below, so an entry that was not found fails its check.
  auto all = Search(t.path() + "/*", faAnyFile);
  EXPECT_EQ(all["file.txt"], faArchive);
  EXPECT_EQ(all[".hidden"], faArchive | faHidden);
  EXPECT_EQ(all["ro.txt"], faArchive | faReadOnly);
  EXPECT_EQ(all["sub"], faDirectory);
  EXPECT_EQ(all["linkdir"], faSymLink);  // the link itself, not its target
  EXPECT_EQ(all["pipe"], faSysFile);
  // The "." entry is part of the results and is not hidden, although its name starts with a dot.
  EXPECT_EQ(all["."], faDirectory);

  // Mask 0: hidden, system and directory entries are left out; read-only never excludes.
  auto plain = Search(t.path() + "/*.*", 0);
  std::vector<std::string> names;
  for (auto& [n, a] : plain) names.push_back(n);
  // "linkdir" stays because faSymLink is not one of the excluding bits, even though the link
  // points to a directory. It has no dot either, which "*.*" accepts.
  EXPECT_EQ(names, (std::vector<std::string>{"file.txt", "linkdir", "ro.txt"}));
  // A mask bit adds a kind to the ordinary entries; it does not lift the exclusion of the other
  // kinds, so ".hidden" stays out when only directories are asked for.
  EXPECT_EQ(Search(t.path() + "/*", faDirectory).count("sub"), 1u);
  EXPECT_EQ(Search(t.path() + "/*", faDirectory).count(".hidden"), 0u);
  EXPECT_EQ(Search(t.path() + "/*", faHidden).count(".hidden"), 1u);

  // Without wildcards a name is looked up exactly, with its case.
  EXPECT_EQ(Search(t.path() + "/file.txt", faAnyFile).size(), 1u);
  EXPECT_EQ(Search(t.path() + "/FILE.TXT", faAnyFile).size(), 0u);
  // A single wildcard switches from the exact lookup to matching without regard to case.
  EXPECT_EQ(Search(t.path() + "/FILE.*", faAnyFile).size(), 1u);

  TSearchRec r;
  EXPECT_NE(FindFirst(t.path() + "/missing/*", faAnyFile, r), 0);
  // A path that ends in a separator has an empty pattern and finds nothing.
  EXPECT_NE(FindFirst(t.path() + "/", faAnyFile, r), 0);
  EXPECT_NE(FindFirst("Q:\\*.*", faAnyFile, r), 0);
  ASSERT_EQ(FindFirst(t.path() + "/file.txt", faAnyFile, r), 0);
  EXPECT_EQ(r.Size, 3);
#endif
}

TEST(FindFirstNames, SameEntriesAndKindsAsFindFirst) {
  TempDir t;
  t.Write("f", "abc");
  t.Write(".h", "");
  t.Write("ro", "");
  chmod(t.File("ro").c_str(), 0444);
  std::filesystem::create_directory(t.File("d"));
#ifdef _WIN32  // no links or FIFOs; a hidden entry is one by its attribute
  SetFileAttributesA(t.File(".h").c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
  symlink("d", t.File("l").c_str());
  mkfifo(t.File("p").c_str(), 0644);
#endif
  for (int32_t mask : {0, faDirectory, faHidden, faAnyFile}) {
    std::vector<std::pair<std::string, int32_t>> full, quick;
    TSearchRec r;
    for (int i = 0; i < 2; ++i) {
      // The first pass fills the full list and the second the quick one, with the same record and
      // mask.
      auto& out = i == 0 ? full : quick;
      int32_t rc =
          i == 0 ? FindFirst(t.path() + "/*", mask, r) : FindFirstNames(t.path() + "/*", mask, r);
      // A failed search leaves its list empty. The file "f" passes every mask used here, so a
      // failure on one side alone shows up as a difference.
      if (rc != 0) continue;
      // The names-only search never reports faReadOnly, so that bit is removed from both sides.
      // Vectors keep the order of the entries, which has to agree as well.
      do out.emplace_back(r.Name, r.Attr & ~faReadOnly);
      while (FindNext(r) == 0);
    }
    EXPECT_EQ(quick, full) << mask;
  }
}

#ifdef _WIN32
TEST(FindFirst, AttributeMaskRuleAndWindowsAttributes) {
  TempDir t;
  t.Write("file.txt", "abc");
  for (auto [name, attr] : {std::pair{"hidden.txt", FILE_ATTRIBUTE_HIDDEN},
                            {"ro.txt", FILE_ATTRIBUTE_READONLY},
                            {"sys.txt", FILE_ATTRIBUTE_SYSTEM}}) {
    // The file is written before its attribute is set, since a read-only file could not be written
    // afterwards.
    t.Write(name, "");
    ASSERT_TRUE(SetFileAttributesA(t.File(name).c_str(), attr)) << name;
  }
  std::filesystem::create_directory(t.File("sub"));

  auto all = Search(t.path() + "/*", faAnyFile);
  EXPECT_EQ(all["file.txt"], faArchive);
  // Wine keeps the archive bit on every file.
  EXPECT_EQ(all["hidden.txt"] & ~faArchive, faHidden);
  EXPECT_EQ(all["ro.txt"] & ~faArchive, faReadOnly);
  EXPECT_EQ(all["sys.txt"] & ~faArchive, faSysFile);
  EXPECT_EQ(all["sub"], faDirectory);

  // Mask 0: hidden, system and directory entries are left out; read-only never excludes.
  auto plain = Search(t.path() + "/*.*", 0);
  std::vector<std::string> names;
  for (auto& [n, a] : plain) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"file.txt", "ro.txt"}));
  EXPECT_EQ(Search(t.path() + "/*", faDirectory).count("sub"), 1u);
  EXPECT_EQ(Search(t.path() + "/*", faHidden).count("hidden.txt"), 1u);
  EXPECT_EQ(Search(t.path() + "/*", faSysFile).count("sys.txt"), 1u);

  TSearchRec r;
  EXPECT_NE(FindFirst(t.path() + "/missing/*", faAnyFile, r), 0);
  ASSERT_EQ(FindFirst(t.path() + "/file.txt", faAnyFile, r), 0);
  EXPECT_EQ(r.Size, 3);
  // The search is closed and the attributes are reset because Windows refuses to delete read-only
  // files and keeps a directory in use while a search on it is open.
  FindClose(r);
  for (const char* name : {"hidden.txt", "ro.txt", "sys.txt"})
    SetFileAttributesA(t.File(name).c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

TEST(Files, SameFileAndRenameNeverReplaces) {
  TempDir t;
  t.Write("a", "1");
  t.Write("b", "2");
#ifndef _WIN32
  symlink("a", t.File("la").c_str());
  EXPECT_TRUE(SameFile(t.File("a"), t.File("la")));
#endif
  // The second name climbs to the parent and comes back through the directory's own name, so the
  // strings differ while the file is the same.
  EXPECT_TRUE(SameFile(t.File("a"), t.path() + "/./../" + ExtractFileName(t.path()) + "/a"));
  EXPECT_FALSE(SameFile(t.File("a"), t.File("b")));
  // An existing target makes the rename fail with both files intact: "b" keeps its content, and
  // "a" is still there for the rename to "c".
  EXPECT_FALSE(RenameFile(t.File("a"), t.File("b")));
  EXPECT_EQ(TempDir::Read(t.File("b")), "2");
  EXPECT_TRUE(RenameFile(t.File("a"), t.File("c")));
}

TEST(Files, DeleteFileRefusesReadOnlyAndDirectoriesButDeletesLinksAsLinks) {
  TempDir t;
  t.Write("ro", "x");
  chmod(t.File("ro").c_str(), 0444);
  std::filesystem::create_directory(t.File("d"));
  // POSIX itself lets a read-only file be unlinked if its directory is writable, so this refusal
  // has to come from DeleteFile.
  EXPECT_FALSE(DeleteFile(t.File("ro")));
  EXPECT_FALSE(DeleteFile(t.File("d")));
#ifndef _WIN32
  t.Write("target", "keep");
  symlink("target", t.File("link").c_str());
  EXPECT_TRUE(DeleteFile(t.File("link")));
  EXPECT_EQ(TempDir::Read(t.File("target")), "keep");
#endif
}

TEST(Files, ForceDirectoriesCreatesParents) {
  TempDir t;
  // Mixed separators and a trailing one are accepted, and three missing levels are created in one
  // call.
  EXPECT_TRUE(ForceDirectories(t.path() + "/a/b\\c/"));
  EXPECT_TRUE(DirectoryExists(t.path() + "/a/b/c"));
  t.Write("f", "");
  // A regular file in the place of a parent directory makes the call fail, and so does an empty
  // name.
  EXPECT_FALSE(ForceDirectories(t.File("f") + "/x"));
  EXPECT_FALSE(ForceDirectories(""));
}

}  // namespace
