/*
 * Exercises the text-file routines with exact byte strings, since the outcome hangs on where CR
 * and LF stand. The tests that need files write them into a temporary directory, while the flag
 * and stream tests work from memory. Most tables preset their output variables to marker values,
 * so a routine that stops early shows which outputs it had already written.
 */
#include "vek/filesys/textfiles.h"

#include <gtest/gtest.h>

#include <string>

#include "vek/platform/exception.h"
#include "vek/testing/tempdir.h"

namespace {

using namespace Filesys;
using vek::testing::TempDir;

TEST(AppendToTextFile, CreatesThenAppendsWithCrLf) {
  TempDir t;
  std::string f = t.File("log.txt");
  AppendToTextFile(f, "first");
  EXPECT_EQ(TempDir::Read(f), "first\r\n");
  TStringList lines{"a", "", "b"};
  AppendToTextFile(f, lines);
  EXPECT_EQ(TempDir::Read(f), "first\r\na\r\n\r\nb\r\n");
  // The first path lies in a directory that does not exist and the second names a directory
  // itself, so neither can be opened as a file.
  EXPECT_THROW(AppendToTextFile(t.path() + "/no/dir/x", "y"), vek::platform::EInOutError);
  EXPECT_THROW(AppendToTextFile(t.path(), "y"), vek::platform::EInOutError);
}

TEST(CountLinesInTextFile, CrEndsALineAndTheHandleIsRewound) {
  TempDir t;
  struct Case {
    const char* bytes;
    int32_t lines;
  } cases[] = {{"a\r\nb", 2},    {"a\r\n", 1},    {"", 0},
               {"a\nb\nc\n", 1}, {"\r\n\r\n", 2}, {"x\ry\r", 1}};
  // "x\ry\r" counts as one line: the first CR ends it, and the skip to the next LF then runs over
  // "y\r" to the end of the file.
  for (const Case& c : cases) {
    std::string f = t.Write("c.txt", c.bytes);
    EXPECT_EQ(CountLinesInTextFile(f), c.lines) << c.bytes;
  }
  std::string f = t.Write("h.txt", "one\r\ntwo\r\n");
  TextFile h;
  vek::platform::AssignFile(h, f);
  // Counting runs through the whole file, so the ReadLn that follows gets "one" only if the handle
  // was set back to the first line.
  EXPECT_EQ(CountLinesInTextFile(h), 2);
  std::string line;
  vek::platform::ReadLn(h, line);
  EXPECT_EQ(line, "one");
  vek::platform::CloseFile(h);
  EXPECT_THROW(CountLinesInTextFile(t.File("missing")), vek::platform::EInOutError);
}

TEST(ReadHeaderOfASC, FlagWords) {
  struct Case {
    const char* line;
    int32_t code;
    bool f1, f2, f3;
  } cases[] = {
      {" true  False TRUE extra", 0, true, false, true}, {"TRUEFALSETRUE", 0, true, false, true},
      {"false false false", 0, false, false, false},     {"yes no yes", -3, false, false, false},
      {"TRUE maybe TRUE", -3, true, false, false},       {"TRUE TRUE", -3, true, true, false},
  };
  for (const Case& c : cases) {
    // All three start true, so a false in the result proves that the parser cleared that flag:
    // "TRUE maybe TRUE" stops at the second word and still gives f3 as false.
    bool f1 = true, f2 = true, f3 = true;
    EXPECT_EQ(ReadAscFlags(c.line, f1, f2, f3), c.code) << c.line;
    EXPECT_EQ(std::make_tuple(f1, f2, f3), std::make_tuple(c.f1, c.f2, c.f3)) << c.line;
  }
}

TEST(ReadHeaderOfASC, FileForm) {
  TempDir t;
  struct Case {
    const char* bytes;
    int32_t code;
    const char* comment;
    int32_t v1, v2;
  } cases[] = {
      {"My table\r\n  1000 rows\r\n-7\r\nTRUE false TRUE\r\n1 2 3\r\n", 0, "My table", 1000, -7},
      {"c\r\nabc\r\n5\r\nTRUE TRUE TRUE\r\n", -1, "c", 99, 99},
      {"c\r\n\r\n\r\n+12\r\n5x\r\nTRUE TRUE TRUE\r\n", -2, "c", 12, 99},
      {"c\r\n3\r\n4\r\nyes no yes\r\n", -3, "c", 3, 4},
      // Line 1 runs to the end; the integer read there finds nothing, which reads as 0.
      {"c\n3\n4\nTRUE TRUE TRUE\n", -4, "c\n3\n4\nTRUE TRUE TRUE\n", 0, 99},
      {"c\r\n99999999999\r\n4\r\nTRUE TRUE TRUE\r\n", -1, "c", 99, 99},
      {"c\r\n", -3, "c", 0, 0},
  };
  for (const Case& c : cases) {
    std::string f = t.Write("h.asc", c.bytes);
    std::string comment;
    // 99 marks an integer that was not stored: with "+12" and "5x" the first becomes 12 and the
    // second stays 99 under code -2. With "c" alone both integers read as 0 at the end of the
    // file, and the absent flags line gives -3.
    int32_t v1 = 99, v2 = 99;
    bool f1, f2, f3;
    EXPECT_EQ(ReadHeaderOfASC(f, comment, v1, v2, f1, f2, f3), c.code) << c.bytes;
    EXPECT_EQ(comment, c.comment);
    EXPECT_EQ(v1, c.v1) << c.bytes;
    EXPECT_EQ(v2, c.v2) << c.bytes;
  }
  std::string comment;
  int32_t v1, v2;
  bool f1, f2, f3;
  EXPECT_THROW(ReadHeaderOfASC(t.File("missing"), comment, v1, v2, f1, f2, f3),
               vek::platform::EInOutError);
}

TEST(ReadHeaderOfASC, StreamForm) {
  struct Case {
    const char* bytes;
    int32_t code;
    const char* comment;
    int32_t v1, v2;
    bool f1, f2, f3;
    const char* rest;  // what the stream holds after the header
  } cases[] = {
      {"Table\r\n  1000\r\n-7 rows\r\ntrue FALSE true\r\nDATA", 0, "Table", 1000, -7, true, false,
       true, "DATA"},
      {"c\r\nabc\r\n5\r\nTRUE TRUE TRUE\r\nD", 0, "c", 0, 5, true, true, true, "D"},
      // With LF line ends the LF after 1000 goes with the number, and line 3 is dropped as the
      // rest of line 2 (and likewise for line 3).
      {"c\n1000\n2\n3\n4\nFALSE TRUE FALSE\nD", 0, "c", 1000, 3, false, true, false, "D"},
      {"c\r\n1\r\n2\r\nyes no yes\r\nD", -3, "c", 1, 2, false, false, false, "D"},
  };
  for (const Case& c : cases) {
    vek::platform::TStringStream s(c.bytes);
    std::string comment;
    int32_t v1 = 99, v2 = 99;
    bool f1 = false, f2 = false, f3 = false;
    EXPECT_EQ(ReadHeaderOfASC(s, comment, v1, v2, f1, f2, f3), c.code) << c.bytes;
    EXPECT_EQ(comment, c.comment);
    EXPECT_EQ(std::make_tuple(v1, v2, f1, f2, f3), std::make_tuple(c.v1, c.v2, c.f1, c.f2, c.f3))
        << c.bytes;
    // Asks for more than is left, to see everything after the header. "yes no yes" still leaves
    // "D", so the flags line is consumed even when its words are refused.
    EXPECT_EQ(s.ReadString(100), c.rest) << c.bytes;
  }
}

}  // namespace
