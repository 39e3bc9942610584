/*
 * Checks the crc16 and crc32 jobs on files and on standard input, from single known values to
 * several inputs in one run and files that cannot be opened.
 */
#include <gtest/gtest.h>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolCrc, CheckValuesFromFileAndStandardInput) {
  vek::testing::TempDir dir;
  const std::string file = dir.Write("check", "123456789");
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
  };
  // Without a file name, or with "-", the input column is what gets summed. Empty input gives zero
  // in both jobs.
  const Case cases[] = {
      {{"crc32", file}, "", "CBF43926\n"},     {{"crc32"}, "123456789", "CBF43926\n"},
      {{"crc32", "-"}, "abc", "352441C2\n"},   {{"crc32"}, "", "00000000\n"},
      {{"crc16", file}, "", "31C3\n"},         {{"crc16", "--ccitt", file}, "", "29B1\n"},
      {{"crc16", "--ccitt"}, "abc", "514A\n"}, {{"crc16"}, "", "0000\n"},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args, c.input);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
}

TEST(VektoolCrc, MissingFileIsAnInputErrorNamingIt) {
  for (const char* job : {"crc16", "crc32"}) {
    auto r = RunVektool({job, "/no/such/file"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("/no/such/file"), std::string::npos) << r.err;
  }
}

TEST(VektoolCrc, SeveralInputsGiveOneLineEach) {
  vek::testing::TempDir dir;
  const std::string a = dir.Write("a", "123456789"), b = dir.Write("b", "abc");
  auto r = RunVektool({"crc32", a, "-", b}, "abc");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // With several inputs each value is followed by two spaces and the name as given, "-" for
  // standard input; a single input prints the bare value.
  EXPECT_EQ(r.out, "CBF43926  " + a + "\n352441C2  -\n352441C2  " + b + "\n");
  // The unreadable file stands in the middle to show that the inputs after it are still summed,
  // though the exit code is 2.
  auto missing = RunVektool({"crc16", a, dir.File("none"), b});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.out, "31C3  " + a + "\n9DD6  " + b + "\n");
  EXPECT_NE(missing.err.find("vektool crc16: cannot open '" + dir.File("none")), std::string::npos)
      << missing.err;
}

}  // namespace
