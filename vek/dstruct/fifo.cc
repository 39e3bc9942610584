/*
 * Implements the byte queue on a vector used as a ring, with one index for the next write and one
 * for the next read. Equal indexes mean empty, so one slot stays unused and a ring of n bytes
 * holds n - 1. Operations that move an index wrap it, which keeps both within 0 to FSize - 1.
 */
#include "vek/dstruct/fifo.h"

#include <new>

#include "vek/dstruct/errors.h"
#include "vek/platform/exception.h"
#include "vek/platform/properties.h"

namespace Dstruct {

TFifo::TFifo(TComponent* AOwner) : TComponent(AOwner) {
  try {
    FBuffer.assign(static_cast<size_t>(FSize), 0);
  } catch (const std::bad_alloc&) {
    throw EVEKDStructError("Component \"" + GetName() + "\": FIFO structure too large");
  }
}

TFifo::~TFifo() = default;

void TFifo::SetSize(int32_t n) {
  if (n <= 0 || n == FSize) return;
  try {
    // Resized before FSize changes, so a failed allocation leaves the queue as it was.
    FBuffer.resize(static_cast<size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    throw vek::platform::EOutOfMemory("Out of memory");
  }
  FSize = n;
  // The ring is cut at its new end; an index that no longer lies in it is wrapped into it.
  FWriteIx %= n;
  FReadIx %= n;
}

int32_t TFifo::CountBytes() const {
  int32_t held = FWriteIx - FReadIx;
  // Write index 2 and read index 250 in a ring of 256 give -248 + 256 = 8 bytes.
  return held < 0 ? held + FSize : held;
}

bool TFifo::Full() const {
  int32_t free_slots = FReadIx - FWriteIx;
  // Equal indexes give 0, which becomes FSize: empty, not full.
  if (free_slots <= 0) free_slots += FSize;
  return free_slots == 1;
}

bool TFifo::PutByte(uint8_t b) {
  if (Full()) return false;
  FBuffer[FWriteIx] = b;
  if (++FWriteIx == FSize) FWriteIx = 0;
  return true;
}

bool TFifo::ForceByte(uint8_t b) {
  bool dropped = Full();
  if (dropped && ++FReadIx == FSize) FReadIx = 0;
  PutByte(b);
  return dropped;
}

bool TFifo::LoadBack(uint8_t b) {
  if (Full()) return false;
  if (--FReadIx < 0) FReadIx = FSize - 1;
  FBuffer[FReadIx] = b;
  return true;
}

bool TFifo::GetByte(uint8_t& b) {
  if (FReadIx == FWriteIx) return false;
  b = FBuffer[FReadIx];
  if (++FReadIx == FSize) FReadIx = 0;
  return true;
}

bool TFifo::SenseByte(int32_t p, uint8_t& b) const {
  if (p < 0 || p >= CountBytes()) return false;
  int32_t ix = FReadIx + p;
  // Both terms are below FSize, so one subtraction is enough.
  if (ix >= FSize) ix -= FSize;
  b = FBuffer[ix];
  return true;
}

void TFifo::Clear() {
  FWriteIx = 0;
  FReadIx = 0;
}

const TClassInfo& TFifo::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TFifo>(
      "TFifo", &TComponent::StaticClassInfo(), [](vek::platform::TPropertyList<TFifo>& p) {
        p.Integer("Size", &TFifo::GetSize, &TFifo::SetSize);
      });
  return info;
}

const TClassInfo* TFifo::ClassInfo() const { return &StaticClassInfo(); }

}  // namespace Dstruct
