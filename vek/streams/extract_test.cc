#include "vek/streams/extract.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vek/platform/datetime.h"
#include "vek/platform/filestream.h"
#include "vek/platform/strutil.h"
#include "vek/testing/tempdir.h"

namespace Streams {
namespace {

using vek::platform::TFileStream;
using vek::platform::TStringStream;

std::string Extract(const std::string& input, const TStringList& program, int64_t start = 0) {
  TStringStream in(input);
  in.SetPosition(start);
  TMemoryStream out;
  ExtractFromStream(in, out, program);
  EXPECT_EQ(out.GetPosition(), 0);
  return std::string(reinterpret_cast<const char*>(out.Memory()),
                     static_cast<size_t>(out.GetSize()));
}

TEST(ExtractFromStream, Programs) {
  const struct {
    const char* input;
    TStringList program;
    std::string output;
  } cases[] = {
      {"Name: Smith; Age: 42",
       {"find name:", "incpos 1", "setmark 0", "find ;", "incpos -2", "setmark 1", "copyabs 0 1"},
       "Smith"},
      {"", {"insert a$2Cb$0D$0A"}, "a,b\r\n"},
      {"", {"insertbyte 255", "insertbyte 256", "insertbyte -1"}, "\xff"},
      {"abc", {"makeupper", "copyall"}, "ABC"},
      {"ABC", {"makelower", "copyall", "noconversion", "copyall"}, "abcABC"},
      {"banana", {"convertbyte 97 65", "convertbyte 300 66", "copyall"}, "bAnAnA"},
      {"abcd", {"copyrel 10"}, "abc"},
      {"abcd", {"incpos 2", "copyrel -1", "copyrel 0", "copyrel 1"}, "c"},
      {"abcdef", {"label 1", "insert x", "loop 1 3"}, "xxx"},
      {"abc", {"insert x", "incpos 1", "loop 7 0"}, "xx"},  // unset label: the first line
      {"abcdef", {"FIND cd", "copyrel 1"}, "e"},
      {"xabc", {"find  abc", "iffound", "insert yes", "endif"}, ""},
      {"x abc", {"find  abc", "iffound", "insert yes", "endif"}, "yes"},
      // Skipping counts nested conditionals; a skipped insert mentioning endif ends a level.
      {"abc",
       {"find zz", "iffound", "insert 1", "ifnotfound", "insert 2", "endif", "insert 3", "endif",
        "insert 4"},
       "4"},
      {"abc", {"find zz", "ifnotfound", "insert 1", "endif", "iffound", "insert 2", "endif"}, "1"},
      {"abc", {"find zz", "iffound", "insert endif", "insert 2", "endif", "insert 3"}, "23"},
      {"abc", {"find zz", "iffound", "insert 1"}, ""},
      // Positions stay within the input.
      {"abcd",
       {"incpos -5", "copyrel 1", "incpos 99", "copyrel 1", "endpos", "insert |", "copyrel 5",
        "resetpos", "copyrel 1", "incpos 99999999999", "copyrel 1"},
       "a|a"},
      {"abcde", {"incpos +2", "copyrel 1", "incpos x", "copyrel 1"}, "cd"},
      {"abcdef", {"findwithin 4 cd", "copyrel 1"}, "e"},
      {"abcdef", {"findwithin 3 cd", "copyrel 1"}, "a"},
      {"abcdef", {"findwithin 10    CD  ", "copyrel 1"}, "e"},
      // Marks: an inclusive range; an empty or reversed one copies nothing but moves.
      {"0123456789",
       {"incpos 3", "setmark 2", "incpos 3", "setmark 5", "copyabs 5 2", "copyrel 1", "copyabs 2 5",
        "copyabs 2 10", "copyabs 5 5"},
       "334566"},
      {"abcd", {"insert abcdef", "dellast 2"}, "abcd"},
      {"abcd", {"insert abc", "dellast 10", "insert x"}, "x"},
      {"abcd", {"insert abc", "dellast -5"}, "abc"},
      // Escapes: a produced "$" starts the next escape; a space is skipped; bad digits give 0.
      {"", {"insert $2441"}, "A"},
      {"", {"insert $ 9|$G1|$4"}, std::string("\t|\0|\x04", 5)},
      {"", {"insert a$"}, std::string("a\0", 2)},
      {"", {"insert$20x"}, "x"},
      {"", {"   insert   x  "}, "  x"},
      // From its first space on, a line is cut by 255 characters: longer lines keep a tail on
      // their word and match no command.
      {"", {"insert " + std::string(254, 'x')}, std::string(254, 'x')},
      {"", {"insert " + std::string(255, 'x')}, ""},
      {"", {"insert" + std::string(300, ' ') + "x"}, ""},
      {"", {"# insert x", "#insert y", "", "endif", "nonsense 1 2"}, ""},
  };
  for (const auto& c : cases) {
    ClearExtractMarks();
    EXPECT_EQ(Extract(c.input, c.program), c.output) << c.program.GetText();
  }
}

TEST(ExtractFromStream, StreamsAreNeitherRewoundNorClearedAndMarksOutliveARun) {
  TStringStream in("abcdef");
  in.SetPosition(2);
  TMemoryStream out;
  out.WriteBuffer("XXXXXX", 6);
  out.SetPosition(1);
  ExtractFromStream(in, out, TStringList{"copyrel 2", "setmark 3"});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), 6), "XcdXXX");
  EXPECT_EQ(out.GetPosition(), 0);
  EXPECT_EQ(in.GetPosition(), 4);
  EXPECT_EQ(Extract("0123456789", {"moveto 3", "copyrel 1", "moveto 10", "copyrel 1"}), "45");
  ClearExtractMarks();
  EXPECT_EQ(Extract("0123456789", {"moveto 3", "copyrel 1"}), "0");
}

TEST(ExtractFromStream, TheLineBoundEndsEndlessLoops) {
  const TStringList endless = {"label 0", "insert x", "loop 0 0"};
  TStringStream in("abc");
  TMemoryStream out;
  EXPECT_FALSE(ExtractFromStream(in, out, endless, 10));
  EXPECT_EQ(out.GetSize(), 5);  // every second line taken is the insert
  EXPECT_EQ(out.GetPosition(), 0);

  const TStringList finite = {"label 0", "insert x", "loop 0 3"};
  TMemoryStream out2;
  EXPECT_TRUE(ExtractFromStream(in, out2, finite, 7));
  EXPECT_EQ(out2.GetSize(), 3);
  TMemoryStream out3;
  EXPECT_FALSE(ExtractFromStream(in, out3, finite, 6));
  // Skipped lines count too.
  TMemoryStream out4;
  EXPECT_FALSE(ExtractFromStream(in, out4, TStringList{"iffound", "a", "b", "endif"}, 3));
  TMemoryStream out5;
  EXPECT_TRUE(ExtractFromStream(in, out5, TStringList{"iffound", "a", "b", "endif"}, 4));
}

TEST(ExtractFromStream, InsertsTheDate) {
  const std::string before = vek::platform::FormatDateTime("yyyy-mm-dd", vek::platform::Now());
  const std::string got = Extract("", {"insertdate   yyyy-mm-dd  ", "insertdate 'x'"});
  const std::string after = vek::platform::FormatDateTime("yyyy-mm-dd", vek::platform::Now());
  EXPECT_TRUE(got == before + "x" || got == after + "x") << got;
}

TEST(ExtractFromStream, LoadsConversionTables) {
  vek::testing::TempDir dir;
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  auto through = [&](const std::string& file_text) {
    const std::string path = dir.Write("table.txt", file_text);
    // Entries the file does not reach keep what convertbyte put there.
    std::string out = Extract(all, {"convertbyte 40 120", "loadconvtab " + path, "copyall"});
    return out;
  };
  std::string row1;
  for (int i = 0; i < 16; ++i) row1 += " 1" + std::string(1, "0123456789abcdef"[i]);
  {
    const std::string out = through(row1 + "\r\n" + "  ff 1fe 7 G 9\r\n");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<uint8_t>(out[i]), 0x10 + i) << i;
    const uint8_t line2[16] = {0xff, 0xfe, 0x07};  // the rest is 0 after the 'G'
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<uint8_t>(out[16 + i]), line2[i]) << i;
    EXPECT_EQ(out[40], 120);
    EXPECT_EQ(out[41], 41);
    EXPECT_EQ(out.substr(42), all.substr(42));
  }
  {
    // Line ends are CR; LF alone ends nothing, so this is one line, cut at the LF.
    const std::string out = through("41 42\n43 44\r\n");
    EXPECT_EQ(out.substr(0, 4), std::string("AB\0\0", 4));
    EXPECT_EQ(out.substr(16, 4), all.substr(16, 4));
  }
  {
    // More than 16 lines: the rest is not used; a short last line without CR still counts.
    std::string text;
    for (int i = 0; i < 17; ++i) text += "61\r\n";
    EXPECT_EQ(through(text).substr(0, 17), std::string("a") + std::string(15, '\0') + "a");
    EXPECT_EQ(static_cast<uint8_t>(through(text)[255]), 0);
    EXPECT_EQ(through("62")[0], 'b');
  }
  // A missing file changes nothing and the program goes on; so does a directory.
  EXPECT_EQ(Extract("Ab", {"makeupper", "loadconvtab " + dir.File("none"), "copyall"}), "AB");
  EXPECT_EQ(Extract("Ab", {"makeupper", "loadconvtab " + dir.path(), "copyall"}), "AB");
  // The name is case-folded first; a file written with capitals is found as written too.
  const std::string zero(1, '\0');
  dir.Write("upper.txt", "7a\r\n");
  EXPECT_EQ(Extract(zero, {"loadconvtab " + dir.File("UPPER.TXT"), "copyall"}), "z");
  dir.Write("Mixed.txt", "79\r\n");
  EXPECT_EQ(Extract(zero, {"loadconvtab " + dir.File("Mixed.txt"), "copyall"}), "y");
}

TEST(ExtractFromStream, CopiesAndFindsInFileStreams) {
  vek::testing::TempDir dir;
  std::string big(300000, '.');
  big.replace(250000, 6, "Needle");
  const std::string path = dir.Write("big.txt", big);
  TFileStream in(path, vek::platform::fmOpenRead);
  TMemoryStream out;
  ExtractFromStream(in, out, TStringList{"find needle", "copyrel 3", "find absent", "copyall"});
  EXPECT_EQ(out.GetSize(), 3 + 300000);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), 3), "...");
  EXPECT_EQ(in.GetPosition(), 299999);
}

}  // namespace
}  // namespace Streams
