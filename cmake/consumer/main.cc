// A program that uses the installed library the way an application would.
#include <cstdio>

#include "vek/package/package.h"
#include "vek/stringl/stringl.h"

#ifdef VEK_EXPECT_AFTER_CXX20
// Built with a later language version than the library's own: the build flags of the
// installed library must not have put it back to C++20.
static_assert(__cplusplus > 202002L, "compiled as C++20 although a later -std was asked for");
#endif

int main() {
  std::string s = Stringl::StripLTBlanks("  a b  ");
  std::printf("StripLTBlanks: [%s]\n", s.c_str());
  std::printf("modules: %zu\n", vek::package::ModuleNames().size());
  return vek::package::ModuleNames().size() == 8 ? 0 : 1;
}
