// Start-up and shut-down of module Filesys (run by the package frame).
#include "vek/package/modules.h"

namespace Filesys {

void ModuleStartup() {}
void ModuleShutdown() {}

}  // namespace Filesys
