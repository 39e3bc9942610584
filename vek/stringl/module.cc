// Start-up and shut-down of module Stringl (run by the package frame).
#include "vek/package/modules.h"
#include "vek/stringl/scramble.h"

namespace Stringl {

// The scrambler works without a call by the program: its tables come from the default key
// setting (kStandardScrambleKey unless replaced with SetScrambleDefaultKey).
void ModuleStartup() { InitScramble(GetScrambleDefaultKey()); }
void ModuleShutdown() {}

}  // namespace Stringl
