#include "vek/dstruct/combi.h"

#include <cmath>
#include <cstring>

#include "vek/univconst/constants.h"

namespace Dstruct {
namespace {

// The bound as a double: no double lies between it and 1.7e308.
const double kMaxDouble = static_cast<double>(Univconst::uc_MaxDouble);

// One step on level a: the values n - a + 1 … n occupy positions 1 … a.
bool PermutationStep(uint8_t* e, int n, int a) {
  if (a <= 1) return false;
  const uint8_t v = static_cast<uint8_t>(n - a + 1);
  int q = 1;
  while (q <= a && e[q] != v) ++q;
  if (q > a) return false;  // not a permutation
  if (q != a) {
    e[q] = e[q + 1];
    e[q + 1] = v;
    return true;
  }
  if (!PermutationStep(e, n, a - 1)) return false;
  std::memmove(e + 2, e + 1, static_cast<size_t>(a - 1));
  e[1] = v;
  return true;
}

}  // namespace

bool NextCombination(uint8_t* Comb, int32_t n) {
  const int k = Comb[0];
  if (k < 1 || k > n || n > 255) return false;
  int p = k;
  while (Comb[p] >= n - k + p) {
    if (p == 1) return false;
    --p;
  }
  ++Comb[p];
  for (int i = p + 1; i <= k; ++i) Comb[i] = static_cast<uint8_t>(Comb[i - 1] + 1);
  return true;
}

bool NextPermutation(uint8_t* Perm) {
  const int n = Perm[0];
  // Stepping a level changes the array only once the levels below it have agreed, so an
  // array that turns out not to be a permutation is left as it was.
  return PermutationStep(Perm, n, n);
}

int32_t IndexOfNearestArrayValue(double x, const std::vector<double>& Values) {
  double best = kMaxDouble;
  int32_t result = -1;
  for (size_t i = 0; i < Values.size(); ++i) {
    double d = std::fabs(Values[i] - x);
    if (!(d >= best)) {
      best = d;
      result = static_cast<int32_t>(i);
    }
  }
  return result;
}

int32_t IndexOfNearestArrayValue(int32_t x, const std::vector<int32_t>& Values) {
  double best = kMaxDouble;
  int32_t result = -1;
  for (size_t i = 0; i < Values.size(); ++i) {
    int32_t diff =
        static_cast<int32_t>(static_cast<uint32_t>(Values[i]) - static_cast<uint32_t>(x));
    // Taken unsigned, the magnitude of the most negative difference is 2^31, not itself.
    uint32_t mag = diff < 0 ? 0u - static_cast<uint32_t>(diff) : static_cast<uint32_t>(diff);
    double d = static_cast<double>(mag);
    if (!(d >= best)) {
      best = d;
      result = static_cast<int32_t>(i);
    }
  }
  return result;
}

}  // namespace Dstruct
