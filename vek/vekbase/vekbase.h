// Module Vekbase: everything it exports.
#ifndef VEK_VEKBASE_VEKBASE_H_
#define VEK_VEKBASE_VEKBASE_H_

#include "vek/vekbase/calendar.h"
#include "vek/vekbase/chartsettings.h"
#include "vek/vekbase/drawing.h"
#include "vek/vekbase/errors.h"
#include "vek/vekbase/htmlentities.h"
#include "vek/vekbase/marks.h"
#include "vek/vekbase/types.h"

#endif  // VEK_VEKBASE_VEKBASE_H_
