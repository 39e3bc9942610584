// The input helper across block boundaries: a regular file is read ahead on a second thread,
// standard input on the job's own, so the same bytes through both must give the same output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "vek/testing/env.h"
#include "vek/testing/tempdir.h"
#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

// Some blocks more than the reader keeps in hand, lines of every length up to 99 bytes, one
// line that holds the only "needle", cut by a block boundary.
std::string ManyBlocks() {
  constexpr size_t kBlock = size_t{1} << 16;  // the tool's default block
  std::string text;
  uint32_t x = 12345;
  while (text.size() < 11 * kBlock + 777) {
    x = x * 1103515245u + 12345u;
    text.append((x >> 16) % 100, static_cast<char>('a' + (x >> 8) % 20));
    text += '\n';
  }
  text.replace(7 * kBlock - 4, 7, "\nneedle");
  return text;
}

TEST(VektoolInput, AFileOfManyBlocksReadsAsStandardInputDoes) {
  vek::testing::TempDir dir;
  const std::string text = ManyBlocks();
  const std::string file = dir.Write("many.txt", text);
  const std::vector<std::vector<std::string>> jobs = {
      {"crc32"},           {"lines"},         {"a85", "encode"}, {"grep", "-n", "needle"},
      {"grep", "-c", "a"}, {"rle", "encode"}, {"scramble"},      {"xmltag", "a"},
  };
  for (const auto& job : jobs) {
    auto piped = RunVektool(job, text);
    auto args = job;
    args.push_back(file);
    auto read = RunVektool(args);
    EXPECT_EQ(read.exit_code, piped.exit_code) << job[0] << read.err;
    EXPECT_EQ(read.err, piped.err) << job[0];
    EXPECT_TRUE(read.out == piped.out) << job[0] << ": output differs from standard input's";
  }
  EXPECT_EQ(RunVektool({"lines", file}).out,
            std::to_string(std::count(text.begin(), text.end(), '\n')) + "\n");
  EXPECT_NE(RunVektool({"grep", "-n", "needle", file}).out.find(":needle"), std::string::npos);
}

// Several files one after another, each read ahead from its own start; a job that stops at
// its first find leaves the reader behind cleanly (exit status, nothing on standard error).
TEST(VektoolInput, SeveralFilesAndAnEarlyStop) {
  vek::testing::TempDir dir;
  const std::string text = ManyBlocks();
  const std::string a = dir.Write("a.txt", text), b = dir.Write("b.txt", text + "x");
  auto crc = RunVektool({"crc32", a, b, a});
  ASSERT_EQ(crc.exit_code, 0) << crc.err;
  const std::string ca = RunVektool({"crc32"}, text).out,
                    cb = RunVektool({"crc32"}, text + "x").out;
  EXPECT_EQ(crc.out, ca.substr(0, 8) + "  " + a + "\n" + cb.substr(0, 8) + "  " + b + "\n" +
                         ca.substr(0, 8) + "  " + a + "\n");
  for (const char* pattern : {"a", "needle"}) {
    auto quiet = RunVektool({"grep", "-q", pattern, a, b});
    EXPECT_EQ(quiet.exit_code, 0) << pattern;
    EXPECT_EQ(quiet.out + quiet.err, "") << pattern;
  }
}

// The same bytes whatever the block: pieces of a few bytes, of a page, of an odd size and of
// more than the reader hands over at a time, cut across its hand-overs; and, where the host
// can pin a program to one processor, read without a second thread.
TEST(VektoolInput, EveryBlockSizeGivesTheSameBytes) {
  vek::testing::TempDir dir;
  const std::string text = ManyBlocks();
  const std::string file = dir.Write("many.txt", text);
  const std::vector<std::vector<std::string>> jobs = {
      {"crc32"}, {"lines"}, {"a85", "encode"}, {"grep", "-n", "needle"}, {"rle", "encode"},
  };
  std::vector<std::string> expected;
  for (const auto& job : jobs) expected.push_back(RunVektool(job, text).out);
#ifdef _WIN32
  const bool can_pin = false;
#else
  const bool can_pin = std::filesystem::exists("/usr/bin/taskset");
#endif
  for (const char* size : {"7", "4096", "65549", "1048576"}) {
    vek::testing::ScopedEnv block("VEKTOOL_BLOCK_SIZE", std::string(size));
    for (size_t i = 0; i < jobs.size(); ++i) {
      auto args = jobs[i];
      args.push_back(file);
      auto read = RunVektool(args);
      EXPECT_EQ(read.exit_code, 0) << jobs[i][0] << " at " << size << ": " << read.err;
      EXPECT_TRUE(read.out == expected[i]) << jobs[i][0] << " at " << size;
      if (!can_pin) continue;
      std::vector<std::string> command = vek::testing::VektoolCommand();
      args.insert(args.begin(), command.begin(), command.end());
      args.insert(args.begin(), {"-c", "0"});
      auto pinned = vek::testing::RunProgram("/usr/bin/taskset", args);
      EXPECT_TRUE(pinned.out == expected[i])
          << jobs[i][0] << " on one processor at " << size << ": " << pinned.err;
    }
  }
}

}  // namespace
