/*
 * Runs vektool's file, directory, trash and query jobs on small trees built in a temporary
 * directory, then checks exit codes, output and what is left on disk. The expected codes follow
 * one scheme: 0 for success, 1 when a search finds nothing, 2 for an error. Each test makes its
 * own TempDir, but the steps within a test build on the ones before. Branches on _WIN32 cover
 * differences in links, pipes, error texts and displays.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vek/platform/paths.h"
#include "vek/platform/strutil.h"
#include "vek/testing/env.h"
#include "vek/testing/slashes.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunProgram;
using vek::testing::RunVektool;
using vek::testing::Slashes;
using vek::testing::TempDir;
namespace fs = std::filesystem;

// A directory as the file routines give it back: in capitals where names ignore case.
std::string HostDir(const std::string& dir) {
  // Only the directory goes through here: callers append the file name afterwards, because the
  // expected output keeps that part in its own case.
  return vek::platform::kFileNamesIgnoreCase ? vek::platform::UpperCase(dir) : dir;
}

TEST(VektoolFiles, CopySizeAndCopyOntoItself) {
  TempDir t;
  std::string src = t.Write("a.bin", std::string(30000, 'q'));
  auto r = RunVektool({"copy", src, t.File("b.bin")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(TempDir::Read(t.File("b.bin")), std::string(30000, 'q'));
  EXPECT_EQ(RunVektool({"size", t.File("b.bin")}).out, "30000\n");
  EXPECT_EQ(RunVektool({"size", t.File("none")}).exit_code, 2);
  // The /./ makes the target differ from src as text while naming the same file, so comparing the
  // two strings would not catch it. The size check below shows that the refused copy did not
  // truncate the source.
  auto self = RunVektool({"copy", src, t.path() + "/./a.bin"});
  EXPECT_EQ(self.exit_code, 2);
  EXPECT_NE(self.err.find(t.path() + "/./a.bin"), std::string::npos) << self.err;
  EXPECT_EQ(fs::file_size(src), 30000u);
  EXPECT_EQ(RunVektool({"copy", t.File("none"), t.File("x")}).exit_code, 2);
}

TEST(VektoolFiles, CopyIntoADirectoryAndFailuresWithTheSystemsReason) {
  TempDir t;
  std::string src = t.Write("a.bin", "bytes");
  fs::create_directory(t.path() + "/d");
  for (const std::string& dst : {t.path() + "/d", t.path() + "/d/"}) {
    // Clears the copy left by the round before, so that the second spelling cannot pass on the
    // first one's result. In the first round there is nothing to remove, which fs::remove does not
    // treat as an error.
    fs::remove(t.File("d/a.bin"));
    auto r = RunVektool({"copy", src, dst});
    EXPECT_EQ(r.exit_code, 0) << dst << r.err;
    EXPECT_EQ(TempDir::Read(t.File("d/a.bin")), "bytes") << dst;
  }
  // The system's own texts; Windows words them its own way (and a directory does not open).
#ifdef _WIN32
  const std::string missing_dir = "";
  const std::string dir_source = "vektool copy: Cannot open \"" + t.path() + "/d\": ";
#else
  const std::string missing_dir = "No such file or directory";
  const std::string dir_source =
      "vektool copy: cannot open '" + t.path() + "/d': not a regular file";
#endif
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"copy", src, t.path() + "/no/x"},
       "vektool copy: cannot create '" + t.path() + "/no/x': " + missing_dir},
      {{"copy", src, t.path() + "/no/"},
       "vektool copy: cannot create '" + t.path() + "/no/a.bin': " + missing_dir},
      {{"copy", src, src}, "vektool copy: cannot create '" + src + "': it is the source itself"},
      {{"copy", t.path() + "/d", t.File("x")}, dir_source},
      {{"size", t.path() + "/d"}, "vektool size: '" + t.path() + "/d': Is a directory"},
      {{"password", "30"}, "vektool password: N: Value 30 not in range 4 to 14"},
      {{"password", "3"}, "vektool password: N: Value 3 not in range 4 to 14"},
      {{"drive", "26"}, "vektool drive: N: Value 26 not in range 0 to 25"},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_NE(Slashes(r.err).find(c.err), std::string::npos) << c.err << "\n" << r.err;
  }
  EXPECT_FALSE(fs::exists(t.File("x")));
  // size takes several files, a line each; one without a size is named and the rest printed.
  std::string b = t.Write("b", std::string(12, 'b'));
  // src holds 5 bytes and b holds 12; the missing file between them shows that the job goes on
  // after an error and still ends with 2.
  auto sizes = RunVektool({"size", src, t.File("none"), b});
  EXPECT_EQ(sizes.out, "5\n12\n");
  EXPECT_EQ(sizes.exit_code, 2);
  EXPECT_NE(sizes.err.find(t.File("none")), std::string::npos) << sizes.err;
}

TEST(VektoolFiles, CopytreeDeltreeLsFind) {
  TempDir t;
  fs::create_directories(t.path() + "/src/sub/deep");
  fs::create_directories(t.path() + "/keep");
  t.Write("src/one.txt", "1");
  t.Write("src/sub/two.txt", "22");
  t.Write("src/sub/deep/three.dat", "333");
  t.Write("keep/precious", "p");
#ifdef _WIN32  // Wine makes no symbolic links
  const char* copied = "3 files copied\n";
#else
  // The link leads out of the tree to keep, so the later deltree of the copy also shows, by
  // keep/precious surviving, that links are not followed.
  fs::create_directory_symlink(t.path() + "/keep", t.path() + "/src/sub/outside");
  const char* copied = "4 files copied\n";  // the link counts as one
#endif
  auto c = RunVektool({"copytree", t.path() + "/src", t.path() + "/dst"});
  EXPECT_EQ(c.exit_code, 0) << c.err;
  EXPECT_EQ(c.out, copied);
  EXPECT_EQ(TempDir::Read(t.File("dst/sub/deep/three.dat")), "333");
#ifndef _WIN32
  EXPECT_TRUE(fs::is_symlink(t.path() + "/dst/sub/outside"));
#endif

  // With -r the pattern applies in subdirectories too: one.txt is found in dst and two.txt in
  // dst/sub, while three.dat does not match. The parent directory's files come first.
  auto ls = RunVektool({"ls", "-r", t.path() + "/dst/*.txt"});
  EXPECT_EQ(ls.exit_code, 0);
  EXPECT_EQ(Slashes(ls.out), HostDir(t.path() + "/dst/") + "one.txt\n" +
                                 HostDir(t.path() + "/dst/sub/") + "two.txt\n");
  EXPECT_EQ(RunVektool({"ls", t.path() + "/dst/*.none"}).exit_code, 1);
  EXPECT_EQ(Slashes(RunVektool({"find", t.path() + "/dst/three.dat"}).out),
            HostDir(t.path() + "/dst/sub/deep/") + "three.dat\n");
  EXPECT_EQ(RunVektool({"find", t.path() + "/dst/missing"}).exit_code, 1);

  EXPECT_EQ(RunVektool({"deltree", t.path() + "/dst"}).exit_code, 0);
  EXPECT_FALSE(fs::exists(t.path() + "/dst"));
  EXPECT_EQ(TempDir::Read(t.File("keep/precious")), "p");
  t.Write("src/ro", "");
  // By default this call replaces all permission bits, so the file becomes read-only. deltree must
  // then stop at it, name it and print no result.
  fs::permissions(t.File("src/ro"), fs::perms::owner_read);
  auto d = RunVektool({"deltree", t.path() + "/src"});
  EXPECT_EQ(d.exit_code, 2);
  EXPECT_EQ(d.out, "");
  EXPECT_NE(Slashes(d.err).find("vektool deltree: stopped at '" + t.File("src/ro") +
                                "', which cannot be deleted: it is read-only"),
            std::string::npos)
      << d.err;
  auto none = RunVektool({"deltree", t.File("nope")});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_NE(none.err.find("no directory"), std::string::npos) << none.err;
}

TEST(VektoolFiles, CopytreeNamesWhatItCouldNotCopyAndGoesOn) {
#ifdef _WIN32
  GTEST_SKIP() << "a pipe in a directory tree is a POSIX fixture";
#else
  TempDir t;
  fs::create_directories(t.path() + "/src");
  t.Write("src/a", "a");
  t.Write("src/b", "b");
  // A plain open of a pipe for reading waits for a writer; copytree must instead report it as no
  // regular file. The two ordinary files are still copied and counted, but the exit code becomes
  // 2.
  RunProgram("/usr/bin/mkfifo", {t.File("src/pipe")});
  auto r = RunVektool({"copytree", t.path() + "/src", t.path() + "/dst"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "2 files copied\n");
  EXPECT_NE(
      r.err.find("vektool copytree: cannot open '" + t.File("src/pipe") + "': not a regular file"),
      std::string::npos)
      << r.err;
  EXPECT_EQ(TempDir::Read(t.File("dst/b")), "b");
  auto none = RunVektool({"copytree", t.File("none"), t.path() + "/dst"});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_NE(none.err.find("no directory '" + t.File("none") + "': No such file or directory"),
            std::string::npos)
      << none.err;
#endif
}

TEST(VektoolFiles, DeleteTrashAndQueries) {
  TempDir t;
  t.Write("a.log", "");
  t.Write("b.log", "");
  t.Write("c.txt", "");
  auto del = RunVektool({"delete", t.path() + "/*.log"});
  EXPECT_EQ(del.out, "2 files deleted\n");
  // The first call removed both logs, so the same pattern now matches nothing: exit code 1, not
  // the 2 of an error.
  EXPECT_EQ(RunVektool({"delete", t.path() + "/*.log"}).exit_code, 1);
  // A file that cannot be deleted is named with the system's reason.
  std::string ro = t.Write("ro.log", "");
  fs::permissions(ro, fs::perms::owner_read);
  auto refused = RunVektool({"delete", t.path() + "/*.log"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_EQ(refused.out, "0 files deleted\n");
  EXPECT_NE(Slashes(refused.err).find("vektool delete: cannot delete '" + ro + "': "),
            std::string::npos)
      << refused.err;
  // The reason's wording depends on the system, so only its presence is checked: the message must
  // be longer than its fixed part and the newline.
  EXPECT_GT(refused.err.size(), ("vektool delete: cannot delete '" + ro + "': \n").size());
  fs::permissions(ro, fs::perms::owner_write, fs::perm_options::add);
  fs::remove(ro);
  {
    // Outside Windows this places the trash in the temporary directory, and c.txt ends up under
    // data/Trash/files there.
    vek::testing::ScopedEnv data("XDG_DATA_HOME", t.path() + "/data");
    EXPECT_EQ(RunVektool({"trash", t.path() + "/c.txt"}).out, "1 files moved to the trash\n");
  }
  EXPECT_FALSE(fs::exists(t.File("c.txt")));
#ifndef _WIN32  // the freedesktop.org trash; Windows keeps its recycle bin to itself
  EXPECT_TRUE(fs::exists(t.path() + "/data/Trash/files/c.txt"));
#endif

  vek::testing::ScopedEnv var("VEK_TOOL_VAR", "value");
  // The variable is set in capitals and asked for in small letters: the lookup ignores case.
  EXPECT_EQ(RunVektool({"env", "vek_tool_var"}).out, "value\n");
  EXPECT_EQ(RunVektool({"env", "VEK_NO_SUCH_VAR"}).exit_code, 1);
  // Ten characters and the newline make 11.
  EXPECT_EQ(RunVektool({"password", "10"}).out.size(), 11u);
  auto drive = RunVektool({"drive", "3"});
  EXPECT_EQ(drive.out, "type 1 (no root directory)\nfree -1\n");
  EXPECT_EQ(RunVektool({"drive", "2"}).exit_code, 0);
}

TEST(VektoolFiles, AscheaderAndSavedialogWithoutDisplay) {
  TempDir t;
  // The three booleans come back one per line in capitals, however they were written, and the last
  // line, "1 2", is not in the output.
  std::string f = t.Write("h.asc", "Sample\r\n12\r\n-3\r\ntrue false TRUE\r\n1 2\r\n");
  EXPECT_EQ(RunVektool({"ascheader", f}).out, "0\nSample\n12\n-3\nTRUE\nFALSE\nTRUE\n");
  std::string bad = t.Write("bad.asc", "c\r\nx\r\n");
  EXPECT_EQ(RunVektool({"ascheader", bad}).exit_code, 2);

#ifdef _WIN32
  GTEST_SKIP() << "a Windows session always has a display, and the system's dialog would wait "
                  "for a user";
#endif
  // Either variable could lead the dialog to a real display, where it would wait for a user, so
  // both are given no value.
  vek::testing::ScopedEnv no_x("DISPLAY", std::nullopt);
  vek::testing::ScopedEnv no_wayland("WAYLAND_DISPLAY", std::nullopt);
  auto r = RunVektool({"savedialog", "--params", "caption=Save", "--file", "x.txt"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("Error in standard dialog (errnum = $FFFF)."), std::string::npos) << r.err;
}

}  // namespace
