// A job's OUT file is written whole or not at all: what stands under its name is the old
// file or the whole new one, never a part, whatever OUT is and however the job ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <csignal>
#endif

#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

namespace fs = std::filesystem;
using vek::testing::RunVektool;
using vek::testing::TempDir;

// The names in the folder, sorted.
std::vector<std::string> Entries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(VektoolOutFile, ReplacedWholeKeepingItsModeOrNotAtAll) {
  TempDir dir;
  const std::string in = dir.Write("in.txt", "one two one");
  const std::string out = dir.Write("out.txt", "old");
#ifndef _WIN32
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  auto r = RunVektool({"replace", "one", "1", in, out});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(TempDir::Read(out), "1 two 1");
#ifndef _WIN32
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"in.txt", "out.txt"}));

  // Failures name OUT and the system's reason, and leave nothing behind.
  struct Case {
    std::string out;
    std::string reason;
  };
#ifdef _WIN32
  std::vector<Case> cases = {{dir.File("no/such/folder.txt"), "Path not found"}};
#else
  std::vector<Case> cases = {{dir.File("no/such/folder.txt"), "No such file or directory"}};
#endif
#ifndef _WIN32
  cases.push_back({"/dev/full", "No space left on device"});  // a device: written in place
  fs::create_directory(dir.File("folder"));
  cases.push_back({dir.File("folder"), "Is a directory"});
#endif
  for (const Case& c : cases) {
    auto bad = RunVektool({"replace", "one", "1", in, c.out});
    EXPECT_EQ(bad.exit_code, 2) << c.out;
    const std::string said = "vektool replace: cannot write " + c.out + ": " + c.reason;
    EXPECT_EQ(bad.err.substr(0, bad.err.find_first_of("\r\n")), said);
  }
  EXPECT_EQ(TempDir::Read(out), "1 two 1");
#ifdef _WIN32
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"in.txt", "out.txt"}));
#else
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"folder", "in.txt", "out.txt"}));
#endif
}

// A file its owner may not write is not replaced, as cp and a shell's redirection refuse it.
TEST(VektoolOutFile, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string in = dir.Write("in.txt", "one two");
  const std::string out = dir.Write("out.txt", "old");
  fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto r = RunVektool({"replace", "one", "1", in, out});
  fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(r.exit_code, 2);
#ifndef _WIN32
  EXPECT_EQ(r.err, "vektool replace: cannot write " + out + ": Permission denied\n");
#endif
  EXPECT_EQ(TempDir::Read(out), "old");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"in.txt", "out.txt"}));
}

// A name as long as a directory entry may be: the new file's name beside it is cut to fit.
// (On Windows the whole path is held to 260 characters before any entry is that long.)
#ifndef _WIN32
TEST(VektoolOutFile, ANameOfTheLongestLengthIsWritten) {
  TempDir dir;
  const std::string in = dir.Write("in.txt", "one two");
  for (size_t length : {244u, 250u, 255u}) {
    const std::string out = dir.File(std::string(length - 4, 'n') + ".txt");
    auto r = RunVektool({"replace", "one", "1", in, out});
    EXPECT_EQ(r.exit_code, 0) << length << " " << r.err;
    EXPECT_EQ(TempDir::Read(out), "1 two") << length;
    fs::remove(out);
  }
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"in.txt"}));
}

// A link is written through, relative or absolute, in a chain, and to a target not there yet;
// the links stay links.
TEST(VektoolOutFile, ASymbolicLinkIsWrittenThrough) {
  TempDir dir;
  const std::string in = dir.Write("in.txt", "abc");
  fs::create_directory(dir.File("sub"));
  const std::string target = dir.Write("sub/target.txt", "old");
  fs::create_symlink("sub/target.txt", dir.File("relative"));
  fs::create_symlink(dir.File("relative"), dir.File("chain"));
  fs::create_symlink("not-yet.txt", dir.File("sub/dangling"));
  struct Case {
    std::string link, target, text;
  } cases[] = {
      {"relative", "sub/target.txt", "1bc"},
      {"chain", "sub/target.txt", "2bc"},
      {"sub/dangling", "sub/not-yet.txt", "3bc"},
  };
  for (const Case& c : cases) {
    auto r = RunVektool({"replace", "a", c.text.substr(0, 1), in, dir.File(c.link)});
    EXPECT_EQ(r.exit_code, 0) << c.link << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.File(c.link))) << c.link;
    EXPECT_EQ(TempDir::Read(dir.File(c.target)), c.text) << c.link;
  }
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"chain", "in.txt", "relative", "sub"}));
}

// A named pipe is written in place: its reader gets the bytes, and it stays a pipe.
TEST(VektoolOutFile, APipeIsWrittenInPlace) {
  TempDir dir;
  const std::string in = dir.Write("in.txt", "abc abc");
  const std::string fifo = dir.File("pipe");
  ASSERT_TRUE(vek::testing::MakeFifo(fifo));
  std::string got;
  std::thread reader([&] {
    std::ifstream f(fifo, std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(f), {});
  });
  auto r = RunVektool({"replace", "b", "B", in, fifo});
  if (got.empty()) std::ofstream{fifo};  // had the job not opened it, the reader is let go
  reader.join();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(got, "aBc aBc");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A signal while OUT is being written: the old OUT stays (or none, if there was none), and
// no temporary is left. The job is stopped while its temporary exists, then signalled.
TEST(VektoolOutFile, ASignalLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const std::string in = dir.Write("in.txt", std::string(size_t{32} << 20, 'x'));
  const std::string out = dir.File("out.txt");
  auto temporary_exists = [&] {
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("out.txt.", 0) == 0) return true;
    return false;
  };
  struct Case {
    int signal;
    bool old_file;
  } cases[] = {{SIGINT, true}, {SIGTERM, true}, {SIGHUP, false}, {SIGPIPE, true}};
  for (const Case& c : cases) {
    if (c.old_file) {
      dir.Write("out.txt", "old");
    } else {
      fs::remove(out);
    }
    int status = -1;
    for (int attempt = 0; attempt < 5 && status == -1; ++attempt) {
      // An empty pattern: the input goes to OUT unchanged.
      status = vek::testing::RunVektoolSignalled({"replace", "", "", in, out}, temporary_exists,
                                                 c.signal);
      if (status == -1) {  // it ran to its end before it could be caught: OUT is whole
        EXPECT_EQ(fs::file_size(out), fs::file_size(in));
        if (c.old_file)
          dir.Write("out.txt", "old");
        else
          fs::remove(out);
      }
    }
    ASSERT_EQ(status, 128 + c.signal) << "signal " << c.signal;
    EXPECT_FALSE(temporary_exists()) << "signal " << c.signal;
    if (c.old_file) {
      EXPECT_EQ(TempDir::Read(out), "old") << "signal " << c.signal;
    } else {
      EXPECT_FALSE(fs::exists(out)) << "signal " << c.signal;
    }
  }
}

// IN cut short while it is being replaced: the job fails naming IN, and OUT stays as it was.
// The job is stopped while OUT's new file exists and IN is truncated then.
TEST(VektoolOutFile, AnInputThatShrinksMeanwhileLeavesTheOldFile) {
  TempDir dir;
  const std::string content(size_t{32} << 20, 'x');
  const std::string in = dir.Write("in.txt", content);
  const std::string out = dir.Write("out.txt", "old");
  const std::string errors = dir.File("errors.txt");
  auto temporary_exists = [&] {
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("out.txt.", 0) == 0) return true;
    return false;
  };
  int status = -1;
  for (int attempt = 0; attempt < 5 && status == -1; ++attempt) {
    status = vek::testing::RunVektoolStopped(
        {"replace", "^x", "x", in, out}, temporary_exists, [&](int) { fs::resize_file(in, 4096); },
        errors);
    if (status == -1) dir.Write("out.txt", "old");  // it ended first: again, from the start
    if (status == 0) {  // stopped after the whole input was searched: it is OUT whole
      EXPECT_EQ(fs::file_size(out), content.size());
      dir.Write("in.txt", content);
      dir.Write("out.txt", "old");
      status = -1;
    }
  }
  ASSERT_EQ(status, 2);
  EXPECT_EQ(TempDir::Read(errors),
            "vektool replace: cannot read '" + in + "': the file shrank while it was read\n");
  EXPECT_EQ(TempDir::Read(out), "old");
  EXPECT_FALSE(temporary_exists());
}

#endif

}  // namespace
