// The operating system's cryptographic random source (getrandom on Linux, BCryptGenRandom on
// Windows), for secrets such as generated passwords.
#ifndef VEK_PLATFORM_CRYPTRANDOM_H_
#define VEK_PLATFORM_CRYPTRANDOM_H_

#include <cstddef>
#include <cstdint>

namespace vek::platform {

// Fills `Buffer` with `Count` random bytes; raises Exception when the source fails.
void CryptRandomBytes(void* Buffer, size_t Count);
// A uniformly chosen number in [0, Range) (Range > 0), without modulo bias.
uint32_t CryptRandomBelow(uint32_t Range);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_CRYPTRANDOM_H_
