#include "vek/dstruct/rlencoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vek/dstruct/errors.h"
#include "vek/platform/properties.h"

namespace Dstruct {
namespace {

// The number of bytes from p on (before end) that equal r, a word at a time.
inline const uint8_t* SkipRun(const uint8_t* p, const uint8_t* end, uint8_t r) {
  const uint64_t pattern = uint64_t{r} * 0x0101010101010101ull;
  while (end - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if (uint64_t x = w ^ pattern) return p + std::countr_zero(x) / 8;
    p += 8;
  }
  while (p < end && *p == r) ++p;
  return p;
}

// Whether any of the eight bytes of w is 0.
inline bool HasZeroByte(uint64_t w) {
  return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) != 0;
}

// One bit per byte of p[0..64) that equals L, bit i for p[i].
inline uint64_t LeadinMask(const uint8_t* p, uint8_t L) {
#if defined(__SSE2__)
  const __m128i l = _mm_set1_epi8(static_cast<char>(L));
  uint64_t m = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    m |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, l)))} << (16 * k);
  }
  return m;
#else
  uint64_t m = 0;
  for (int i = 0; i < 64; ++i) m |= uint64_t{p[i] == L} << i;
  return m;
#endif
}

// Copies n bytes (at most 64) in 16-byte pieces: reads and writes up to 16 bytes more than n
// (16 for n = 0).
inline void CopyShort(uint8_t* o, const uint8_t* s, size_t n) {
  size_t k = 0;
  do {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k)));
#else
    std::memcpy(o + k, s + k, 16);
#endif
    k += 16;
  } while (k < n);
}

// Writes n copies of b (n at most 255) in 16-byte pieces, the first two unconditionally:
// up to 32 bytes more than n.
inline void FillShort(uint8_t* o, uint8_t b, uint32_t n) {
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi8(static_cast<char>(b));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), v);
  for (uint32_t k = 32; k < n; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k), v);
#else
  std::memset(o, b, 32);
  if (n > 32) std::memset(o + 32, b, n - 32);
#endif
}

}  // namespace

TRLEncoder::TRLEncoder(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FBuffer.assign(4 * static_cast<size_t>(FBufLeng), 0);
  } catch (const std::bad_alloc&) {
    RaiseNoMemory();
  }
}

TRLEncoder::~TRLEncoder() = default;

void TRLEncoder::RaiseNoMemory() const {
  throw EVEKDStructError("Component \"" + GetName() + "\": not enough memory on heap");
}

void TRLEncoder::MakeRoom(size_t extra) {
  const size_t pending = static_cast<size_t>(FPending);
  // Handed-out bytes are dropped from the front only once they take at least as much room as
  // the pending ones, so each byte is moved a bounded number of times.
  if (FHead > 0 && FHead >= pending) {
    std::memmove(FBuffer.data(), FBuffer.data() + FHead, pending);
    FHead = 0;
  }
  if (FHead + pending + extra > FBuffer.size())
    FBuffer.resize(std::max(FHead + pending + extra, 2 * FBuffer.size()));
}

void TRLEncoder::SetBufLeng(int32_t NewLeng) {
  if (NewLeng == FBufLeng || NewLeng < kMinBufLeng) return;
  size_t size = std::max(4 * static_cast<size_t>(NewLeng), static_cast<size_t>(FPending));
  try {
    std::vector<uint8_t> fresh(size, 0);
    std::memcpy(fresh.data(), FBuffer.data() + FHead, static_cast<size_t>(FPending));
    FBuffer.swap(fresh);
    FHead = 0;
  } catch (const std::bad_alloc&) {
    RaiseNoMemory();
  }
  FBufLeng = NewLeng;
}

bool TRLEncoder::Encode(const TBytes& InArray, int32_t NumBytes) {
  int32_t n = static_cast<int32_t>(
      std::min<size_t>(static_cast<size_t>(std::max(NumBytes, 0)), InArray.size()));
  return Encode(InArray.data(), n);
}

bool TRLEncoder::Encode(const uint8_t* InArray, int32_t NumBytes) {
  if (NumBytes > 0) {
    // One input byte adds at most three output bytes.
    EnsureRoom(3 * static_cast<size_t>(NumBytes));
    const uint8_t L = FLeadin;
    uint8_t* const base = FBuffer.data() + FHead;
    uint8_t* o = base + FPending;
    uint32_t c = FRunCount;
    uint8_t r = FRunByte;
    const uint8_t* p = InArray;
    const uint8_t* end = InArray + NumBytes;
    while (p < end) {
      if (c == 0) {
        c = 1;
        r = *p++;
        continue;
      }
      // Extend the run by every following byte equal to r; each 255 collected are a triple,
      // and the byte after a full triple starts a new run even when it equals r.
      const uint8_t* q = SkipRun(p, end, r);
      c += static_cast<uint32_t>(q - p);
      p = q;
      while (c >= 255) {
        o[0] = L;
        o[1] = 255;
        o[2] = r;
        o += 3;
        c -= 255;
      }
      if (p == end) break;
      // *p differs from r: the run collected so far goes out.
      if (c == 1 && r != L) {
        *o++ = r;
      } else if (c == 2 && r != L) {
        o[0] = r;
        o[1] = r;
        o += 2;
      } else if (c != 0) {
        o[0] = L;
        o[1] = static_cast<uint8_t>(c);
        o[2] = r;
        o += 3;
      }
      c = 1;
      r = *p++;
      // Literal stretch: while each byte differs from the one before and is not the lead-in,
      // the run of one is written as itself.
      if (r != L) {
        // Eight at a time while none of them equals the byte before it or the lead-in: then
        // the eight bytes written are r and the seven that follow it.
        const uint64_t lead = uint64_t{L} * 0x0101010101010101ull;
        while (end - p >= 8) {
          uint64_t w, before;
          std::memcpy(&w, p, 8);
          std::memcpy(&before, p - 1, 8);  // p - 1 holds r, the byte just taken
          if (HasZeroByte(w ^ before) || HasZeroByte(w ^ lead)) break;
          std::memcpy(o, &before, 8);
          o += 8;
          p += 8;
          r = p[-1];
        }
        while (p < end) {
          uint8_t b = *p;
          if (b == r || b == L) break;
          *o++ = r;
          r = b;
          ++p;
        }
      }
    }
    FPending = static_cast<int32_t>(o - base);
    FRunCount = static_cast<uint8_t>(c);
    FRunByte = r;
  }
  return FPending >= FBufLeng;
}

bool TRLEncoder::Decode(uint8_t InByte) {
  switch (FDecodeState) {
    case rlData:
      if (InByte == FLeadin) {
        FDecodeState = rlLeadin;
      } else {
        EnsureRoom(1);
        FBuffer[FHead + FPending++] = InByte;
      }
      break;
    case rlLeadin:
      FRunCount = InByte;
      FDecodeState = rlCnt;
      break;
    case rlCnt:
      EnsureRoom(FRunCount);
      std::memset(FBuffer.data() + FHead + FPending, InByte, FRunCount);
      FPending += FRunCount;
      FRunCount = 0;
      FDecodeState = rlData;
      break;
  }
  return FPending >= FBufLeng;
}

bool TRLEncoder::Decode(const uint8_t* InArray, int32_t NumBytes) {
  if (NumBytes <= 0) return FPending >= FBufLeng;
  const uint8_t L = FLeadin;
  const uint8_t* p = InArray;
  const uint8_t* const end = InArray + NumBytes;
  TDecodeSt state = FDecodeState;
  uint32_t count = FRunCount;
  // A triple left open by the previous call is completed first. In rlData whole chunks go
  // through the vector walk; the last bytes, where its wide reads would pass the end, are a
  // literal stretch up to the next lead-in and the triple behind it, as far as it is here.
  while (p < end) {
    if (state == rlData) {
      p = DecodeChunks(p, end);
      const void* hit = std::memchr(p, L, static_cast<size_t>(end - p));
      const uint8_t* stop = hit ? static_cast<const uint8_t*>(hit) : end;
      const size_t len = static_cast<size_t>(stop - p);
      if (len > 0) {
        EnsureRoom(len);
        std::memcpy(FBuffer.data() + FHead + FPending, p, len);
        FPending += static_cast<int32_t>(len);
      }
      if (stop == end) break;
      p = stop + 1;
      state = rlLeadin;
    } else if (state == rlLeadin) {
      count = *p++;
      state = rlCnt;
    } else {
      EnsureRoom(count);
      std::memset(FBuffer.data() + FHead + FPending, *p++, count);
      FPending += static_cast<int32_t>(count);
      count = 0;
      state = rlData;
    }
  }
  FDecodeState = state;
  FRunCount = static_cast<uint8_t>(count);
  return FPending >= FBufLeng;
}

const uint8_t* TRLEncoder::DecodeChunks(const uint8_t* p, const uint8_t* end) {
  // Chunks of 64 bytes: one vector compare gives the lead-ins of the chunk as a bit mask,
  // and a walk over the mask copies each literal stretch and expands each triple with
  // 16-byte stores. A triple's count and byte are taken wherever they are, also past the
  // chunk (their bits are cleared, so a count or byte equal to the lead-in is not taken for
  // one), and the next chunk starts behind the last triple. The stores may write up to 32
  // bytes past the output, into room kept for them; the reads stay kChunkTail bytes short
  // of the end.
  const uint8_t L = FLeadin;
  uint8_t* o = FBuffer.data() + FHead + static_cast<size_t>(FPending);
  uint8_t* room_end = FBuffer.data() + FBuffer.size();
  while (end - p >= kChunkTail) {
    if (room_end - o < static_cast<std::ptrdiff_t>(kChunkOutMax)) {
      FPending = static_cast<int32_t>(o - (FBuffer.data() + FHead));
      MakeRoom(kChunkOutMax);
      o = FBuffer.data() + FHead + static_cast<size_t>(FPending);
      room_end = FBuffer.data() + FBuffer.size();
    }
    uint64_t mask = LeadinMask(p, L);
    size_t pos = 0;
    // Each lead-in found takes the two bytes behind it as its count and byte. When none of
    // those is a lead-in byte itself (the common case), every bit of the mask starts a
    // triple and the walk drops one bit a turn; otherwise each triple clears its own bits.
    const auto triple = [&](size_t i) {
      CopyShort(o, p + pos, i - pos);
      o += i - pos;
      const uint32_t n = p[i + 1];
      FillShort(o, p[i + 2], n);
      o += n;
      pos = i + 3;
    };
    if ((mask & ((mask << 1) | (mask << 2))) == 0) {
      for (; mask != 0; mask &= mask - 1) triple(static_cast<size_t>(std::countr_zero(mask)));
    } else {
      while (mask != 0) {
        const size_t i = static_cast<size_t>(std::countr_zero(mask));
        triple(i);
        mask &= ~(uint64_t{7} << i);
      }
    }
    if (pos < 64) {
      CopyShort(o, p + pos, 64 - pos);
      o += 64 - pos;
      pos = 64;
    }
    p += pos;
  }
  FPending = static_cast<int32_t>(o - (FBuffer.data() + FHead));
  return p;
}

int32_t TRLEncoder::HandOut(uint8_t* OutArray, int32_t count) {
  std::memcpy(OutArray, FBuffer.data() + FHead, static_cast<size_t>(count));
  FPending -= count;
  FHead = FPending == 0 ? 0 : FHead + static_cast<size_t>(count);
  return count;
}

void TRLEncoder::GetResult(uint8_t* OutArray) {
  if (FPending >= FBufLeng) HandOut(OutArray, FBufLeng);
}

void TRLEncoder::GetResult(TBytes& OutArray) {
  if (FPending < FBufLeng) return;
  if (OutArray.size() < static_cast<size_t>(FBufLeng)) OutArray.resize(FBufLeng);
  HandOut(OutArray.data(), FBufLeng);
}

int32_t TRLEncoder::Finish(uint8_t* OutArray) {
  EnsureRoom(3);
  uint8_t* o = FBuffer.data() + FHead + FPending;
  o[0] = FLeadin;
  o[1] = FRunCount;
  o[2] = FRunByte;
  FPending += 3;
  FRunCount = 0;
  return HandOut(OutArray, std::min(FPending, FBufLeng));
}

int32_t TRLEncoder::Finish(TBytes& OutArray) {
  if (OutArray.size() < static_cast<size_t>(FBufLeng)) OutArray.resize(FBufLeng);
  return Finish(OutArray.data());
}

void TRLEncoder::Reset() {
  FPending = 0;
  FHead = 0;
  FRunCount = 0;
  FRunByte = 0;
  FDecodeState = rlData;
}

const TClassInfo& TRLEncoder::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TRLEncoder>(
      "TRLEncoder", &TComponent::StaticClassInfo(),
      [](vek::platform::TPropertyList<TRLEncoder>& p) {
        p.Integer("BufLeng", &TRLEncoder::GetBufLeng, &TRLEncoder::SetBufLeng);
      });
  return info;
}

const TClassInfo* TRLEncoder::ClassInfo() const { return &StaticClassInfo(); }

}  // namespace Dstruct
