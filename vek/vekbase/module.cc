// Start-up and shut-down of module Vekbase (run by the package frame).
#include "vek/package/modules.h"
#include "vek/vekbase/types.h"

namespace Vekbase {

void ModuleStartup() { ProcStat = 0; }
void ModuleShutdown() {}

}  // namespace Vekbase
