// Registration of module Stringl's components with the form designer.
#ifndef VEK_STRINGL_REGISTER_H_
#define VEK_STRINGL_REGISTER_H_

namespace Stringl {

// Registers the module's component classes (TGrep) on the palette page "VEK-Base".
void Register();

}  // namespace Stringl

#endif  // VEK_STRINGL_REGISTER_H_
