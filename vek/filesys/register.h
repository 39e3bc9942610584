// Registration of module Filesys's components with the form designer.
#ifndef VEK_FILESYS_REGISTER_H_
#define VEK_FILESYS_REGISTER_H_

namespace Filesys {

// Registers the module's component classes (TUnivSaveDialog) on the palette page "VEK-Base".
void Register();

}  // namespace Filesys

#endif  // VEK_FILESYS_REGISTER_H_
