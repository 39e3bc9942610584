// Start-up and shut-down of module Dstruct (run by the package frame).
#include "vek/package/modules.h"

namespace Dstruct {

void ModuleStartup() {}
void ModuleShutdown() {}

}  // namespace Dstruct
