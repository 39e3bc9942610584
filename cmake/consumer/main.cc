// A program that uses the installed library the way an application would.
#include <cstdio>

#include "vek/package/package.h"
#include "vek/stringl/stringl.h"

int main() {
  std::string s = Stringl::StripLTBlanks("  a b  ");
  std::printf("StripLTBlanks: [%s]\n", s.c_str());
  std::printf("modules: %zu\n", vek::package::ModuleNames().size());
  return vek::package::ModuleNames().size() == 8 ? 0 : 1;
}
