/*
 * Runs the cpu job and checks the shape of its report, since the values depend on the machine: the
 * keys must come in a fixed order, each value must fit a pattern, and the clock line must appear
 * only when a speed is asked for. On processors other than x86 both tests are skipped.
 */
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(VektoolCpu, PrintsEveryKeyInOrder) {
#if !defined(__x86_64__) && !defined(__i386__)
  GTEST_SKIP() << "not an x86 processor";
#endif
  auto r = RunVektool({"cpu", "--speed", "20"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto lines = Lines(r.out);
  const struct {
    const char* key;
    const char* value;  // a pattern for the value
  } expected[] = {
      {"vendor", ".{12}"},
      {"signature", "[0-9A-F]{8}"},
      {"family", "[0-9]+"},
      {"model", "[0-9]+"},
      {"stepping", "[0-9]+"},
      {"type", "[0-3]"},
      {"exfamily", "[0-9]+"},
      {"exmodel", "[0-9]+"},
      {"brandid", "[0-9]+"},
      {"market name", ".*"},
      {"serial", "[0-9A-F]{24}"},
      {"processors", "[1-9][0-9]*"},
      {"fdiv bug", "no"},
      {"features", "cpuft_fpu( cpuft_[a-z0-9]+)*"},
      {"clock mhz", "[0-9]+\\.[0-9]"},
  };
  // Must end the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(lines.size(), std::size(expected)) << r.out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string key = std::string(expected[i].key) + ": ";
    // Also an assertion: the value is cut from the line after the key, which needs a line at least
    // that long.
    ASSERT_EQ(lines[i].substr(0, key.size()), key) << lines[i];
    // regex_match must cover the whole value, so a serial of 25 digits would fail.
    EXPECT_TRUE(std::regex_match(lines[i].substr(key.size()), std::regex(expected[i].value)))
        << lines[i];
  }
  // The serial begins with the signature.
  EXPECT_EQ(lines[10].substr(8, 8), lines[1].substr(11));
}

TEST(VektoolCpu, SpeedIsOptionalAndMustBeANumber) {
#if !defined(__x86_64__) && !defined(__i386__)
  GTEST_SKIP() << "not an x86 processor";
#endif
  auto plain = RunVektool({"cpu"});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(plain.out.find("clock mhz"), std::string::npos);
  EXPECT_EQ(RunVektool({"cpu", "--speed", "soon"}).exit_code, 2);
  EXPECT_EQ(RunVektool({"cpu", "--speed", "-5"}).exit_code, 2);
}

}  // namespace
