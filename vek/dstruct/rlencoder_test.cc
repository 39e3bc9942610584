#include "vek/dstruct/rlencoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace Dstruct {
namespace {

using Bytes = std::vector<uint8_t>;

// The encoder written out one byte at a time, as the oracle for the bulk loop.
class PlainEncoder {
 public:
  void Put(uint8_t b) {
    if (c_ == 0) {
      c_ = 1;
      r_ = b;
    } else if (b == r_) {
      if (++c_ == 255) {
        Emit3(255);
        c_ = 0;
      }
    } else {
      if (c_ == 1 && r_ != kL) {
        out.push_back(r_);
      } else if (c_ == 2 && r_ != kL) {
        out.push_back(r_);
        out.push_back(r_);
      } else {
        Emit3(static_cast<uint8_t>(c_));
      }
      c_ = 1;
      r_ = b;
    }
  }
  void Finish() {
    Emit3(static_cast<uint8_t>(c_));
    c_ = 0;
  }
  Bytes out;

 private:
  static constexpr uint8_t kL = 0xA5;
  void Emit3(uint8_t n) { out.insert(out.end(), {kL, n, r_}); }
  int c_ = 0;
  uint8_t r_ = 0;
};

// The usage cycle: pieces to Encode, a block out whenever it says so, Finish until short.
Bytes EncodeAll(TRLEncoder& e, const Bytes& in, size_t piece) {
  Bytes out, block(e.BufLeng());
  for (size_t i = 0; i < in.size(); i += piece) {
    int32_t n = static_cast<int32_t>(std::min(piece, in.size() - i));
    while (e.Encode(in.data() + i, n) || e.PendingBytes() >= e.BufLeng()) {
      e.GetResult(block);
      out.insert(out.end(), block.begin(), block.begin() + e.BufLeng());
      n = 0;
    }
  }
  for (;;) {
    int32_t got = e.Finish(block);
    out.insert(out.end(), block.begin(), block.begin() + got);
    if (got < e.BufLeng()) break;
  }
  return out;
}

// Appends everything pending to out: whole blocks, then the rest through Finish.
void Drain(TRLEncoder& d, Bytes& out) {
  Bytes block(d.BufLeng());
  while (d.PendingBytes() >= d.BufLeng()) {
    d.GetResult(block);
    out.insert(out.end(), block.begin(), block.end());
  }
  // The decoded bytes still pending come out through Finish, behind which it adds a triple
  // of its own; the caller keeps only the decoded ones.
  size_t keep = out.size() + static_cast<size_t>(d.PendingBytes());
  for (;;) {
    int32_t got = d.Finish(block);
    out.insert(out.end(), block.begin(), block.begin() + got);
    if (got < d.BufLeng()) break;
  }
  out.resize(keep);
}

Bytes DecodeAll(TRLEncoder& d, const Bytes& in) {
  Bytes out, block(d.BufLeng());
  for (uint8_t b : in)
    if (d.Decode(b)) {
      d.GetResult(block);
      out.insert(out.end(), block.begin(), block.end());
    }
  Drain(d, out);
  return out;
}

Bytes MixedData(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b;
  while (b.size() < n) {
    uint32_t kind = gen() % 4;
    size_t len = kind == 0 ? gen() % 600 : gen() % 6 + 1;
    uint8_t v = kind == 1 ? 0xA5 : static_cast<uint8_t>(gen() % 5 + 0xA3);
    for (size_t i = 0; i < len && b.size() < n; ++i)
      b.push_back(kind == 3 ? static_cast<uint8_t>(gen()) : v);
  }
  return b;
}

TEST(RLEncoder, EncodesKnownInputs) {
  const uint8_t L = 0xA5;
  struct Case {
    Bytes in, out;
  };
  const Case cases[] = {
      {{'a', 'b', 'c'}, {'a', 'b', L, 1, 'c'}},
      {Bytes(300, 'x'), {L, 255, 'x', L, 45, 'x'}},
      {Bytes(255, 'x'), {L, 255, 'x', L, 0, 'x'}},
      {Bytes(256, 'x'), {L, 255, 'x', L, 1, 'x'}},
      {{L}, {L, 1, L}},
      {{L, 'y'}, {L, 1, L, L, 1, 'y'}},
      {{'q', 'q', 'r'}, {'q', 'q', L, 1, 'r'}},
      {{'q', 'q', 'q', 'r'}, {L, 3, 'q', L, 1, 'r'}},
      {{}, {L, 0, 0}},
  };
  for (const Case& c : cases) {
    TRLEncoder e(nullptr);
    EXPECT_EQ(EncodeAll(e, c.in, 1000), c.out);
    TRLEncoder d(nullptr);
    EXPECT_EQ(DecodeAll(d, c.out), c.in);
  }
}

TEST(RLEncoder, BulkLoopMatchesThePlainEncoderInAnyPieces) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Bytes in = MixedData(seed * 500, seed);
    PlainEncoder plain;
    for (uint8_t b : in) plain.Put(b);
    plain.Finish();
    std::mt19937 gen(seed);
    size_t piece = gen() % 85 + 1;  // at most BufLeng div 3
    TRLEncoder e(nullptr);
    Bytes out = EncodeAll(e, in, piece);
    ASSERT_EQ(out, plain.out) << seed;
    TRLEncoder d(nullptr);
    ASSERT_EQ(DecodeAll(d, out), in) << seed;
  }
}

TEST(RLEncoder, HandsOutWholeBlocksOnly) {
  TRLEncoder e(nullptr);
  Bytes in(85 * 4);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i % 2);  // literals
  EXPECT_FALSE(e.Encode(in.data(), 85));
  EXPECT_FALSE(e.Encode(in.data() + 85, 85));
  EXPECT_FALSE(e.Encode(in.data() + 170, 85));
  EXPECT_EQ(e.PendingBytes(), 254);  // the last byte is the run being collected
  Bytes block(256, 7);
  e.GetResult(block);  // too few pending: nothing moves
  EXPECT_EQ(block, Bytes(256, 7));
  EXPECT_EQ(e.PendingBytes(), 254);
  EXPECT_TRUE(e.Encode(in.data() + 255, 85));
  EXPECT_EQ(e.PendingBytes(), 339);
  e.GetResult(block);
  EXPECT_EQ(e.PendingBytes(), 83);
  EXPECT_EQ(Bytes(in.begin(), in.begin() + 256), block);
}

TEST(RLEncoder, GrowsInsteadOfOverrunningItsBuffer) {
  // Far more than 4 x BufLeng bytes of output from one call, and runs of 255 decoded into
  // a nearly full buffer: everything comes back intact.
  TRLEncoder e(nullptr);
  e.SetBufLeng(16);
  Bytes in = MixedData(100000, 99);
  Bytes out = EncodeAll(e, in, in.size());
  PlainEncoder plain;
  for (uint8_t b : in) plain.Put(b);
  plain.Finish();
  EXPECT_EQ(out, plain.out);
  TRLEncoder d(nullptr);
  d.SetBufLeng(4);
  Bytes runs;
  for (int i = 0; i < 50; ++i) runs.insert(runs.end(), {0xA5, 255, static_cast<uint8_t>(i)});
  for (uint8_t b : runs) d.Decode(b);  // no GetResult at all
  EXPECT_EQ(d.PendingBytes(), 50 * 255);
}

TEST(RLEncoder, FinishAndResetAndBlockSize) {
  TRLEncoder e(nullptr);
  EXPECT_EQ(e.BufLeng(), 256);
  Bytes block(256);
  EXPECT_EQ(e.Finish(block), 3);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 3), (Bytes{0xA5, 0, 0}));
  e.Encode(Bytes{'k', 'k', 'k'}, 3);
  EXPECT_EQ(e.Finish(block), 3);
  EXPECT_EQ(e.Finish(block), 3);  // one more empty triple, with the run byte kept
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 3), (Bytes{0xA5, 0, 'k'}));
  e.Decode(0xA5);
  EXPECT_EQ(e.DecodeState(), rlLeadin);
  e.Reset();
  EXPECT_EQ(e.DecodeState(), rlData);
  EXPECT_EQ(e.PendingBytes(), 0);
  EXPECT_EQ(e.Finish(block), 3);
  EXPECT_EQ(block[2], 0);

  // Changing the block size keeps pending output; 0 and negative sizes are ignored.
  e.Reset();
  e.Encode(Bytes{'a', 'b', 'c', 'd', 'e', 'f'}, 6);
  e.SetBufLeng(4);
  // Below four bytes a block could never end the Finish loop: such sizes are ignored.
  for (int32_t bad : {3, 1, 0, -5}) e.SetBufLeng(bad);
  EXPECT_EQ(e.BufLeng(), 4);
  EXPECT_EQ(e.PendingBytes(), 5);
  Bytes four(4);
  e.GetResult(four);
  EXPECT_EQ(four, (Bytes{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(e.Finish(four), 4);  // e, then the triple that closes the run of f
  EXPECT_EQ(four, (Bytes{'e', 0xA5, 1, 'f'}));
  EXPECT_EQ(e.Finish(four), 3);
}

TEST(RLEncoder, DecoderTakesAnyBytes) {
  std::mt19937 gen(5);
  for (int round = 0; round < 200; ++round) {
    Bytes noise(gen() % 2000);
    for (auto& b : noise) b = static_cast<uint8_t>(gen() % 3 ? 0xA5 : gen());
    TRLEncoder d(nullptr);
    d.SetBufLeng(static_cast<int32_t>(gen() % 300 + 4));
    Bytes out = DecodeAll(d, noise);
    // Every output byte is accounted for by the state machine.
    size_t want = 0;
    int state = 0, count = 0;
    for (uint8_t b : noise) {
      if (state == 0) {
        if (b == 0xA5)
          state = 1;
        else
          ++want;
      } else if (state == 1) {
        count = b;
        state = 2;
      } else {
        want += count;
        state = 0;
      }
    }
    ASSERT_EQ(out.size(), want);
  }
}

TEST(RLEncoder, BlockDecodeMatchesTheByteForm) {
  // Every split of short inputs into two calls and random pieces of long ones: after each
  // call the block form reports, holds and hands out what the byte form does.
  std::mt19937 gen(17);
  auto compare = [](const Bytes& in, const std::vector<size_t>& cuts, int32_t leng) {
    TRLEncoder bytewise(nullptr), block(nullptr);
    bytewise.SetBufLeng(leng);
    block.SetBufLeng(leng);
    size_t from = 0;
    for (size_t cut : cuts) {
      bool want = false;
      for (size_t i = from; i < cut; ++i) want = bytewise.Decode(in[i]);
      bool got = block.Decode(in.data() + from, static_cast<int32_t>(cut - from));
      if (cut > from) {
        ASSERT_EQ(got, want) << cut;
      }
      ASSERT_EQ(block.PendingBytes(), bytewise.PendingBytes()) << cut;
      ASSERT_EQ(block.DecodeState(), bytewise.DecodeState()) << cut;
      from = cut;
    }
    Bytes want_out, got_out;
    Drain(bytewise, want_out);
    Drain(block, got_out);
    ASSERT_EQ(got_out, want_out);
  };
  for (int round = 0; round < 30; ++round) {
    Bytes in(gen() % 24);
    for (auto& b : in) b = static_cast<uint8_t>(gen() % 3 ? 0xA5 : gen() % 4);
    for (size_t cut = 0; cut <= in.size(); ++cut) compare(in, {cut, in.size()}, 4);
  }
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    TRLEncoder e(nullptr);
    Bytes in = EncodeAll(e, MixedData(seed * 800, seed), 85);
    in.insert(in.begin() + static_cast<std::ptrdiff_t>(gen() % in.size()), 0xA5);  // skew
    std::vector<size_t> cuts;
    for (size_t at = 0; at < in.size();) cuts.push_back(at = std::min(in.size(), at + gen() % 700));
    compare(in, cuts, static_cast<int32_t>(gen() % 300 + 4));
  }
  // Dense streams that the chunked walk sees at every alignment: triples whose count or
  // byte is itself the lead-in, counts around the 16- and 32-byte stores, triples across the
  // 64-byte chunk ends, long literal stretches, all cut into two calls at every point.
  struct Dense {
    std::vector<uint8_t> counts, bytes;
    uint32_t literals;  // at most this many literals before each triple
  };
  const Dense kDense[] = {
      {{0xA5}, {0xA5}, 0},
      {{0, 1, 15, 16, 17, 31, 32, 33, 255}, {0xA5, 7}, 3},
      {{3, 0xA5, 12}, {1, 2, 0xA5}, 1},
      {{200}, {9}, 90},
  };
  for (const Dense& k : kDense) {
    Bytes in;
    while (in.size() < 300) {
      for (uint32_t n = gen() % (k.literals + 1); n > 0; --n)
        in.push_back(static_cast<uint8_t>(gen() % 0xA5));
      in.insert(in.end(),
                {0xA5, k.counts[gen() % k.counts.size()], k.bytes[gen() % k.bytes.size()]});
    }
    in.resize(in.size() - gen() % 3);  // end inside a triple now and then
    for (size_t cut = 0; cut <= in.size(); ++cut) compare(in, {cut, in.size()}, 85);
  }
  TRLEncoder d(nullptr);
  EXPECT_FALSE(d.Decode(nullptr, 0));
  EXPECT_FALSE(d.Decode(nullptr, -3));
  EXPECT_EQ(d.PendingBytes(), 0);
}

}  // namespace
}  // namespace Dstruct
