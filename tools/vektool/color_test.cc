/*
 * Runs the color job's sub-jobs through the command line and compares exit code, standard output
 * and error text with fixed values. The cases cover the conversions, the list of names and the
 * refusal of bad arguments, the last also for two other jobs that read colours or numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

// Many rows pin down edge values. Out-of-range parts are clamped: cmy2rgb takes -3 as 0 and inf as
// 1, giving 255 and 0. Grey has no hue, so rgb2hsi prints -1 for it, with intensity 100/255 =
// 0.392157. In cmy2cmyk the smallest part becomes the fourth value and is taken off the others:
// 0.2 0.5 0.8 gives 0 0.3 0.6 0.2.
TEST(VektoolColor, ConversionsPrintColoursHexAndDoublesShort) {
  // Halves differ by job: interpolate cuts 127.5 down to 0x7F, while hsi2rgb rounds it up to 128.
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"invert", "0x80000005"}, "0x00FAFFFF\n"},
      {{"invert", "255"}, "0x0000FFFF\n"},
      {{"invert", "clRed"}, "0x0000FFFF\n"},
      {{"reverse", "0x00123456"}, "0x00563412\n"},
      {{"interpolate", "0", "0xFFFFFF", "0.5"}, "0x007F7F7F\n"},
      {{"interpolate", "0x123456", "0xFFFFFF", "nan"}, "0x00123456\n"},
      {{"interpolate", "0x123456", "0xABCDEF", "inf"}, "0x00ABCDEF\n"},
      {{"rgb2hsi", "255", "0", "255"}, "300 1 1\n"},
      {{"rgb2hsi", "100", "100", "100"}, "-1 0 0.392157\n"},
      {{"rgb2hsi", "-5", "0", "0"}, "0 0 0\n"},
      {{"hsi2rgb", "120", "1", "1"}, "0 255 0\n"},
      {{"hsi2rgb", "0", "0", "0.5"}, "128 128 128\n"},
      {{"hsi2rgb", "nan", "nan", "nan"}, "0 0 0\n"},
      {{"rgb2cmy", "0", "51", "255"}, "1 0.8 0\n"},
      {{"cmy2rgb", "0.5", "-3", "inf"}, "128 255 0\n"},
      {{"cmy2cmyk", "0.2", "0.5", "0.8"}, "0 0.3 0.6 0.2\n"},
      {{"cmy2cmyk", "1.5", "0.4", "0.4"}, "0.6 0 0 0.4\n"},
      {{"cmyk2cmy", "0.7", "0.1", "0.2", "0.5"}, "1 0.6 0.7\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"color"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = RunVektool(args);
    EXPECT_EQ(r.exit_code, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
  }
}

TEST(VektoolColor, NamesListsThePredefinedColours) {
  auto r = RunVektool({"color", "names"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The first three lines are 19, 20 and 19 characters long with their line ends, 58 together.
  EXPECT_EQ(r.out.substr(0, 58), "clBlack 0x00000000\nclMaroon 0x00000080\nclGreen 0x00008000\n");
  // The leading line break ties the match to the start of a line.
  EXPECT_NE(r.out.find("\nclDefault 0x20000000\nclGrayText 0x80000011\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nclNone 0x1FFFFFFF\nclScrollBar 0x80000000\ncl3DDkShadow 0x80000015\n"),
            std::string::npos);
  // One line per name, so a name added or lost is noticed even where the checks above do not look.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 47);
}

TEST(VektoolColor, BadInputExitsTwoNamingIt) {
  // 0x100000000 is one more than 32 bits hold, 256 one more than a channel holds; the last two
  // rows have an unknown sub-job and none.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"color", "invert", "0xZZ"},
                                               {"color", "invert", "0x100000000"},
                                               {"color", "hsi2rgb", "1", "2"},
                                               {"color", "rgb2cmy", "256", "0", "0"},
                                               {"color", "cmy2rgb", "0.5", "x", "0"},
                                               {"color", "rgb2hsi", "1", "2", "99999999999"},
                                               {"color", "paint", "1"},
                                               {"color"}}) {
    auto r = RunVektool(args);
    EXPECT_EQ(r.exit_code, 2) << args.back();
    EXPECT_FALSE(r.err.empty());
  }
  // Numbers and colours are refused in the same words by every job that reads them.
  const std::pair<std::vector<std::string>, std::string> named[] = {
      {{"color", "invert", "0xZZ"}, "vektool color invert: C: '0xZZ' is not a colour"},
      {{"color", "cmy2rgb", "0.5", "x", "0"}, "vektool color cmy2rgb: M: 'x' is not a number"},
      {{"color", "rgb2cmy", "256", "0", "0"},
       "vektool color rgb2cmy: R: '256' is not an integer from 0 to 255"},
      {{"mark", "1", "2", "3", "--pen", "zz", "-o", "x.png"},
       "vektool mark: pen: 'zz' is not a colour"},
      {{"strff", "1", "x", "2"}, "vektool strff: WIDTH: 'x' is not an integer"},
  };
  // Searching backwards from position 0 can match only there, so the error text must begin with
  // the message.
  for (const auto& [args, message] : named)
    EXPECT_EQ(RunVektool(args).err.rfind(message, 0), 0u) << message;
}

}  // namespace
