// vektool copy and copytree (and a picture job) when the destination's disk is full: the job
// exits 2 naming every file that was not written in full, an existing destination keeps its old
// bytes and mode, and no temporary file is left. A small file system is mounted in a namespace of
// its own where the machine allows it; the device that is always full stands in everywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "vek/testing/emulation.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunProgram;
using vek::testing::RunVektool;
using vek::testing::TempDir;
namespace fs = std::filesystem;

std::string Bytes(size_t n) {
  std::mt19937 g(11);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g());
  return s;
}

// A source tree of two small files and one that no 64 KiB disk holds.
void MakeSources(const TempDir& t) {
  fs::create_directories(t.path() + "/tree");
  t.Write("big.bin", Bytes(200000));
  t.Write("tree/a.txt", "aaaaaaaaaa");
  t.Write("tree/b.txt", "bbbbbbbbbb");
  t.Write("tree/big.bin", Bytes(700000));
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(VektoolCopyFault, ADeviceThatIsAlwaysFull) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no device that is always full, and Wine makes no links to one";
#endif
  TempDir t;
  MakeSources(t);
  auto c = RunVektool({"copy", t.File("big.bin"), "/dev/full"});
  EXPECT_EQ(c.exit_code, 2);
  EXPECT_TRUE(Has(c.err, "vektool copy: cannot write '/dev/full': No space left on device"))
      << c.err;
  // A destination tree whose big file leads to the device.
  fs::create_directories(t.path() + "/dst");
  fs::create_symlink("/dev/full", t.File("dst/big.bin"));
  auto tree = RunVektool({"copytree", t.path() + "/tree", t.path() + "/dst"});
  EXPECT_EQ(tree.exit_code, 2);
  EXPECT_EQ(tree.out, "2 files copied\n");
  EXPECT_TRUE(Has(tree.err, "vektool copytree: cannot write '" + t.File("dst/big.bin") +
                                "': No space left on device"))
      << tree.err;
  EXPECT_TRUE(Has(tree.err, "vektool copytree: 1 file not copied")) << tree.err;
}

TEST(VektoolCopyFault, ASmallFileSystemThatFillsUp) {
#ifdef _WIN32
  GTEST_SKIP() << "a small file system is mounted with the POSIX host's namespaces";
#endif
  // Everything runs inside the namespace that holds the mount, and reports what it saw.
  const char* script = R"sh(
V=$1 W=$2 M=$3
mount -t tmpfs -o size=64k tmpfs "$M" 2>/dev/null || exit 99
printf 'old contents' > "$M/old.txt"
chmod 640 "$M/old.txt"
"$V" copy "$W/big.bin" "$M/old.txt"; echo "copy $?"
"$V" copy "$W/big.bin" "$M/"; echo "into $?"
mkdir "$M/tree"
"$V" copytree "$W/tree" "$M/tree"; echo "copytree $?"
"$V" marks -o "$M/old.txt"; echo "picture $?"
echo "old: $(cat "$M/old.txt") $(stat -c %a "$M/old.txt")"
cd "$M" && find . | sort | tr '\n' ' '
)sh";
  TempDir t;
  MakeSources(t);
  fs::create_directory(t.path() + "/m");
  if (vek::testing::kEmulated)
    GTEST_SKIP() << "the script starts the tool itself, which a cross build's host cannot";
  std::string vektool = VEKTOOL_PATH;
  auto r = RunProgram("/usr/bin/unshare",
                      {"-rm", "/bin/sh", "-c", script, "sh", vektool, t.path(), t.path() + "/m"});
  if (r.exit_code != 0) {
    GTEST_SKIP() << "no small file system can be mounted here (unshare -rm: exit " << r.exit_code
                 << ", " << r.err << "); the full device test stands in";
  }
  EXPECT_EQ(r.out,
            "copy 2\ninto 2\n"
            "2 files copied\n"  // copytree's own standard output
            "copytree 2\n"
            "picture 2\n"
            "old: old contents 640\n"
            ". ./old.txt ./tree ./tree/a.txt ./tree/b.txt ");
  const std::string m = t.path() + "/m";
  for (const std::string& line :
       {"vektool copy: cannot write '" + m + "/old.txt': No space left on device",
        "vektool copy: cannot write '" + m + "/big.bin': No space left on device",
        "vektool copytree: cannot write '" + m + "/tree/big.bin': No space left on device",
        "vektool marks: cannot write " + m + "/old.txt: No space left on device"})
    EXPECT_TRUE(Has(r.err, line)) << line << "\n" << r.err;
}

}  // namespace
