/*
 * Hands the class information of TGrep to the platform's component registry.
 */
#include "vek/stringl/register.h"

#include "vek/platform/registry.h"
#include "vek/stringl/grep.h"

namespace Stringl {

void Register() { vek::platform::RegisterComponents("VEK-Base", {&TGrep::StaticClassInfo()}); }

}  // namespace Stringl
