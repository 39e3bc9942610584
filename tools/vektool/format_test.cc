/*
 * Checks the number, time and boolean formatting jobs through vektool's command line: a table of
 * exact outputs, then arguments that must be refused.
 */
#include <gtest/gtest.h>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolFormat, PrintsTheRoutinesResults) {
  // A negative width pads with zeros, sign included: -3.5 at -8 gives the 8 characters -0003.50.
  // Hundredths of a second are cut, not rounded: 3723.456 is 1 h, 2 min and 3.45 s.
  struct Case {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"strff", "3.14159", "8", "2"}, "    3.14\n"},
      {{"strff", "-3.5", "-8", "2"}, "-0003.50\n"},
      {{"strff", "9876.5", "12", "-2"}, " 9.87650E+03\n"},
      {{"formatdata", "7654321", "10", "2"}, " 7.654321000E+06\n"},
      {{"formatdata", "12.3456", "8", "2"}, "   12.35\n"},
      {{"timestring", "3723.456", "0"}, "01:02:03.45\n"},
      {{"timestring", "45000", "5"}, "12:30p\n"},
      {{"timestring", "1", "9"}, "\n"},
      {{"booltostr", "1", "4"}, "-1\n"},
      {{"booltostr", "0", "-7"}, "FALSE\n"},
      {{"strff", "inf", "6", "2"}, "   INF\n"},
      {{"strff", "-Inf", "6", "2"}, "  -INF\n"},
      {{"strff", "NAN", "6", "2"}, "   NAN\n"},
      {{"timestring", "nan", "0"}, "00:00:00.00\n"},
  };
  for (const Case& c : cases) {
    auto r = RunVektool(c.args);
    EXPECT_EQ(r.exit_code, 0) << c.args[0] << " " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
  // Refused in turn: a decimal comma, missing arguments, a width that is no number, and values out
  // of range (256 and 2).
  for (std::vector<std::string> bad : {std::vector<std::string>{"strff", "1,5", "8", "2"},
                                       {"strff", "1"},
                                       {"formatdata", "1", "x", "2"},
                                       {"timestring", "5", "256"},
                                       {"booltostr", "2", "0"}}) {
    auto r = RunVektool(bad);
    EXPECT_EQ(r.exit_code, 2) << bad[0];
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
