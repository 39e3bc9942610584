// Start-up and shut-down of module Stringl (run by the package frame).
#include "vek/package/modules.h"

namespace Stringl {

void ModuleStartup() {}
void ModuleShutdown() {}

}  // namespace Stringl
