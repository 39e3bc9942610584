// Module Streams: everything it exports.
#ifndef VEK_STREAMS_STREAMS_H_
#define VEK_STREAMS_STREAMS_H_

#include "vek/streams/extract.h"
#include "vek/streams/numscan.h"
#include "vek/streams/primitives.h"
#include "vek/streams/replace.h"
#include "vek/streams/search.h"
#include "vek/streams/tags.h"

#endif  // VEK_STREAMS_STREAMS_H_
