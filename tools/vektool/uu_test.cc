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

TEST(VektoolUU, FramesAsOtherUUToolsWriteThem) {
  auto framed = RunVektool({"uu", "encode", "--begin", "cat.txt"}, "Cat");
  ASSERT_EQ(framed.exit_code, 0) << framed.err;
  EXPECT_EQ(framed.out, "begin 644 cat.txt\n#0V%T\n`\nend\n");
  EXPECT_EQ(RunVektool({"uu", "encode", "--begin", "x", "--mode", "755"}, "").out,
            "begin 755 x\n`\nend\n");
  EXPECT_EQ(RunVektool({"uu", "encode", "--begin", "x", "--mode", "9"}, "").exit_code, 2);
  // As a common encoder writes it: lines padded to whole groups of four characters, CR LF
  // from a mail system, text after the end line.
  const std::string file =
      "begin 600 two.bin\r\n"
      "M86)C9&5F9VAI:FML;6YO<'%R<W1U=G=X>7I!0D-$149'2$E*2TQ-3D]045)3\r\n"
      "15%565UA96C`Q,C,T-38W.#D`\r\n"
      "`\r\n"
      "end\r\n"
      "trailing text\r\n";
  auto dec = RunVektool({"uu", "decode"}, file);
  ASSERT_EQ(dec.exit_code, 0) << dec.err;
  EXPECT_EQ(dec.out, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  // A line whose length character asks for more than it holds is named.
  auto bad = RunVektool({"uu", "decode"}, "#0V%T\nM86)C\n!80\n");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(bad.out, "Cat");
  EXPECT_NE(bad.err.find("line 2 is not UU"), std::string::npos) << bad.err;
  // A mail: its headers before the begin line are skipped.
  auto mail = RunVektool({"uu", "decode"}, "From: a@b\r\nSubject: f\r\n\r\n" + file);
  EXPECT_EQ(mail.exit_code, 0) << mail.err;
  EXPECT_EQ(mail.out, dec.out);
  // A frame cut before its end line is an error, though its lines are written.
  auto cut = RunVektool({"uu", "decode"}, "begin 644 x\n#86)C\n");
  EXPECT_EQ(cut.exit_code, 2);
  EXPECT_EQ(cut.out, "abc");
  EXPECT_NE(cut.err.find("the text ends before its end line"), std::string::npos) << cut.err;
}

}  // namespace
