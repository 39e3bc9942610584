// Comparing path names whatever separator the library composed them with.
#ifndef VEK_TESTING_SLASHES_H_
#define VEK_TESTING_SLASHES_H_

#include <string>

namespace vek::testing {

// On Windows, where '\' and '/' both separate and the library joins names with '\', the path
// with every '\' as '/'; elsewhere the path itself.
inline std::string Slashes(std::string path) {
#ifdef _WIN32
  for (char& c : path)
    if (c == '\\') c = '/';
#endif
  return path;
}

}  // namespace vek::testing

#endif  // VEK_TESTING_SLASHES_H_
