// Module Streams: everything it exports.
#ifndef VEK_STREAMS_STREAMS_H_
#define VEK_STREAMS_STREAMS_H_

#include "vek/streams/extract.h"

#endif  // VEK_STREAMS_STREAMS_H_
