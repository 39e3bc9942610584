/*
 * Checks the order in which the modules start and stop, and the state the start-up leaves behind.
 * Loading is over before the first test runs, so the start-up tests look only at its results,
 * while the unload test needs a process that really exits.
 */
#include "vek/package/package.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "vek/stringl/scramble.h"
#include "vek/vekbase/types.h"

namespace {

TEST(Package, ModulesStartInOrderWhenLoaded) {
  const std::vector<std::string> expected{"start Vekbase", "start Vekcolors", "start Univconst",
                                          "start Stringl", "start Streams",   "start Filesys",
                                          "start Dstruct", "start Cpuid"};
  EXPECT_EQ(vek::package::LifecycleRecord(), expected);
  EXPECT_EQ(Vekbase::ProcStat, 0);
  EXPECT_EQ(Vekbase::MathFeedBackProc, nullptr);
}

TEST(Package, StringlStartUpSeedsTheScramblerWithTheDefaultKey) {
  const std::string text = "seeded at load";
  const std::string at_load = Stringl::Scramble(text);
  EXPECT_NE(at_load, text);
  // The text has to be scrambled before this call, which seeds the scrambler anew; equal results
  // then show that loading used the standard key.
  Stringl::InitScramble(Stringl::kStandardScrambleKey);
  EXPECT_EQ(Stringl::Scramble(text), at_load);
}

void PrintStop(const char* module) { std::fprintf(stderr, "[%s]", module); }

TEST(Package, ModulesStopInReverseOrderWhenUnloaded) {
  // The statement runs in a child process, where std::exit destroys the static objects and so runs
  // the stops; the pattern is matched against what the child wrote to stderr.
  EXPECT_EXIT(
      {
        vek::package::SetShutdownObserver(PrintStop);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "\\[Cpuid\\]\\[Dstruct\\]\\[Filesys\\]\\[Streams\\]\\[Stringl\\]\\[Univconst\\]"
      "\\[Vekcolors\\]\\[Vekbase\\]");
}

}  // namespace
