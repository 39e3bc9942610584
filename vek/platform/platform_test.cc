// The umbrella header alone is enough for a program that uses the whole host layer: this file
// includes nothing else of the library and reaches a name of each cluster.
#include "vek/platform/platform.h"

#include <gtest/gtest.h>

namespace vek::platform {
namespace {

TEST(PlatformHeader, ReachesEveryCluster) {
  TComponent owner(nullptr);  // objects and components
  TStringList list;           // text and numbers
  list.Add(IntToStr(StrToInt("42")));
  TMemoryStream stream;  // streams and files
  stream.Write("ab", 2);
  TBitmap bitmap(3, 2);  // graphics and printer
  TSaveDialog dialog;    // dialogs
  dialog.Filter = "Text|*.txt";

  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], "42");
  EXPECT_EQ(stream.GetSize(), 2);
  EXPECT_TRUE(MatchesMask("a.txt", "*.TXT"));
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(dialog.Filter, "Text|*.txt");
  EXPECT_GE(CpuServices().ProcessorCount(), 1);  // processor and libraries
  EXPECT_EQ(OpenSharedLibrary("no-such-library-here"), nullptr);
}

}  // namespace
}  // namespace vek::platform
