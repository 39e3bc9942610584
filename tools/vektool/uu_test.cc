#include <gtest/gtest.h>

#include "vek/stringl/uucode.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolUU, EncodesIn45BytePiecesAndDecodesLines) {
  std::string data;
  for (int i = 0; i < 100; ++i) data.push_back(static_cast<char>(i * 7));
  auto enc = RunVektool({"uu", "encode"}, data);
  ASSERT_EQ(enc.exit_code, 0) << enc.err;
  EXPECT_EQ(enc.out, Stringl::UUEncodeStr(data.substr(0, 45)) + "\n" +
                         Stringl::UUEncodeStr(data.substr(45, 45)) + "\n" +
                         Stringl::UUEncodeStr(data.substr(90)) + "\n");
  auto dec = RunVektool({"uu", "decode"}, enc.out);
  ASSERT_EQ(dec.exit_code, 0) << dec.err;
  EXPECT_EQ(dec.out, data);
  // CR LF line ends, a last line without LF, an empty line.
  auto crlf = RunVektool({"uu", "decode"}, "#0V%T\r\n\r\n!80");
  EXPECT_EQ(crlf.out, "Cata");
  EXPECT_EQ(RunVektool({"uu", "encode"}, "").out, "");
}

}  // namespace
