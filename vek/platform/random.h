// The seedable random generator, one for the whole library: a 32-bit
// linear congruence RandSeed := RandSeed * 134775813 + 1 (modulo 2^32). A given seed therefore
// always yields the same sequence, on every host.
//
// The seed is one process-wide variable and unguarded: two threads drawing at once (or one
// drawing while another seeds, or builds the scrambler's tables) may draw the same value or
// lose a step. A program that draws on several threads guards the calls itself.
#ifndef VEK_PLATFORM_RANDOM_H_
#define VEK_PLATFORM_RANDOM_H_

#include <cstdint>

#include "vek/platform/export.h"

namespace vek::platform {

// The generator's state; a program may set it to replay a sequence.
extern VEK_API int32_t RandSeed;

// Seeds the generator from the clock.
void Randomize();
// The next value in [0, range): the high 32 bits of the new seed (as unsigned) times range.
// The range is taken as an unsigned number: 0 gives 0.
int32_t Random(int32_t range);
// The next value in [0, 1): the new seed, taken as unsigned, divided by 2^32.
double Random();

}  // namespace vek::platform

#endif  // VEK_PLATFORM_RANDOM_H_
