// Start-up and shut-down of module Streams (run by the package frame). Start-up clears the ten
// marks of the extraction language; its command-word table is a constant built into the
// library, so shut-down has nothing to release.
#include "vek/package/modules.h"
#include "vek/streams/extract.h"

namespace Streams {

void ModuleStartup() { ClearExtractMarks(); }
void ModuleShutdown() {}

}  // namespace Streams
