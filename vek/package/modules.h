// The start-up and shut-down procedures of the eight modules. Each module defines its pair in
// its own module.cc; the package frame calls them in order when the library is loaded and, in
// reverse, when it is unloaded. A start-up cannot fail and raises nothing. Whatever a start-up
// touches must be constant-initialised data (no dynamic initialisation), since it may run
// before other translation units of the library have been initialised.
#ifndef VEK_PACKAGE_MODULES_H_
#define VEK_PACKAGE_MODULES_H_

namespace Vekbase { void ModuleStartup(); void ModuleShutdown(); }
namespace Vekcolors { void ModuleStartup(); void ModuleShutdown(); }
namespace Univconst { void ModuleStartup(); void ModuleShutdown(); }
namespace Stringl { void ModuleStartup(); void ModuleShutdown(); }
namespace Streams { void ModuleStartup(); void ModuleShutdown(); }
namespace Filesys { void ModuleStartup(); void ModuleShutdown(); }
namespace Dstruct { void ModuleStartup(); void ModuleShutdown(); }
namespace Cpuid { void ModuleStartup(); void ModuleShutdown(); }

#endif  // VEK_PACKAGE_MODULES_H_
