// The package frame: the eight modules start in a fixed order when the library is loaded and
// stop in the reverse order when it is unloaded.
#ifndef VEK_PACKAGE_PACKAGE_H_
#define VEK_PACKAGE_PACKAGE_H_

#include <string>
#include <vector>

namespace vek::package {

// The module names in start-up order: Vekbase, Vekcolors, Univconst, Stringl, Streams, Filesys,
// Dstruct, Cpuid.
const std::vector<std::string>& ModuleNames();

// What the package frame has run so far, in order: "start Vekbase", …, and at unload
// "stop Cpuid", … (read-only record).
std::vector<std::string> LifecycleRecord();

// A procedure told the name of each module as it stops at unload (for programs that want to
// watch the shut-down; nullptr for none).
using TShutdownObserver = void (*)(const char* module);
void SetShutdownObserver(TShutdownObserver observer);

// Calls the Register procedures of Stringl, Filesys and Dstruct, as a form designer does when
// it loads the library. Running it again registers nothing twice.
void RegisterAllComponents();

}  // namespace vek::package

#endif  // VEK_PACKAGE_PACKAGE_H_
