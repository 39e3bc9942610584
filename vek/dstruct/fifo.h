// TFifo, a first-in-first-out queue of bytes in a ring buffer, with overwriting of the oldest
// byte, pushing a byte back to the front and peeking.
#ifndef VEK_DSTRUCT_FIFO_H_
#define VEK_DSTRUCT_FIFO_H_

#include <cstdint>
#include <vector>

#include "vek/platform/object.h"

namespace Dstruct {

using vek::platform::TClassInfo;
using vek::platform::TComponent;

// A ring of Size bytes holding up to Size - 1 of them.
class TFifo : public TComponent {
 public:
  // Size 256, empty. Raises EVEKDStructError when the buffer cannot be had.
  explicit TFifo(TComponent* AOwner);
  ~TFifo() override;

  int32_t GetSize() const { return FSize; }
  int32_t Size() const { return FSize; }
  // For n > 0 and n != Size the ring becomes n bytes long. Meant for an empty queue; an
  // index beyond the new end is brought back into the ring, so the queue stays consistent.
  void SetSize(int32_t n);

  // Queues a byte; false, changing nothing, when full.
  bool PutByte(uint8_t b);
  // Queues a byte, dropping the oldest one first when full; true when one was dropped.
  bool ForceByte(uint8_t b);
  // Puts a byte in front of the oldest one (read next); false, changing nothing, when full.
  bool LoadBack(uint8_t b);
  // Takes the oldest byte; false (b untouched) when empty.
  bool GetByte(uint8_t& b);
  // The byte at position p from the oldest (0 = the one GetByte would take), not removed;
  // false when p is outside 0 … CountBytes - 1.
  bool SenseByte(int32_t p, uint8_t& b) const;
  // Empties the queue.
  void Clear();
  int32_t CountBytes() const;

  const TClassInfo* ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:
  bool Full() const;

  int32_t FWriteIx = 0;
  int32_t FReadIx = 0;
  int32_t FSize = 256;
  std::vector<uint8_t> FBuffer;
};

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_FIFO_H_
