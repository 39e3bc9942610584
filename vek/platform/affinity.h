// How many processors the calling process may run on.
#ifndef VEK_PLATFORM_AFFINITY_H_
#define VEK_PLATFORM_AFFINITY_H_

#include <cstdint>

namespace vek::platform {

// The processors the process is allowed to run on (its affinity mask, which a command such as
// "taskset" or a container narrows), at least 1. Work split over threads gains nothing when
// this is 1.
int32_t UsableProcessors();

}  // namespace vek::platform

#endif  // VEK_PLATFORM_AFFINITY_H_
