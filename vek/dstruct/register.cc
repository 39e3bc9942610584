/*
 * Collects the four class descriptors through StaticClassInfo and hands their addresses to the
 * platform registry in one list, whose order register_test.cc checks on the page.
 */
#include "vek/dstruct/register.h"

#include "vek/dstruct/assocarray.h"
#include "vek/dstruct/bitfld.h"
#include "vek/dstruct/fifo.h"
#include "vek/dstruct/rlencoder.h"
#include "vek/platform/registry.h"

namespace Dstruct {

void Register() {
  vek::platform::RegisterComponents("VEK-Base",
                                    {&TRLEncoder::StaticClassInfo(), &TBitFld::StaticClassInfo(),
                                     &TFifo::StaticClassInfo(), &TAssocArray::StaticClassInfo()});
}

}  // namespace Dstruct
