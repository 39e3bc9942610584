// TRLEncoder's decoder on any bytes, with a block size taken from the input: no crash and no
// write beyond its buffer, however the blocks are taken out (or not taken out at all); and the
// block form, fed in pieces of a size taken from the input, keeps the state and gives the
// output of the byte form.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vek/dstruct/rlencoder.h"

namespace {

// Takes every whole block pending out of d, onto out.
void Drain(Dstruct::TRLEncoder& d, std::vector<uint8_t>& block, std::vector<uint8_t>& out) {
  while (d.PendingBytes() >= d.BufLeng()) {
    d.GetResult(block.data());
    out.insert(out.end(), block.begin(), block.end());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Dstruct::TRLEncoder rle(nullptr);
  rle.SetBufLeng(data[0] + 1);
  const int32_t leng = rle.BufLeng();
  const bool take_blocks = data[1] & 1;
  std::vector<uint8_t> block(static_cast<size_t>(leng));
  for (size_t i = 2; i < size; ++i)
    if (rle.Decode(data[i]) && take_blocks) rle.GetResult(block.data());
  while (rle.Finish(block.data()) == leng) {
  }

  Dstruct::TRLEncoder bytewise(nullptr), blockwise(nullptr);
  bytewise.SetBufLeng(leng);
  blockwise.SetBufLeng(leng);
  const size_t piece = static_cast<size_t>(data[1] >> 1) * 7 + 1;
  std::vector<uint8_t> want, got;
  for (size_t i = 2; i < size; i += piece) {
    const size_t n = std::min(piece, size - i);
    for (size_t k = 0; k < n; ++k) bytewise.Decode(data[i + k]);
    blockwise.Decode(data + i, static_cast<int32_t>(n));
    if (bytewise.PendingBytes() != blockwise.PendingBytes() ||
        bytewise.DecodeState() != blockwise.DecodeState())
      std::abort();
    Drain(bytewise, block, want);
    Drain(blockwise, block, got);
  }
  // The rest, with the closing triple that carries the run count left open.
  std::vector<uint8_t> rest(block.size());
  want.insert(want.end(), block.begin(), block.begin() + bytewise.Finish(block.data()));
  got.insert(got.end(), rest.begin(), rest.begin() + blockwise.Finish(rest.data()));
  if (want != got) std::abort();
  return 0;
}
