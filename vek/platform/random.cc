/*
 * Both draws take one step of the shared seed through the same helper and scale the result, so
 * integer and fractional draws advance one common sequence.
 */
#include "vek/platform/random.h"

#include <chrono>

namespace vek::platform {

VEK_API int32_t RandSeed = 0;

namespace {
uint32_t NextSeed() {
  // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined.
  uint32_t s = static_cast<uint32_t>(RandSeed) * 134775813u + 1u;
  RandSeed = static_cast<int32_t>(s);
  return s;
}
}  // namespace

void Randomize() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  RandSeed =
      static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

int32_t Random(int32_t range) {
  uint64_t product = static_cast<uint64_t>(NextSeed()) * static_cast<uint32_t>(range);
  return static_cast<int32_t>(product >> 32);
}

double Random() { return static_cast<double>(NextSeed()) * (1.0 / 4294967296.0); }

}  // namespace vek::platform
