// vektool perm N / comb K N: every permutation of 1 … N in NextPermutation's order, or every
// K-element combination of 1 … N in lexicographic order, one per line.
#include <memory>
#include <string>
#include <vector>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/dstruct/combi.h"

namespace {

// The most lines comb writes: beyond that the listing is refused as a usage error.
constexpr double kMaxLines = 1e8;

// Gathers lines in memory and hands them on in blocks of about 1 MiB, so a long listing does not
// cost one write per line. There is no flush on destruction: the caller must call Flush after the
// last Add or the tail is lost.
class Lines {
 public:
  // Element 0 holds the count, so printing starts at 1. The tens digit depends on the whole value,
  // not on the digit, which keeps inner zeros: 205 gives 2, then 20 % 10 = 0, then 5.
  void Add(const std::vector<uint8_t>& a) {
    for (size_t i = 1; i < a.size(); ++i) {
      if (i > 1) buf_ += ' ';
      uint8_t v = a[i];
      if (v >= 100) buf_ += static_cast<char>('0' + v / 100);
      if (v >= 10) buf_ += static_cast<char>('0' + v / 10 % 10);
      buf_ += static_cast<char>('0' + v % 10);
    }
    buf_ += '\n';
    if (buf_.size() >= (size_t{1} << 20)) Flush();
  }
  void Flush() {
    vektool::WriteOut(buf_);
    buf_.clear();
  }

 private:
  std::string buf_;
};

// Builds the first arrangement in the layout the Dstruct steppers are given, count first: k = 3
// gives {3, 1, 2, 3}. Both count and elements are bytes, so k must not exceed 255.
std::vector<uint8_t> Identity(int k) {
  std::vector<uint8_t> a(static_cast<size_t>(k) + 1);
  a[0] = static_cast<uint8_t>(k);
  for (int i = 1; i <= k; ++i) a[i] = static_cast<uint8_t>(i);
  return a;
}

// Multiplying before dividing keeps each intermediate a binomial itself: 5 over 3 runs 3, 6, 10. A
// double holds even the largest result for n = 255, where an integer would overflow.
double Binomial(int n, int k) {
  double c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

}  // namespace

void vektool::SetupPerm(CLI::App& app) {
  auto* cmd = &app;
  auto n = std::make_shared<int>(0);
  cmd->add_option("N", *n, "number of elements, 1 to 10")->required();
  cmd->callback([n] {
    if (*n < 1 || *n > 10) throw vektool::Failure("N must lie between 1 and 10");
    std::vector<uint8_t> a = Identity(*n);
    Lines out;
    vektool::Progress bar("perm");
    double total = 1, done = 0;
    for (int i = 2; i <= *n; ++i) total *= i;
    // The starting arrangement is a result too, so it is written before the first step; a false
    // return ends the loop.
    do {
      out.Add(a);
      if ((static_cast<long>(++done) & 0xFFFF) == 0)
        bar.Update(static_cast<int>(done * 100 / total));
    } while (Dstruct::NextPermutation(a.data()));
    out.Flush();
  });
}

void vektool::SetupComb(CLI::App& app) {
  auto* cmd = &app;
  auto k = std::make_shared<int>(0);
  auto n = std::make_shared<int>(0);
  cmd->add_option("K", *k, "elements chosen, 1 to N")->required();
  cmd->add_option("N", *n, "elements to choose from, up to 255")->required();
  cmd->callback([k, n] {
    if (*n < 1 || *n > 255 || *k < 1 || *k > *n) throw vektool::Failure("need 1 <= K <= N <= 255");
    const double total = Binomial(*n, *k);
    // Checked before anything is written: 3 of 255 gives 2731135 lines and passes, 4 of 255 gives
    // 172061505 and is refused.
    if (total > kMaxLines)
      throw vektool::Failure(std::to_string(*k) + " of " + std::to_string(*n) +
                             " gives more than 100000000 combinations");
    std::vector<uint8_t> a = Identity(*k);
    Lines out;
    vektool::Progress bar("comb");
    double done = 0;
    do {
      out.Add(a);
      if ((static_cast<long>(++done) & 0xFFFF) == 0)
        bar.Update(static_cast<int>(done * 100 / total));
    } while (Dstruct::NextCombination(a.data(), *n));
    out.Flush();
  });
}
