// Start-up and shut-down of module Cpuid (run by the package frame).
#include "vek/package/modules.h"

namespace Cpuid {

void ModuleStartup() {}
void ModuleShutdown() {}

}  // namespace Cpuid
