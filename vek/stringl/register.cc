#include "vek/stringl/register.h"

#include "vek/platform/registry.h"

namespace Stringl {

void Register() { vek::platform::RegisterComponents("VEK-Base", {}); }

}  // namespace Stringl
