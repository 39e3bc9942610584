/*
 * Runs the xmltag job on small pieces of XML, from a file and from standard input, and checks its
 * printed result and exit code.
 */
#include <gtest/gtest.h>

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolXmltag, PrintsResultAttributesAndContents) {
  // The output is the result number, the attributes and the contents, each ended by a line break,
  // so "<item/>" gives 0 and two empty lines. An element that is never closed gives -2 but still
  // prints its contents; a name not found gives -1. Both exit with 1.
  struct Case {
    std::string name, bytes, out;
    int exit_code;
  } cases[] = {
      {"item", "<list n=2><Item id=\"7\">v\nw</Item></list>", "0\nid=\"7\"\nv\nw\n", 0},
      {"ITEM", "<item/>", "0\n\n\n", 0},
      {"item", "<item>abc", "-2\n\nabc\n", 1},
      {"none", "<item>abc</item>", "-1\n\n\n", 1},
  };
  vek::testing::TempDir dir;
  for (const Case& c : cases) {
    auto from_file = RunVektool({"xmltag", c.name, dir.Write("in.xml", c.bytes)});
    EXPECT_EQ(from_file.exit_code, c.exit_code) << from_file.err;
    EXPECT_EQ(from_file.out, c.out);
    auto from_stdin = RunVektool({"xmltag", c.name}, c.bytes);
    EXPECT_EQ(from_stdin.exit_code, c.exit_code) << from_stdin.err;
    EXPECT_EQ(from_stdin.out, c.out);
  }
}

TEST(VektoolXmltag, UsageAndInputErrors) {
  // A missing tag name and an unreadable file both give 2, apart from the 1 of a search that
  // failed.
  EXPECT_EQ(RunVektool({"xmltag"}).exit_code, 2);
  vek::testing::TempDir dir;
  auto r = RunVektool({"xmltag", "a", dir.File("none.xml")});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("none.xml"), std::string::npos) << r.err;
}

}  // namespace
