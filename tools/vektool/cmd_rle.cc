// vektool rle encode|decode: run-length encoding of a file or of standard input through
// TRLEncoder's usage cycle, to standard output.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tools/vektool/command.h"
#include "tools/vektool/filestreams.h"
#include "tools/vektool/io.h"
#include "vek/dstruct/rlencoder.h"

namespace {

constexpr int32_t kBlock = 1 << 16;

// Collects the blocks and writes them out in large pieces.
class Output {
 public:
  void Add(const uint8_t* p, size_t n) {
    buf_.insert(buf_.end(), p, p + n);
    if (buf_.size() >= (size_t{1} << 20)) Flush();
  }
  void Flush() {
    vektool::WriteOut(std::string_view(reinterpret_cast<const char*>(buf_.data()), buf_.size()));
    buf_.clear();
  }

 private:
  std::vector<uint8_t> buf_;
};

// Hands the input to `fn` piece by piece: a file read in blocks through a file stream, or
// standard input as a whole, with progress on a terminal.
template <class Fn>
void ForEachPiece(const std::string& path, const char* label, Fn fn) {
  vektool::Progress bar(label);
  if (path.empty() || path == "-") {
    const std::string data = vektool::ReadInput(path);
    fn(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    return;
  }
  std::unique_ptr<vek::platform::TFileStream> f = vektool::OpenInputFile(path);
  const int64_t size = f->GetSize();
  std::vector<uint8_t> buf(kBlock);
  int64_t done = 0;
  for (;;) {
    int32_t n = f->Read(buf.data(), kBlock);
    if (n < 0) throw vektool::Failure("cannot read '" + path + "'");
    if (n == 0) break;
    fn(buf.data(), static_cast<size_t>(n));
    done += n;
    if (size > 0) bar.Update(static_cast<int>(done * 100 / size));
  }
}

void Encode(const std::string& path) {
  Dstruct::TRLEncoder rle(nullptr);
  rle.SetBufLeng(kBlock);
  std::vector<uint8_t> block(kBlock);
  Output out;
  // A third of a block per call: the encoder never needs more than one block handed out.
  constexpr size_t kPiece = kBlock / 3;
  ForEachPiece(path, "rle encode", [&](const uint8_t* p, size_t n) {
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
  Output out;
  ForEachPiece(path, "rle decode", [&](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (rle.Decode(p[i])) {
        rle.GetResult(block.data());
        out.Add(block.data(), kBlock);
      }
    }
  });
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

VEKTOOL_COMMAND(rle, 63) {
  auto* cmd = app.add_subcommand("rle", "Run-length encoding: encode bytes, or decode them back");
  cmd->require_subcommand(1);
  auto* enc = cmd->add_subcommand("encode", "Encode FILE or standard input (0xA5 marks a run)");
  auto* dec = cmd->add_subcommand("decode", "Decode FILE or standard input");
  auto enc_file = std::make_shared<std::string>();
  auto dec_file = std::make_shared<std::string>();
  enc->add_option("FILE", *enc_file, "input file (standard input when absent or -)");
  dec->add_option("FILE", *dec_file, "input file (standard input when absent or -)");
  enc->callback([enc_file] { Encode(*enc_file); });
  dec->callback([dec_file] { Decode(*dec_file); });
}
