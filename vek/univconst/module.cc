// Start-up and shut-down of module Univconst (run by the package frame).
#include "vek/package/modules.h"

namespace Univconst {

void ModuleStartup() {}
void ModuleShutdown() {}

}  // namespace Univconst
