/*
 * Runs vektool's a85 command with arguments and either standard input or a file, then checks exit
 * code, output and error text. Without --standard the tests pin this library's own rule for a
 * short final group; with it, the usual ASCII85 form. Malformed text in either form must exit with
 * 2 and report a byte offset.
 */
#include <gtest/gtest.h>

#include <random>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolA85, EncodesAndDecodes) {
  auto enc = RunVektool({"a85", "encode"}, "abc");
  EXPECT_EQ(enc.exit_code, 0) << enc.err;
  // The three leftover bytes are written as the plain number 0x616263 = 6382179, whose base-85
  // digits 10, 33, 29, 39, each plus 33, are these four characters.
  EXPECT_EQ(enc.out, "+B>H~>");
  auto dec = RunVektool({"a85", "decode"}, "FC\r\nfN8~>");
  EXPECT_EQ(dec.exit_code, 0) << dec.err;
  EXPECT_EQ(dec.out, "test");

  vek::testing::TempDir dir;
  std::string bytes(300000, '\0');
  std::mt19937 gen(1);
  // About a quarter of the bytes are zero, so roughly 300 of the 75000 four-byte groups are all
  // zero.
  for (auto& c : bytes) c = static_cast<char>(gen() % 4 ? gen() : 0);
  auto text = RunVektool({"a85", "encode", dir.Write("in.bin", bytes)});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  auto back = RunVektool({"a85", "decode", dir.Write("in.a85", text.out)});
  EXPECT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.out, bytes);
}

TEST(VektoolA85, InvalidTextIsAnInputErrorNamingTheResult) {
  // The offset counts every byte read, the skipped line breaks included.
  const struct {
    std::string text, code, offset;
  } cases[] = {{"FC N8~>", "-1", "offset 2"},
               {"FCzN8~>", "-2", "offset 2"},
               {"\r\nFC\nz N8~>", "-1", "offset 5"}};
  for (const auto& c : cases) {
    // The third text expects the code a space gives in the first, but the offset of the earlier z,
    // 5.
    auto r = RunVektool({"a85", "decode"}, c.text);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out.size(), 4u);  // the bytes are written all the same
    EXPECT_NE(r.err.find(c.code), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.offset), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunVektool({"a85"}).exit_code, 2);
  EXPECT_EQ(RunVektool({"a85", "decode", "/no/such/file"}).exit_code, 2);
}

TEST(VektoolA85, StandardRuleForExchange) {
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"abc", "@:E^~>"},
      {"test", "FCfN8~>"},
      {std::string(4, '\0') + "a", "z@/~>"},
      {"hello world!!", "BOu!rD]j7BEbo80+T~>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunVektool({"a85", "encode", "--standard"}, c.bytes).out, c.text);
    EXPECT_EQ(RunVektool({"a85", "decode", "--standard"}, c.text).out, c.bytes);
    // The whitespace lands inside a group, where the default rule refuses a space.
    EXPECT_EQ(RunVektool({"a85", "decode", "--standard"},
                         "<~" + c.text.substr(0, 2) + " \n\t\v\f\r" + c.text.substr(2))
                  .out,
              c.bytes);
  }
  // This library's rule for the same bytes differs in the final group.
  EXPECT_EQ(RunVektool({"a85", "encode"}, "abc").out, "+B>H~>");
  // Offset 5 counts the skipped space; v lies just past u, the highest base-85 digit.
  auto bad = RunVektool({"a85", "decode", "--standard"}, "FC fNv~>");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("not ASCII85 at byte offset 5"), std::string::npos) << bad.err;
}

}  // namespace
