#include "vek/platform/dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// GTK comes in only when a dialog is shown, and this program shows none: neither the link
// nor the start-up of the library may have brought in any of its libraries.
TEST(Dialogs, NoGtkLibraryIsLoadedBeforeADialogIsShown) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows dialog is the system's own";
#endif
  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps.is_open());
  std::string line;
  int mapped = 0;
  while (std::getline(maps, line)) {
    ++mapped;
    for (const char* lib : {"/libgtk-3", "/libgdk-3", "/libatk-"})
      EXPECT_EQ(line.find(lib), std::string::npos) << line;
  }
  EXPECT_GT(mapped, 0);
}

}  // namespace
