// The process environment.
#ifndef VEK_PLATFORM_ENVIRON_H_
#define VEK_PLATFORM_ENVIRON_H_

#include <string>
#include <vector>

namespace vek::platform {

// The entries of the environment block ("NAME=value"), in the block's order
// (GetEnvironmentStringsA on Windows, environ elsewhere).
std::vector<std::string> GetEnvironmentStrings();

}  // namespace vek::platform

#endif  // VEK_PLATFORM_ENVIRON_H_
