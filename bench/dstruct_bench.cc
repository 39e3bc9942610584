// Dstruct's codecs beside their peers: CRC32ofBuffer against zlib's crc32 on 256 MiB (the
// slicing engine alone and CRC-16 for reference), the ASCII85 codec through memory streams
// and the run-length encoder's block cycle (throughput figures; the whole-command peers,
// rhash --crc32 and base64 -w0, are timed beside vektool from the shell); and
// TAssocArray::AddXMLAttributes of 10^6 name="value" pairs beside the same pairs split and
// put into a std::unordered_map.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vek/dstruct/ascii85.h"
#include "vek/dstruct/assocarray.h"
#include "vek/dstruct/crc.h"
#include "vek/dstruct/internal/crc_engines.h"
#include "vek/dstruct/rlencoder.h"
#include "vek/platform/stream.h"

namespace {

constexpr size_t kBig = size_t{256} << 20;

const Dstruct::TBytes& RandomData() {
  static const Dstruct::TBytes data = [] {
    Dstruct::TBytes b(kBig);
    std::mt19937_64 gen(42);
    for (size_t i = 0; i + 8 <= b.size(); i += 8) {
      uint64_t v = gen();
      std::memcpy(&b[i], &v, 8);
    }
    return b;
  }();
  return data;
}

// Mixed data: literal stretches and runs of random lengths, as in bitmaps and tables.
const Dstruct::TBytes& MixedData() {
  static const Dstruct::TBytes data = [] {
    Dstruct::TBytes b;
    b.reserve(kBig);
    std::mt19937 gen(7);
    while (b.size() < kBig) {
      size_t lit = gen() % 64, run = gen() % 40;
      for (size_t i = 0; i < lit && b.size() < kBig; ++i) b.push_back(static_cast<uint8_t>(gen()));
      uint8_t v = static_cast<uint8_t>(gen() & 0x0F);
      for (size_t i = 0; i < run && b.size() < kBig; ++i) b.push_back(v);
    }
    return b;
  }();
  return data;
}

void BM_CRC32ofBuffer(benchmark::State& state) {
  const auto& d = RandomData();
  for (auto _ : state)
    benchmark::DoNotOptimize(Dstruct::CRC32ofBuffer(d, static_cast<int32_t>(d.size() - 1)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (d.size() - 1)));
}
BENCHMARK(BM_CRC32ofBuffer)->Unit(benchmark::kMillisecond);

void BM_zlib_crc32(benchmark::State& state) {
  const auto& d = RandomData();
  for (auto _ : state)
    benchmark::DoNotOptimize(crc32(0, d.data(), static_cast<uInt>(d.size() - 1)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (d.size() - 1)));
}
BENCHMARK(BM_zlib_crc32)->Unit(benchmark::kMillisecond);

void BM_CRC32_slicing(benchmark::State& state) {
  const auto& d = RandomData();
  for (auto _ : state)
    benchmark::DoNotOptimize(Dstruct::internal::UpdateCRC32Slicing(~0u, d.data(), d.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_CRC32_slicing)->Unit(benchmark::kMillisecond);

void BM_CRC16ofBuffer(benchmark::State& state) {
  const auto& d = RandomData();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Dstruct::CRC16ofBuffer(d, static_cast<int32_t>(d.size() - 1), Dstruct::crcCCITT));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (d.size() - 1)));
}
BENCHMARK(BM_CRC16ofBuffer)->Unit(benchmark::kMillisecond);

// ASCII85 through memory streams, 256 MiB of random bytes in, about 320 MiB of text out; the
// peer is BM_Memcpy of the same bytes.
void BM_EncodeASCII85(benchmark::State& state) {
  const auto& d = RandomData();
  vek::platform::TMemoryStream in, out;
  in.WriteBuffer(d.data(), static_cast<int32_t>(d.size()));
  in.SetPosition(0);
  Dstruct::EncodeASCII85(in, out);  // the output stream grows once, outside the timing
  for (auto _ : state) {
    in.SetPosition(0);
    out.SetPosition(0);
    Dstruct::EncodeASCII85(in, out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_EncodeASCII85)->Unit(benchmark::kMillisecond);

void BM_DecodeASCII85(benchmark::State& state) {
  const auto& d = RandomData();
  vek::platform::TMemoryStream raw, text, out;
  raw.WriteBuffer(d.data(), static_cast<int32_t>(d.size()));
  raw.SetPosition(0);
  Dstruct::EncodeASCII85(raw, text);
  text.SetPosition(0);
  Dstruct::DecodeASCII85(text, out);  // as for the encoder
  for (auto _ : state) {
    text.SetPosition(0);
    out.SetPosition(0);
    benchmark::DoNotOptimize(Dstruct::DecodeASCII85(text, out));
  }
  // Counted in decoded bytes, like the encoder.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_DecodeASCII85)->Unit(benchmark::kMillisecond);

// The run-length usage cycle over 256 MiB of mixed runs and literals: pieces of a third of a
// 64 KiB block, one block out whenever Encode says so.
void BM_RLEncode(benchmark::State& state) {
  const auto& d = MixedData();
  constexpr int32_t kBlock = 1 << 16;
  std::vector<uint8_t> block(kBlock);
  int64_t out_bytes = 0;
  for (auto _ : state) {
    Dstruct::TRLEncoder rle(nullptr);
    rle.SetBufLeng(kBlock);
    out_bytes = 0;
    for (size_t i = 0; i < d.size(); i += kBlock / 3) {
      int32_t n = static_cast<int32_t>(std::min<size_t>(kBlock / 3, d.size() - i));
      if (rle.Encode(d.data() + i, n)) {
        rle.GetResult(block.data());
        out_bytes += kBlock;
      }
    }
    int32_t got;
    while ((got = rle.Finish(block.data())) == kBlock) out_bytes += got;
    out_bytes += got;
    benchmark::DoNotOptimize(block.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
  state.counters["ratio"] = static_cast<double>(out_bytes) / static_cast<double>(d.size());
}
BENCHMARK(BM_RLEncode)->Unit(benchmark::kMillisecond);

// Decoding the encoded mixed data back, in 64 KiB pieces through the block form and, for
// reference, one byte a call; counted in decoded bytes, like the encoder's input.
const std::vector<uint8_t>& EncodedMixedData() {
  static const std::vector<uint8_t> data = [] {
    const auto& d = MixedData();
    Dstruct::TRLEncoder rle(nullptr);
    std::vector<uint8_t> out, block(256);
    for (size_t i = 0; i < d.size(); i += 85) {
      if (rle.Encode(d.data() + i, static_cast<int32_t>(std::min<size_t>(85, d.size() - i)))) {
        rle.GetResult(block.data());
        out.insert(out.end(), block.begin(), block.end());
      }
    }
    int32_t got;
    do {
      got = rle.Finish(block.data());
      out.insert(out.end(), block.begin(), block.begin() + got);
    } while (got == 256);
    return out;
  }();
  return data;
}

template <bool kBlockForm>
void BM_RLDecode(benchmark::State& state) {
  const auto& in = EncodedMixedData();
  constexpr int32_t kBlock = 1 << 16;
  std::vector<uint8_t> block(kBlock);
  for (auto _ : state) {
    Dstruct::TRLEncoder rle(nullptr);
    rle.SetBufLeng(kBlock);
    for (size_t i = 0; i < in.size(); i += kBlock) {
      const int32_t n = static_cast<int32_t>(std::min<size_t>(kBlock, in.size() - i));
      if constexpr (kBlockForm) {
        rle.Decode(in.data() + i, n);
      } else {
        for (int32_t k = 0; k < n; ++k) rle.Decode(in[i + static_cast<size_t>(k)]);
      }
      while (rle.PendingBytes() >= kBlock) rle.GetResult(block.data());
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedData().size()));
}
BENCHMARK(BM_RLDecode<true>)->Name("BM_RLDecode")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RLDecode<false>)->Name("BM_RLDecodeBytewise")->Unit(benchmark::kMillisecond);

// The peer of the ASCII85 figures: a plain copy of the same 256 MiB.
void BM_Memcpy(benchmark::State& state) {
  const auto& d = RandomData();
  std::vector<uint8_t> out(d.size());
  for (auto _ : state) {
    std::memcpy(out.data(), d.data(), d.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

const std::string& AttributeText() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; i < 1000000; ++i)
      t += "Key" + std::to_string(i) + "=\"value " + std::to_string(i) + "\" ";
    return t;
  }();
  return text;
}

void BM_AddXMLAttributes(benchmark::State& state) {
  for (auto _ : state) {
    Dstruct::TAssocArray a(nullptr);
    benchmark::DoNotOptimize(a.AddXMLAttributes(AttributeText()));
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_AddXMLAttributes)->Unit(benchmark::kMillisecond);

// The peer: the same pairs cut at '=' and the closing quote, keys lower-cased, into a map.
void BM_UnorderedMapOfPairs(benchmark::State& state) {
  for (auto _ : state) {
    std::unordered_map<std::string, std::string> m;
    std::string_view s = AttributeText();
    for (size_t eq; (eq = s.find('=')) != std::string_view::npos;) {
      const size_t from = s.find_first_not_of(' ');
      std::string key(s.substr(from, eq - from));
      for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      const size_t close = s.find('"', eq + 2);
      m[std::move(key)] = std::string(s.substr(eq + 2, close - eq - 2));
      s.remove_prefix(close + 1);
    }
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_UnorderedMapOfPairs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
