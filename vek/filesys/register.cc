/*
 * Passes the address of the dialog's static class record, without constructing a dialog here.
 */
#include "vek/filesys/register.h"

#include "vek/filesys/savedialog.h"
#include "vek/platform/registry.h"

namespace Filesys {

void Register() {
  vek::platform::RegisterComponents("VEK-Base", {&TUnivSaveDialog::StaticClassInfo()});
}

}  // namespace Filesys
