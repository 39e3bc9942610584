// Module Dstruct: everything it exports.
#ifndef VEK_DSTRUCT_DSTRUCT_H_
#define VEK_DSTRUCT_DSTRUCT_H_

#include "vek/dstruct/errors.h"
#include "vek/dstruct/register.h"
#include "vek/dstruct/strtable.h"
#include "vek/dstruct/xmlscan.h"
#include "vek/dstruct/xmltext.h"

#endif  // VEK_DSTRUCT_DSTRUCT_H_
