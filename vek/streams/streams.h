// Module Streams: everything it exports.
#ifndef VEK_STREAMS_STREAMS_H_
#define VEK_STREAMS_STREAMS_H_


#endif  // VEK_STREAMS_STREAMS_H_
