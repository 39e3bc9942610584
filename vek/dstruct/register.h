// Registration of module Dstruct's components with the form designer.
#ifndef VEK_DSTRUCT_REGISTER_H_
#define VEK_DSTRUCT_REGISTER_H_

namespace Dstruct {

// Registers the module's component classes (TRLEncoder, TBitFld, TFifo, TAssocArray) on the palette
// page "VEK-Base".
void Register();

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_REGISTER_H_
