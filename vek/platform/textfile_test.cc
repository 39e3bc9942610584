#include "vek/platform/textfile.h"

#include <gtest/gtest.h>

#include "vek/testing/tempdir.h"

namespace vek::platform {
namespace {

using vek::testing::TempDir;

std::vector<std::string> ReadLines(const std::string& name) {
  TextFile f;
  AssignFile(f, name);
  Reset(f);
  std::vector<std::string> lines;
  while (!Eof(f)) {
    std::string s;
    ReadLn(f, s);
    lines.push_back(s);
  }
  CloseFile(f);
  return lines;
}

TEST(TextFile, ReadLnEndsAtCrAndSkipsThroughTheNextLf) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"one\ntwo\nthree", {"one\ntwo\nthree"}},  // LF alone ends no line
      {"ab\rjunk\ncd\r", {"ab", "cd"}},          // after a CR, everything to the LF goes
      {"a\rb\rc", {"a"}},                        // a CR with no LF after it skips the rest
      {"\r\n\r\nx", {"", "", "x"}},
      {std::string("t\tz\0q\r\n", 7), {std::string("t\tz\0q", 5)}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLines(dir.Write("t.txt", c.bytes)), c.lines) << c.bytes;

  // Lines and skipped runs longer than the file buffer.
  std::string longline(300000, 'x'), junk(200000, 'j');
  EXPECT_EQ(ReadLines(dir.Write("l.txt", longline + "\r" + junk + "\nend")),
            (std::vector<std::string>{longline, "end"}));
}

TEST(TextFile, ReadsCharactersAndGivesCtrlZAtTheEnd) {
  TempDir dir;
  TextFile f;
  AssignFile(f, dir.Write("c.txt", "a\r\n"));
  Reset(f);
  std::string got;
  char c;
  while (!Eof(f)) {
    Read(f, c);
    got += c;
  }
  EXPECT_EQ(got, "a\r\n");
  Read(f, c);
  EXPECT_EQ(c, 26);
  std::string line = "x";
  ReadLn(f, line);
  EXPECT_EQ(line, "");
  CloseFile(f);
}

TEST(TextFile, RewriteAppendAndErase) {
  TempDir dir;
  std::string name = dir.File("w.txt");
  TextFile f;
  AssignFile(f, name);
  Rewrite(f);
  WriteLn(f, "first");
  Write(f, "sec");
  CloseFile(f);
  Append(f);
  WriteLn(f, "ond");
  WriteLn(f);
  CloseFile(f);
  EXPECT_EQ(TempDir::Read(name), "first\r\nsecond\r\n\r\n");
  Rewrite(f);  // empties the file
  CloseFile(f);
  EXPECT_EQ(TempDir::Read(name), "");
  Erase(f);
  f.IOChecks = false;
  Reset(f);
  EXPECT_EQ(IOResult(), 2);  // gone
}

TEST(TextFile, FailuresRaiseWithTheRuntimeErrorNumber) {
  TempDir dir;
  std::string existing = dir.Write("e.txt", "x");
  auto code_of = [](auto&& op) {
    try {
      op();
    } catch (const EInOutError& e) {
      return e.ErrorCode;
    }
    return 0;
  };
  TextFile f;
  EXPECT_EQ(code_of([&] { Reset(f); }), 102);
  AssignFile(f, dir.File("missing.txt"));
  EXPECT_EQ(code_of([&] { Reset(f); }), 2);
  EXPECT_EQ(code_of([&] { Append(f); }), 2);
  EXPECT_EQ(code_of([&] { Erase(f); }), 2);
  EXPECT_EQ(code_of([&] { Eof(f); }), 103);
  EXPECT_EQ(code_of([&] { CloseFile(f); }), 103);
  AssignFile(f, dir.File("nodir/x.txt"));
  EXPECT_EQ(code_of([&] { Rewrite(f); }), 3);
  AssignFile(f, existing);
  Reset(f);
  EXPECT_EQ(code_of([&] { WriteLn(f, "no"); }), 105);
  EXPECT_EQ(code_of([&] { Erase(f); }), 5);
  CloseFile(f);
  Append(f);
  char c;
  EXPECT_EQ(code_of([&] { Read(f, c); }), 104);
  CloseFile(f);
  try {
    AssignFile(f, dir.File("missing.txt"));
    Reset(f);
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "File not found");
  }
}

TEST(TextFile, QueryModeRecordsTheFirstFailureForIOResult) {
  TempDir dir;
  TextFile f;
  f.IOChecks = false;
  AssignFile(f, dir.File("missing.txt"));
  Reset(f);
  std::string s = "x";
  ReadLn(f, s);  // skipped while the error is pending
  EXPECT_TRUE(Eof(f));
  EXPECT_EQ(s, "");
  EXPECT_EQ(IOResult(), 2);
  EXPECT_EQ(IOResult(), 0);
  ReadLn(f, s);
  EXPECT_EQ(IOResult(), 103);
  AssignFile(f, dir.Write("ok.txt", "line\r\n"));
  Reset(f);
  ReadLn(f, s);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(s, "line");
  CloseFile(f);
}

}  // namespace
}  // namespace vek::platform
