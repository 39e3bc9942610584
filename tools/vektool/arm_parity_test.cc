// vektool of the 64-bit ARM build, run under qemu-aarch64, against this host's vektool: number
// formatting (through the software 80-bit Extended there), checksums, codecs and grep give the
// same output and exit code, byte for byte. Runs on an x86-64 Linux host where the aarch64
// build and qemu-user are at hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/vektool/parity_cases.h"

namespace {

#if defined(__x86_64__) && defined(__linux__)

using namespace vektool_parity;
namespace fs = std::filesystem;

TEST(ArmParity, TheAarch64ToolGivesTheSameBytesAsThisHostsTool) {
  if (std::system("command -v qemu-aarch64 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "qemu-user is not installed (./dev armtest installs it)";
  const std::string source = VEK_SOURCE_DIR;
  const std::string arm = source + "/build/aarch64/tools/vektool/vektool";
  std::error_code ec;
  if (!fs::exists(arm, ec) || fs::last_write_time(arm, ec) < NewestSource(source))
    GTEST_SKIP() << "no aarch64 build of vektool as new as the sources (./dev armtest builds it)";

  TempDir dir;
  WriteInputs(dir);
  // Both in the C locale, so that the text jobs pass bytes on both sides.
  const std::vector<std::string> qemu = {
      "env", "LC_ALL=C", "qemu-aarch64", "-L", "/usr/aarch64-linux-gnu", arm};
  for (const Case& c : Cases()) {
    const ToolResult want = RunIn(dir.path(), {"env", "LC_ALL=C", VEKTOOL_PATH}, c);
    const ToolResult got = RunIn(dir.path(), qemu, c);
    EXPECT_EQ(got.exit_code, want.exit_code) << Show(c.args) << "\n" << got.err;
    EXPECT_TRUE(got.out == want.out) << Show(c.args) << "\n--- aarch64:\n"
                                     << got.out << "\n--- here:\n"
                                     << want.out;
  }
}

#else

TEST(ArmParity, TheAarch64ToolGivesTheSameBytesAsThisHostsTool) {
  GTEST_SKIP() << "the comparison runs on the x86-64 Linux host, against the aarch64 build";
}

#endif

}  // namespace
