// What the host files of the directory search share; not part of the library's interface.
#ifndef VEK_PLATFORM_INTERNAL_FILESEARCH_HOST_H_
#define VEK_PLATFORM_INTERNAL_FILESEARCH_HOST_H_

#include <cstdint>

namespace vek::platform::internal {

// Whether an entry with attributes `attr` passes the attribute mask `mask`: hidden, system,
// volume and directory entries only where the mask has their bit.
bool PassesMask(int32_t attr, int32_t mask);

}  // namespace vek::platform::internal

#endif  // VEK_PLATFORM_INTERNAL_FILESEARCH_HOST_H_
