/*
 * Exercises the text file procedures on real files and devices: line splitting, character reads,
 * rewriting, error numbers, messages and both error modes. Tests either catch EInOutError or
 * switch IOChecks off and ask IOResult. The recorded error is kept per thread and outlives the
 * TextFile that caused it, so a test that provokes one has to read it before the next query-mode
 * operation, which would otherwise do nothing.
 */
#include "vek/platform/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "vek/testing/tempdir.h"

namespace vek::platform {
namespace {

using vek::testing::TempDir;

// Eof refills the read window to find out whether anything is left, so a last line without a CR is
// still returned, while a file ending in CR LF yields no extra empty line.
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
  // The case with a NUL byte passes explicit lengths, 7 for the file and 5 for the line, because a
  // string built from the plain literal would stop at the NUL.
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
  // Read stores 26 before it looks for a character, so that value stays when there is none. ReadLn
  // likewise clears its string first, which removes the "x" below.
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
  // CloseFile keeps the assigned name, so Append reopens the same file and "ond" completes the
  // unfinished "sec".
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
  // Returns 0 when nothing was raised, so a missing error shows up as a wrong number.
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
  // A refused operation leaves the file open in its mode, so CloseFile still succeeds after these
  // two failures.
  EXPECT_EQ(code_of([&] { WriteLn(f, "no"); }), 105);
  EXPECT_EQ(code_of([&] { Erase(f); }), 5);
  CloseFile(f);
  Append(f);
  char c;
  EXPECT_EQ(code_of([&] { Read(f, c); }), 104);
  CloseFile(f);
}

TEST(TextFile, MessagesNameTheFileAndTheReason) {
  TempDir dir;
  const std::string missing = dir.File("missing.txt");
  const std::string nodir = dir.File("nodir/x.txt");
  const std::string readonly = dir.Write("ro.txt", "x");
  std::filesystem::permissions(readonly, std::filesystem::perms::owner_read);
  // The system's own reason differs between hosts, so the cases that carry one are compared up to
  // its opening parenthesis.
  struct Case {
    const char* what;
    std::function<void(TextFile&)> op;
    int code;
    std::string message;  // the whole message, or its start when `prefix`
    bool prefix;
  } cases[] = {
      {"missing file",
       [&](TextFile& f) {
         AssignFile(f, missing);
         Reset(f);
       },
       2, "File not found: \"" + missing + "\"", false},
      {"missing directory",
       [&](TextFile& f) {
         AssignFile(f, nodir);
         Rewrite(f);
       },
       3, "Path not found: \"" + nodir + "\"", false},
      {"a directory",
       [&](TextFile& f) {
         AssignFile(f, dir.path());
         Reset(f);
       },
       5, "File access denied: \"" + dir.path() + "\" (", true},
      {"read-only file erased",
       [&](TextFile& f) {
         AssignFile(f, readonly);
         Erase(f);
       },
       5, "File access denied: \"" + readonly + "\" (", true},
      {"not open",
       [&](TextFile& f) {
         AssignFile(f, missing);
         CloseFile(f);
       },
       103, "I/O error 103: \"" + missing + "\"", false},
      {"not assigned", [&](TextFile& f) { Reset(f); }, 102, "I/O error 102", false},
#ifndef _WIN32
      {"full disk",
       [&](TextFile& f) {
         // The line waits in the buffer and fails when CloseFile flushes it. That failure carries
         // no system code, so the message ends after the file name.
         AssignFile(f, "/dev/full");
         Append(f);
         WriteLn(f, "x");
         CloseFile(f);
       },
       101, "Disk full: \"/dev/full\"", false},
#endif
  };
  for (const Case& c : cases) {
    TextFile f;
    try {
      c.op(f);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, c.code) << c.what;
      std::string got = e.what();
      EXPECT_EQ(c.prefix ? got.substr(0, c.message.size()) : got, c.message) << c.what;
    }
  }
  EXPECT_EQ(TempDir::Read(readonly), "x");
  std::filesystem::permissions(readonly, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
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
  // Empty although the read was skipped, because ReadLn clears the string before it checks for a
  // pending error.
  EXPECT_EQ(s, "");
  EXPECT_EQ(IOResult(), 2);
  EXPECT_EQ(IOResult(), 0);
  ReadLn(f, s);
  // This also clears the 103. Left pending, it would make the Reset below do nothing.
  EXPECT_EQ(IOResult(), 103);
  AssignFile(f, dir.Write("ok.txt", "line\r\n"));
  Reset(f);
  ReadLn(f, s);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_EQ(s, "line");
  CloseFile(f);
}

TEST(TextFile, AnOutputFileLetGoWithoutCloseFileStillReportsAFailedWrite) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no device that is always full";
#else
  // Written lines wait in the buffer; reassigning or destroying the file writes them, and a
  // failure is left for IOResult instead of vanishing.
  for (bool destroy : {false, true}) {
    // Drops an error left on this thread. With one pending, Append and WriteLn would do nothing
    // and no write could fail.
    IOResult();
    {
      TextFile f;
      f.IOChecks = false;
      AssignFile(f, "/dev/full");
      Append(f);
      WriteLn(f, "lost unless reported");
      // The 0 shows that the line is still in the buffer, so the 101 below comes from letting the
      // file go.
      EXPECT_EQ(IOResult(), 0);
      if (!destroy) AssignFile(f, "/dev/null");
    }
    // Checked after the block, because in the destroy round the flush happens in the destructor at
    // the closing brace.
    EXPECT_EQ(IOResult(), 101) << destroy;
  }
#endif
}

}  // namespace
}  // namespace vek::platform
