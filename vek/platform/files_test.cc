#include "vek/platform/files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vek/platform/filestream.h"
#include "vek/platform/stringlist.h"
#include "vek/platform/textfile.h"
#include "vek/testing/tempdir.h"

namespace {

using namespace vek::platform;
using vek::testing::TempDir;

// `path` in the drive form a Windows program writes: "C:" and backslashes on POSIX hosts
// (where drive C: is the root), the path with backslashes on Windows.
std::string DriveForm(const std::string& path, char drive = 'C') {
  std::string r = path;
  for (char& c : r)
    if (c == '/') c = '\\';
#ifdef _WIN32
  if (drive != 'C') r[0] = drive;
#else
  r = std::string(1, drive) + ":" + r;
#endif
  return r;
}

// Every way the library opens a file by name takes the name by the same host policy: what
// FileExists finds, the file stream, the text files, the memory stream and the string list
// open, and a name on a drive the host lacks is missing for all of them alike.
TEST(FileLayer, EveryOpenerTakesANameByTheSameHostPolicy) {
  TempDir dir;
  const std::string posix = dir.Write("f.txt", "line\r\n");
  const std::string name = DriveForm(posix);
  struct Opener {
    const char* what;
    std::function<std::string(const std::string&)> read;  // "" when the file cannot be had
  } openers[] = {
      {"FileExists", [](const std::string& n) { return FileExists(n) ? "line" : ""; }},
      {"FileGetAttr", [](const std::string& n) { return FileGetAttr(n) != -1 ? "line" : ""; }},
      {"FileOpen",
       [](const std::string& n) {
         THandle h = FileOpen(n, fmOpenRead);
         char buf[4] = {};
         std::string got = h != kInvalidHandle && FileRead(h, buf, 4) == 4 ? "line" : "";
         FileClose(h);
         return got;
       }},
      {"TFileStream",
       [](const std::string& n) {
         try {
           TFileStream f(n, fmOpenRead | fmShareDenyNone);
           std::string s(4, '\0');
           return f.Read(s.data(), 4) == 4 ? s : "";
         } catch (const EFOpenError&) {
           return std::string();
         }
       }},
      {"TextFile",
       [](const std::string& n) {
         TextFile f;
         f.IOChecks = false;
         AssignFile(f, n);
         Reset(f);
         std::string s;
         ReadLn(f, s);
         if (IOResult() != 0) return std::string();
         CloseFile(f);
         return s;
       }},
      {"TStringList",
       [](const std::string& n) {
         TStringList l;
         try {
           l.LoadFromFile(n);
         } catch (const EFOpenError&) {
           return std::string();
         }
         return l.Count() > 0 ? l.Get(0) : std::string("(empty)");
       }},
  };
  for (const Opener& o : openers) {
    EXPECT_EQ(o.read(name), "line") << o.what << " " << name;
    EXPECT_EQ(o.read(DriveForm(posix, 'Q')), "") << o.what;
  }

  // Creating, writing and deleting by the drive form act on the same file.
  const std::string made = DriveForm(dir.File("made.txt"));
  {
    TFileStream out(made, fmCreate);
    out.WriteBuffer("abc", 3);
  }
  EXPECT_EQ(TempDir::Read(dir.File("made.txt")), "abc");
  TextFile t;
  AssignFile(t, made);
  Rewrite(t);
  WriteLn(t, "x");
  CloseFile(t);
  EXPECT_EQ(TempDir::Read(dir.File("made.txt")), "x\r\n");
  Erase(t);
  EXPECT_FALSE(FileExists(dir.File("made.txt")));
}

}  // namespace
