// vektool rle encode|decode: run-length encoding of a file or of standard input through
// TRLEncoder's usage cycle, to standard output.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/dstruct/rlencoder.h"

namespace {

constexpr int32_t kBlock = 1 << 16;

// Feeds a piece of encoded data to the decoder's block form and writes each block it completes.
void DecodePiece(Dstruct::TRLEncoder& rle, const uint8_t* p, size_t n, std::vector<uint8_t>& block,
                 vektool::Output& out) {
  rle.Decode(p, static_cast<int32_t>(n));
  while (rle.PendingBytes() >= rle.BufLeng()) {
    rle.GetResult(block.data());
    out.Add(block.data(), block.size());
  }
}

void Encode(const std::string& path) {
  Dstruct::TRLEncoder rle(nullptr);
  rle.SetBufLeng(kBlock);
  std::vector<uint8_t> block(kBlock);
  vektool::Output out;
  // A third of a block per call: the encoder never needs more than one block handed out.
  constexpr size_t kPiece = kBlock / 3;
  vektool::Input in(path, "rle encode");
  in.ForEachBlock([&](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i += kPiece) {
      if (rle.Encode(p + i, static_cast<int32_t>(std::min(kPiece, n - i)))) {
        rle.GetResult(block.data());
        out.Add(block.data(), kBlock);
      }
    }
  });
  for (;;) {
    int32_t got = rle.Finish(block.data());
    out.Add(block.data(), static_cast<size_t>(got));
    if (got < kBlock) break;
  }
  out.Flush();
}

void Decode(const std::string& path) {
  Dstruct::TRLEncoder rle(nullptr);
  rle.SetBufLeng(kBlock);
  std::vector<uint8_t> block(kBlock);
  vektool::Output out;
  vektool::Input in(path, "rle decode");
  in.ForEachBlock([&](const uint8_t* p, size_t n) { DecodePiece(rle, p, n, block, out); });
  // What is still pending is decoded data; Finish hands it out with a closing triple of its
  // own behind it, which is dropped.
  size_t keep = static_cast<size_t>(rle.PendingBytes());
  while (keep > 0) {
    int32_t got = rle.Finish(block.data());
    size_t take = std::min(keep, static_cast<size_t>(got));
    out.Add(block.data(), take);
    keep -= take;
  }
  out.Flush();
}

}  // namespace

void vektool::SetupRle(CLI::App& app) {
  auto* cmd = &app;
  cmd->require_subcommand(1);
  auto* enc = cmd->add_subcommand("encode", "Encode FILE or standard input (0xA5 marks a run)");
  auto* dec = cmd->add_subcommand("decode", "Decode FILE or standard input");
  auto enc_file = std::make_shared<std::string>();
  auto dec_file = std::make_shared<std::string>();
  vektool::AddInputFile(*enc, *enc_file);
  vektool::AddInputFile(*dec, *dec_file);
  enc->callback([enc_file] { Encode(*enc_file); });
  dec->callback([dec_file] { Decode(*dec_file); });
}
