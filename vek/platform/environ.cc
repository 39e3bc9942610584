/*
 * Copies the process environment into strings the caller owns.
 */
#include "vek/platform/environ.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#undef GetEnvironmentStrings
#else
extern char** environ;
#endif

namespace vek::platform {

std::vector<std::string> GetEnvironmentStrings() {
  std::vector<std::string> out;
#ifdef _WIN32
  char* block = ::GetEnvironmentStringsA();
  if (block == nullptr) return out;
  // An empty string ends the block: in "A=1\0B=2\0\0" steps of 4 reach B, then the end.
  for (const char* p = block; *p != '\0'; p += std::strlen(p) + 1) out.emplace_back(p);
  FreeEnvironmentStringsA(block);
#else
  // `environ` itself can be null, for instance after clearenv.
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) out.emplace_back(*e);
#endif
  return out;
}

}  // namespace vek::platform
