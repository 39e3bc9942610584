// Start-up and shut-down of module Cpuid (run by the package frame). CPUFeatureNames is a
// constant table built into the library, so there is nothing to set up or release.
#include "vek/package/modules.h"

namespace Cpuid {

void ModuleStartup() {}
void ModuleShutdown() {}

}  // namespace Cpuid
