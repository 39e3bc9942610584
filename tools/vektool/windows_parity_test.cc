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

#include "tools/vektool/parity_cases.h"

namespace {

#ifndef _WIN32

using namespace vektool_parity;
namespace fs = std::filesystem;

TEST(WindowsParity, VektoolExeGivesTheSameBytesAsThisHostsTool) {
#ifdef VEK_TOOL_EMULATOR
  GTEST_SKIP() << "this suite runs under an emulator: the host's own suite compares the tools";
#endif
  if (std::system("command -v wine >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Wine is not installed (./dev wintest installs it)";
  const std::string source = VEK_SOURCE_DIR;
  const std::string native = VEKTOOL_PATH;
  const fs::file_time_type newest = NewestSource(source);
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
          << presets[p] << ": " << Show(cases[i].args) << "\n"
          << got[i].err;
      EXPECT_TRUE(got[i].out == want[i].out)
          << presets[p] << ": " << Show(cases[i].args) << "\n--- Windows:\n"
          << got[i].out << "\n--- here:\n"
          << want[i].out;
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
