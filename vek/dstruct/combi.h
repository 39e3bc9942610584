// Stepping through combinations and permutations held in small byte arrays, and finding the
// array element nearest to a value.
#ifndef VEK_DSTRUCT_COMBI_H_
#define VEK_DSTRUCT_COMBI_H_

#include <cstdint>
#include <vector>

namespace Dstruct {

// Comb[0] holds k, Comb[1 … k] a k-element subset of 1 … n in ascending order. Replaces it by
// the next subset in lexicographic order and returns true; returns false, leaving it as it is,
// at the last one (n - k + 1 … n). Arrays that break 1 <= k <= n <= 255 give false.
bool NextCombination(uint8_t* Comb, int32_t n);

// Perm[0] holds n, Perm[1 … n] a permutation of 1 … n. Steps to the next permutation of the
// order in which 1 walks from front to back one place per step, and each time it reaches the
// back the others advance by one step of the same rule; returns false, leaving the array as it
// is, after the last one (n … 1). n = 0, and arrays that are no permutation, give false.
bool NextPermutation(uint8_t* Perm);

// The index of the element closest to x (the first of equally close ones); -1 for an empty
// array, and also when no distance is below 1.7e308.
int32_t IndexOfNearestArrayValue(double x, const std::vector<double>& Values);
// The same for integers; the difference wraps in 32 bits before its absolute value is taken.
int32_t IndexOfNearestArrayValue(int32_t x, const std::vector<int32_t>& Values);

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_COMBI_H_
