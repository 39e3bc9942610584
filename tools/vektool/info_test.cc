/*
 * Checks vektool's general behaviour: the module list of info, help and version output, the exit
 * code 2 for usage errors, and that the demo runs.
 */
#include <gtest/gtest.h>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolInfo, ListsModulesInStartupOrderAndThePalette) {
  auto r = RunVektool({"info"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Compares everything before the VEK-Base heading, so module order and indentation must match
  // exactly. Without that heading, find gives npos and the whole output is compared.
  EXPECT_EQ(r.out.substr(0, r.out.find("VEK-Base")),
            "modules:\n  Vekbase\n  Vekcolors\n  Univconst\n  Stringl\n  Streams\n  Filesys\n"
            "  Dstruct\n  Cpuid\n");
  EXPECT_NE(r.out.find("VEK-Base:"), std::string::npos);
}

TEST(VektoolCli, HelpVersionAndUsageErrors) {
  auto help = RunVektool({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("info"), std::string::npos);
  auto version = RunVektool({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.out.find("vektool "), std::string::npos);
  auto none = RunVektool({});
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_FALSE(none.err.empty());
  auto bad = RunVektool({"no-such-job"});
  EXPECT_EQ(bad.exit_code, 2);
}

TEST(VektoolDemo, Runs) {
  auto r = RunVektool({"demo"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("StripLTBlanks"), std::string::npos);
}

}  // namespace
