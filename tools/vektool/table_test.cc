/*
 * Drives the table job's three parts, tsv2xml, xml2tsv and sort, mostly by feeding the output of
 * one into the next. Exact bytes are compared for the XML of one small table; elsewhere the XML is
 * turned back into tab-separated text, which is easier to compare. Failing jobs must name the
 * cause and write nothing to standard output.
 */
#include <gtest/gtest.h>

#include <string>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;
using vek::testing::TempDir;

// What precedes the block in the tool's XML output, CR LF line ends included.
const char kHead[] =
    "<?xml version=\"1.0\"?>\r\n\r\n<!-- TStringArray / VEK Component Suite -->\r\n";

TEST(VektoolTable, Tsv2xmlWritesTheBlockAndXml2tsvReadsItBack) {
  auto r = RunVektool({"table", "tsv2xml", "--id", "T1"}, "a\tb\tc\r\nB\t\nlast");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // numcols is the highest column index, so three columns give 2, while rows count from 1 and
  // three give 3. Empty fields get no cell: the one after B leaves no trace here.
  EXPECT_EQ(r.out, std::string(kHead) +
                       "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"T1\">\r\n"
                       "<numcols>2</numcols>\r\n<numrows>3</numrows>\r\n"
                       "<cell ix=\"0\" iy=\"1\">a</cell>\r\n<cell ix=\"1\" iy=\"1\">b</cell>\r\n"
                       "<cell ix=\"2\" iy=\"1\">c</cell>\r\n<cell ix=\"0\" iy=\"2\">B</cell>\r\n"
                       "<cell ix=\"0\" iy=\"3\">last</cell>\r\n</strarray>\r\n");
  TempDir dir;
  const std::string xml = dir.Write("t.xml", r.out);
  // The block was written as T1, so finding it as t1 shows that ids match whatever their case.
  auto back = RunVektool({"table", "xml2tsv", "--id", "t1", xml});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  // Short rows come back filled up to the table's width, with LF line ends and a line end after
  // the last row.
  EXPECT_EQ(back.out, "a\tb\tc\nB\t\t\nlast\t\t\n");
  // Standard input, as for every job with one input.
  EXPECT_EQ(RunVektool({"table", "xml2tsv", "-"}, r.out).out, back.out);
  // The rows are already in order when case is ignored; by byte value B would come before a.
  auto sorted = RunVektool({"table", "sort", "--column", "0"}, r.out);
  EXPECT_EQ(sorted.exit_code, 0) << sorted.err;
  EXPECT_EQ(RunVektool({"table", "xml2tsv"}, sorted.out).out, "a\tb\tc\nB\t\t\nlast\t\t\n");
  // One column of input still gives columns 0 and 1.
  auto narrow = RunVektool({"table", "tsv2xml"}, " x \n\ny\n");
  ASSERT_EQ(narrow.exit_code, 0) << narrow.err;
  auto rows = RunVektool({"table", "xml2tsv", dir.Write("n.xml", narrow.out)});
  // Blanks around a field are kept, and the empty line stays a row of its own.
  EXPECT_EQ(rows.out, " x \t\n\t\ny\t\n");
}

TEST(VektoolTable, SortsByAColumnIgnoringCase) {
  TempDir dir;
  // The numbers in column 0 record the input order, so the results show that whole rows move with
  // their sort field.
  auto xml = RunVektool({"table", "tsv2xml"}, "1\tpear\n2\tApple\n3\tfig\n4\tbanana\n");
  ASSERT_EQ(xml.exit_code, 0) << xml.err;
  const std::string path = dir.Write("t.xml", xml.out);
  const struct {
    std::vector<std::string> args;
    const char* tsv;
  } cases[] = {
      {{"table", "sort", "--column", "1", path}, "2\tApple\n4\tbanana\n3\tfig\n1\tpear\n"},
      {{"table", "sort", "--column", "1", "--desc", path},
       "1\tpear\n3\tfig\n4\tbanana\n2\tApple\n"},
  };
  for (const auto& c : cases) {
    auto sorted = RunVektool(c.args);
    ASSERT_EQ(sorted.exit_code, 0) << sorted.err;
    // One less than sizeof leaves out the terminating zero of kHead.
    EXPECT_EQ(sorted.out.substr(0, sizeof kHead - 1), kHead);
    auto tsv = RunVektool({"table", "xml2tsv", dir.Write("s.xml", sorted.out)});
    EXPECT_EQ(tsv.out, c.tsv);
  }
}

TEST(VektoolTable, ErrorsNameWhatFailed) {
  TempDir dir;
  // With numcols 1 this block has columns 0 and 1, which makes --column 2 below the first one out
  // of range.
  const std::string path = dir.Write(
      "t.xml", "<strarray sig=\"VEKCSuite\" id=\"a\">\r\n<numcols>1</numcols>\r\n</strarray>\r\n");
  const std::string cut = dir.Write("cut.xml", "<strarray sig=\"VEKCSuite\" id=\"a\">\r\n<cell");
  // The sizes alone must be enough for a refusal: neither this block nor the wide one holds a
  // cell.
  const std::string huge =
      dir.Write("huge.xml", "<strarray sig=\"VEKCSuite\">\n<numrows>2000000000</numrows>");
  const std::string wide = dir.Write("wide.xml",
                                     "<strarray sig=\"VEKCSuite\">\n<numcols>16777215</numcols>\n"
                                     "<numrows>1</numrows>\n</strarray>\n");
  // Exit code 1 is kept for a sound input without the wanted block; the other failures give 2. The
  // 16131 tabs make 16132 fields, one more than the widest table that is accepted.
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"table", "xml2tsv", "--id", "b", path}, "", 1, "no table block with id 'b'"},
      {{"table", "xml2tsv", cut}, "", 2, "cut off"},
      {{"table", "xml2tsv", huge}, "", 2, "XML block too large"},
      {{"table", "xml2tsv", wide}, "", 2, "XML block too large"},
      {{"table", "tsv2xml"}, std::string(16131, '\t') + "\n", 2, "limit of 16777216"},
      {{"table", "xml2tsv", dir.File("missing.xml")}, "", 2, "missing.xml"},
      {{"table", "sort", "--column", "2", path}, "", 2, "--column 2"},
      {{"table", "sort", path}, "", 2, "--column"},
      {{"table", "tsv2xml"}, "", 2, "no lines"},
      {{"table", "tsv2xml"}, "ok\t" + std::string(256, 'x') + "\n", 2, "line 1, field 2"},
      {{"table", "tsv2xml"}, "a\n</b\n", 2, "line 2, field 1"},
  };
  for (const auto& c : cases) {
    auto r = RunVektool(c.args, c.input);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.message << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
}

// What tsv2xml writes, xml2tsv reads: the widest table it writes comes back whole, one column
// more is refused by both.
TEST(VektoolTable, WritesOnlyBlocksThatReadBack) {
  // 16130 tabs and an x are 16131 columns. Only the last one has text, so its cell must survive
  // for the line to come back whole.
  const std::string widest = std::string(16130, '\t') + "x\n";
  auto xml = RunVektool({"table", "tsv2xml"}, widest);
  ASSERT_EQ(xml.exit_code, 0) << xml.err;
  auto back = RunVektool({"table", "xml2tsv"}, xml.out);
  EXPECT_EQ(back.exit_code, 0) << back.err;
  EXPECT_EQ(back.out, widest);
  // One more tab in front makes 16132 columns.
  auto wider = RunVektool({"table", "tsv2xml"}, "\t" + widest);
  EXPECT_EQ(wider.exit_code, 2);
  EXPECT_EQ(wider.out, "");
}

}  // namespace
