/*
 * Keeps Size + 1 bits packed eight to a byte, with single-bit access, whole-field operations,
 * counting, search and random filling. The single-bit calls check the bit number against FSize,
 * while Invert and CombineWith work on whole bytes and may leave set bits above Size in the last
 * used byte. CountTrueBits and FirstTrueBit mask those off, so a new method that reads whole bytes
 * has to do the same.
 */
#include "vek/dstruct/bitfld.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "vek/dstruct/errors.h"
#include "vek/platform/exception.h"
#include "vek/platform/properties.h"
#include "vek/platform/random.h"

namespace Dstruct {
namespace {

// Bit number Size is itself valid and lies in byte Size div 8, so the field needs Size div 8 + 1
// bytes; one spare byte follows. For 1000 this gives 127.
size_t StorageBytes(int32_t size) { return static_cast<size_t>(size) / 8 + 2; }

// The bits of the last partly used byte that belong to the field.
uint8_t TailMask(int32_t size) { return static_cast<uint8_t>((2u << (size % 8)) - 1); }

int32_t CountBytes(const uint8_t* p, size_t n) {
  int32_t count = 0;
  size_t i = 0;
  // The copy into w works at any alignment, and byte order does not matter to a count of set bits.
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    count += std::popcount(w);
  }
  for (; i < n; ++i) count += std::popcount(p[i]);
  return count;
}

}  // namespace

TBitFld::TBitFld(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FBits.assign(StorageBytes(FSize), 0);
  } catch (const std::bad_alloc&) {
    throw EVEKDStructError("Component \"" + GetName() + "\": not enough memory on heap");
  }
}

TBitFld::~TBitFld() = default;

void TBitFld::SetSize(int32_t n) {
  if (n <= 0 || n == FSize) return;
  try {
    FBits.resize(StorageBytes(n), 0);
  } catch (const std::bad_alloc&) {
    throw vek::platform::EOutOfMemory("Out of memory");
  }
  // Set after the resize, so a failed allocation leaves the old size with the old bytes.
  FSize = n;
}

bool TBitFld::GetBit(int32_t ix) const {
  if (ix < 0 || ix > FSize) return false;
  return (FBits[ix / 8] >> (ix % 8)) & 1;
}

void TBitFld::SetBit(int32_t ix, bool value) {
  if (ix < 0 || ix > FSize) return;
  uint8_t mask = static_cast<uint8_t>(1u << (ix % 8));
  if (value)
    FBits[ix / 8] |= mask;
  else
    FBits[ix / 8] &= static_cast<uint8_t>(~mask);
}

void TBitFld::ToggleBit(int32_t ix) {
  if (ix < 0 || ix > FSize) return;
  FBits[ix / 8] ^= static_cast<uint8_t>(1u << (ix % 8));
}

void TBitFld::Clear() { std::fill(FBits.begin(), FBits.end(), 0); }

void TBitFld::Invert() {
  for (size_t i = 0, n = static_cast<size_t>(FSize) / 8; i <= n; ++i)
    FBits[i] = static_cast<uint8_t>(~FBits[i]);
}

void TBitFld::CombineWith(const TBitFld& Other, TLogicOp Op) {
  if (Other.FSize != FSize || FBits.empty() || Other.FBits.empty()) return;
  const uint8_t* b = Other.FBits.data();
  uint8_t* a = FBits.data();
  const size_t n = static_cast<size_t>(FSize) / 8 + 1;
  // The operators work on unsigned, where ~y also sets the bits above the low eight; the cast back
  // to a byte drops them.
  auto apply = [&](auto op) {
    for (size_t i = 0; i < n; ++i) a[i] = static_cast<uint8_t>(op(a[i], b[i]));
  };
  switch (Op) {
    case loAND:
      apply([](unsigned x, unsigned y) { return x & y; });
      break;
    case loOR:
      apply([](unsigned x, unsigned y) { return x | y; });
      break;
    case loXOR:
      apply([](unsigned x, unsigned y) { return x ^ y; });
      break;
    case loANDNot:
      apply([](unsigned x, unsigned y) { return x & ~y; });
      break;
    case loORNot:
      apply([](unsigned x, unsigned y) { return x | ~y; });
      break;
    case loXORNot:
      apply([](unsigned x, unsigned y) { return x ^ ~y; });
      break;
  }
}

int32_t TBitFld::CountTrueBits() const {
  const size_t whole = static_cast<size_t>(FSize) / 8;
  return CountBytes(FBits.data(), whole) +
         std::popcount(static_cast<uint8_t>(FBits[whole] & TailMask(FSize)));
}

// Bit 13 is bit 5 of byte 1, so the scan finds it as 8 + 5.
int32_t TBitFld::FirstTrueBit() const {
  const size_t whole = static_cast<size_t>(FSize) / 8;
  for (size_t i = 0; i < whole; ++i)
    if (FBits[i] != 0) return static_cast<int32_t>(8 * i) + std::countr_zero(FBits[i]);
  uint8_t last = FBits[whole] & TailMask(FSize);
  return last != 0 ? static_cast<int32_t>(8 * whole) + std::countr_zero(last) : -1;
}

void TBitFld::RandomFill(double Percentage) {
  // The comparison is false for a NaN, which therefore counts as 0.
  double p = Percentage >= 0 ? Percentage : 0;
  if (p > 100) p = 100;
  const int32_t k = static_cast<int32_t>(std::rint(p * 0.01 * FSize));
  auto pick = [this] { return static_cast<int32_t>(std::rint(vek::platform::Random() * FSize)); };
  // Starts from whichever full or empty field needs fewer changes, which keeps repeated draws few.
  // The full one has Size + 1 bits and loses Size - k: for 70 percent of 1000, 1001 - 300 = 701
  // remain.
  if (k > FSize / 2) {
    std::fill(FBits.begin(), FBits.end(), 0xFF);
    for (int32_t cleared = 0; cleared < FSize - k;) {
      int32_t r = pick();
      if (GetBit(r)) {
        SetBit(r, false);
        ++cleared;
      }
    }
  } else {
    Clear();
    for (int32_t set = 0; set < k;) {
      int32_t r = pick();
      // A draw that hits a bit already set is not counted, so exactly k bits end up set.
      if (!GetBit(r)) {
        SetBit(r, true);
        ++set;
      }
    }
  }
}

const TClassInfo& TBitFld::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TBitFld>(
      "TBitFld", &TComponent::StaticClassInfo(), [](vek::platform::TPropertyList<TBitFld>& p) {
        p.Integer("Size", &TBitFld::GetSize, &TBitFld::SetSize);
      });
  return info;
}

const TClassInfo* TBitFld::ClassInfo() const { return &StaticClassInfo(); }

}  // namespace Dstruct
