#include "vek/filesys/register.h"

#include "vek/platform/registry.h"

namespace Filesys {

void Register() { vek::platform::RegisterComponents("VEK-Base", {}); }

}  // namespace Filesys
