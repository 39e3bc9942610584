/*
 * Checks the compile job's printed dump of a pattern, the verdict line after it and the exit code.
 */
#include <gtest/gtest.h>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

// A bracket mismatch exits 1 but still prints the dump up to it. With -i the pattern is dumped in
// lower case.
TEST(VektoolCompile, PrintsTheDumpAndTheVerdict) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  } cases[] = {
      {{"compile", "ab*[x-z]$"},
       0,
       " taNormal: a\r\n  taMult0: (string) b\r\n    taSet: xyz\r\n    taEol: \r\nno errors\r\n"},
      {{"compile", "-i", "(AB)+."}, 0, "  taMult1: (string) ab\r\ntaAnyByte: \r\nno errors\r\n"},
      {{"compile", "a)"}, 1, " taNormal: a\r\nmismatch of group brackets\r\n"},
      {{"compile", "--", "-x"}, 0, " taNormal: -x\r\nno errors\r\n"},
      {{"compile", ""}, 0, "no errors\r\n"},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args.back() << r.err;
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
  // An empty pattern is accepted above; a missing one is a usage error.
  EXPECT_EQ(RunVektool({"compile"}).exit_code, 2);
}

}  // namespace
