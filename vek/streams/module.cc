// Start-up and shut-down of module Streams (run by the package frame).
#include "vek/package/modules.h"

namespace Streams {

void ModuleStartup() {}
void ModuleShutdown() {}

}  // namespace Streams
