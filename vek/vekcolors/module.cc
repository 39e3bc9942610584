// Start-up and shut-down of module Vekcolors (run by the package frame).
#include "vek/package/modules.h"

namespace Vekcolors {

void ModuleStartup() {}
void ModuleShutdown() {}

}  // namespace Vekcolors
