// Module Dstruct: everything it exports.
#ifndef VEK_DSTRUCT_DSTRUCT_H_
#define VEK_DSTRUCT_DSTRUCT_H_

#include "vek/dstruct/ascii85.h"
#include "vek/dstruct/ascii85_common.h"
#include "vek/dstruct/assocarray.h"
#include "vek/dstruct/bitfld.h"
#include "vek/dstruct/combi.h"
#include "vek/dstruct/crc.h"
#include "vek/dstruct/errors.h"
#include "vek/dstruct/fifo.h"
#include "vek/dstruct/register.h"
#include "vek/dstruct/rlencoder.h"
#include "vek/dstruct/strtable.h"
#include "vek/dstruct/xmlscan.h"
#include "vek/dstruct/xmltext.h"

#endif  // VEK_DSTRUCT_DSTRUCT_H_
