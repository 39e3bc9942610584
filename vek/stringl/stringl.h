// Module Stringl: everything it exports.
#ifndef VEK_STRINGL_STRINGL_H_
#define VEK_STRINGL_STRINGL_H_

#include "vek/stringl/align.h"
#include "vek/stringl/basic.h"
#include "vek/stringl/errors.h"
#include "vek/stringl/format.h"
#include "vek/stringl/grep.h"
#include "vek/stringl/html.h"
#include "vek/stringl/parse.h"
#include "vek/stringl/register.h"
#include "vek/stringl/scramble.h"
#include "vek/stringl/uucode.h"
#include "vek/stringl/uustream.h"

#endif  // VEK_STRINGL_STRINGL_H_
