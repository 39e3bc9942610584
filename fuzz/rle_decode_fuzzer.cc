// TRLEncoder's decoder on any bytes, with a block size taken from the input: no crash and no
// write beyond its buffer, however the blocks are taken out (or not taken out at all).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vek/dstruct/rlencoder.h"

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
  return 0;
}
