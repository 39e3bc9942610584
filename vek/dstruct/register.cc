#include "vek/dstruct/register.h"

#include "vek/platform/registry.h"

namespace Dstruct {

void Register() { vek::platform::RegisterComponents("VEK-Base", {}); }

}  // namespace Dstruct
