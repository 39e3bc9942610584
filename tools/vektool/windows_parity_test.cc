// vektool.exe of the two Windows builds against this host's vektool: for the jobs that do not
// depend on the host, the same arguments and input give the same output and exit code, byte
// for byte. Runs on a POSIX host where the Windows builds and Wine are at hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

#ifndef _WIN32

using vek::testing::RunProgram;
using vek::testing::TempDir;
using vek::testing::ToolResult;
namespace fs = std::filesystem;

struct Case {
  std::vector<std::string> args;
  std::string input;
};

std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

// The files the cases name, by relative name, so that both tools see the same arguments.
void WriteInputs(const TempDir& dir) {
  dir.Write("in.bin", AllBytes() + std::string(1000, 'x') + AllBytes());
  dir.Write("in.txt", "alpha 12 beta\r\ngamma 345\nno digits\rlast 6789 \xE4\xF6\xFC");
  dir.Write("p.txt", "search 'name:' 1\nmove 1\nsetmark 0\nsearch ';' 0\nmove -1\n"
                     "setmark 1\ncopyabs 0 1\ninsert $0A\n");
  dir.Write("page.xml", "<doc><a x=\"1\">first</a><b/><a>second &amp; more</a></doc>");
}

std::vector<Case> Cases() {
  const std::string text = "The quick brown fox\r\njumps over the lazy dog \xE9\xE8\n";
  return {
      {{"a85", "encode"}, AllBytes()},
      {{"a85", "encode", "in.bin"}, ""},
      {{"a85", "decode"}, "FC\r\nfN8~>"},
      {{"a85", "decode"}, "bad~"},
      {{"uu", "encode"}, AllBytes()},
      {{"uu", "decode"}, "#0V%T\r\n\r\n!80"},
      {{"rle", "encode"}, std::string(300, 'x') + "ab" + AllBytes()},
      {{"crc32", "in.bin"}, ""},
      {{"crc32"}, "123456789"},
      {{"crc16", "--ccitt", "in.bin"}, ""},
      {{"crc16"}, text},
      {{"perm", "4"}, ""},
      {{"comb", "3", "6"}, ""},
      {{"comb", "7", "3"}, ""},
      {{"compile", "ab*[x-z]$"}, ""},
      {{"compile", "-i", "(AB)+."}, ""},
      {{"compile", "a)"}, ""},
      {{"grep", "--positions", "[0-9][0-9]+", "in.txt"}, ""},
      {{"grep", "a**", "in.txt"}, ""},
      {{"html", "escape"}, std::string("a<b>\xE9\n&amp;\0", 12)},
      {{"html", "resolve"}, "x &lt;y&gt; &eacute;&#65;&amp;lt; & z\n"},
      {{"lines", "in.txt"}, ""},
      {{"lines"}, text},
      {{"extract", "p.txt"}, "Name: Smith; Age: 42"},
      {{"replace", "b", "<@1>", "in.txt"}, ""},
      {{"scramble", "--key", "77"}, text},
      {{"table", "tsv2xml", "--id", "T1"}, "a\tb\tc\r\nB\t\nlast"},
      {{"xmltag", "a", "page.xml"}, ""},
      {{"strff", "3.14159", "8", "2"}, ""},
      {{"strff", "9876.5", "12", "-2"}, ""},
      {{"formatdata", "7654321", "10", "2"}, ""},
      {{"timestring", "3723.456", "0"}, ""},
      {{"timestring", "45000", "5"}, ""},
      {{"booltostr", "0", "-7"}, ""},
      {{"no-such-job"}, ""},
      // An argument beginning with '/' is a pattern or a file, never a Windows-style option.
      {{"grep", "/usr"}, "/usr/bin\nno\nx/usr\n"},
      {{"grep", "-n", "-v", "a", "in.txt"}, ""},
      {{"grep", "-c", "a", "in.txt", "page.xml", "-"}, text},
      {{"crc32", "in.bin", "in.txt"}, ""},
      {{"compile", "++"}, ""},
      {{"uu", "encode", "--begin", "all.bin"}, AllBytes()},
      {{"a85", "encode", "--standard"}, AllBytes()},
      {{"a85", "decode", "--standard"}, "<~FCfN8@:E^~>"},
      {{"strff", "-inf", "8", "2"}, ""},
  };
}

std::string Show(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s.append(s.empty() ? "" : " ").append(a);
  return s;
}

// Runs `program` (and the arguments before the case's own) in `dir`.
ToolResult RunIn(const std::string& dir, std::vector<std::string> command, const Case& c) {
  std::vector<std::string> args = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", dir};
  args.insert(args.end(), command.begin(), command.end());
  args.insert(args.end(), c.args.begin(), c.args.end());
  return RunProgram("/bin/sh", args, c.input);
}

TEST(WindowsParity, VektoolExeGivesTheSameBytesAsThisHostsTool) {
  if (std::system("command -v wine >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Wine is not installed (./dev wintest installs it)";
  const std::string source = VEK_SOURCE_DIR;
  const std::string native = VEKTOOL_PATH;
  // A build older than the newest source would compare yesterday's code with today's.
  fs::file_time_type newest = fs::file_time_type::min();
  for (const char* tree : {"/vek", "/tools/vektool"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(source + tree, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool test = (name.size() > 8 && name.compare(name.size() - 8, 8, "_test.cc") == 0) ||
                        it->path().parent_path().filename() == "testing";
      const std::string ext = it->path().extension().string();
      if ((ext == ".cc" || ext == ".h") && !test) newest = std::max(newest, it->last_write_time(ec));
    }
  }
  std::vector<std::string> presets;
  for (const char* preset : {"mingw32", "mingw64"}) {
    const std::string exe = source + "/build/" + preset + "/bin/vektool.exe";
    std::error_code ec;
    if (fs::exists(exe, ec) && fs::last_write_time(exe, ec) >= newest) presets.push_back(preset);
  }
  if (presets.empty())
    GTEST_SKIP() << "no Windows build of vektool as new as the sources (./dev wintest builds them)";

  TempDir dir;
  WriteInputs(dir);
  const std::vector<Case> cases = Cases();
  std::vector<ToolResult> want;
  // This host's tool in the C locale, where text is bytes as in the Windows builds, which run
  // without a console.
  for (const Case& c : cases) want.push_back(RunIn(dir.path(), {"env", "LC_ALL=C", native}, c));
  // The two Windows builds run side by side, each in its own Wine prefix.
  std::vector<std::future<std::vector<ToolResult>>> runs;
  for (const std::string& preset : presets) {
    runs.push_back(std::async(std::launch::async, [&, preset] {
      const std::vector<std::string> wine = {
          "env", "VEK_WINEPREFIX=" + source + "/build/wineprefix-" + preset,
          source + "/cmake/wine-run.sh", source + "/build/" + preset + "/bin/vektool.exe"};
      std::vector<ToolResult> got;
      for (const Case& c : cases) got.push_back(RunIn(dir.path(), wine, c));
      return got;
    }));
  }
  for (size_t p = 0; p < presets.size(); ++p) {
    const std::vector<ToolResult> got = runs[p].get();
    for (size_t i = 0; i < cases.size(); ++i) {
      EXPECT_EQ(got[i].exit_code, want[i].exit_code)
          << presets[p] << ": " << Show(cases[i].args) << "\n" << got[i].err;
      EXPECT_TRUE(got[i].out == want[i].out)
          << presets[p] << ": " << Show(cases[i].args) << "\n--- Windows:\n" << got[i].out
          << "\n--- here:\n" << want[i].out;
    }
  }
  // The cases mean something: most of them succeed here.
  int ok = 0;
  for (const ToolResult& r : want) ok += r.exit_code == 0;
  EXPECT_GT(ok, static_cast<int>(cases.size()) * 3 / 4);
}

#else

TEST(WindowsParity, VektoolExeGivesTheSameBytesAsThisHostsTool) {
  GTEST_SKIP() << "the comparison runs on the POSIX host, against the Windows builds";
}

#endif

}  // namespace
