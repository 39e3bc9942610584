// Start-up and shut-down of module Filesys (run by the package frame).
#include "vek/filesys/filecopy.h"
#include "vek/package/modules.h"

namespace Filesys {

void ModuleStartup() {}
// Releases the copy state's current destination name.
void ModuleShutdown() { ResetCopyState(); }

}  // namespace Filesys
