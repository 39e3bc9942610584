// TBitFld, a fixed-size array of bits with counting, search, random filling and combination.
#ifndef VEK_DSTRUCT_BITFLD_H_
#define VEK_DSTRUCT_BITFLD_H_

#include <cstdint>
#include <vector>

#include "vek/platform/object.h"

namespace Dstruct {

using vek::platform::TClassInfo;
using vek::platform::TComponent;

enum TLogicOp : uint8_t { loAND, loOR, loXOR, loANDNot, loORNot, loXORNot };

// Bits 0 … Size (Size + 1 of them), bit i in bit i mod 8 of storage byte i div 8. The storage
// has Size div 8 + 2 bytes; bits beyond Size exist there but are never counted or found.
class TBitFld : public TComponent {
 public:
  // Size 1000, all bits clear. Raises EVEKDStructError when the storage cannot be had.
  explicit TBitFld(TComponent* AOwner);
  ~TBitFld() override;

  int32_t GetSize() const { return FSize; }
  int32_t Size() const { return FSize; }
  // For n > 0 and n != Size: the storage becomes n div 8 + 2 bytes, keeping those that remain
  // and adding zero bytes. Anything else is ignored.
  void SetSize(int32_t n);

  // False, or nothing, for a bit number outside 0 … Size.
  bool GetBit(int32_t ix) const;
  void SetBit(int32_t ix, bool value);
  void ToggleBit(int32_t ix);

  // Every storage byte to 0.
  void Clear();
  // Inverts the storage bytes 0 … Size div 8.
  void Invert();
  // Combines the storage bytes 0 … Size div 8 with those of Other; nothing when the sizes
  // differ.
  void CombineWith(const TBitFld& Other, TLogicOp Op);
  // The number of set bits among 0 … Size.
  int32_t CountTrueBits() const;
  // The lowest set bit among 0 … Size, or -1.
  int32_t FirstTrueBit() const;
  // A random pattern with about Percentage percent of the bits set, drawn from the shared
  // generator: Percentage x Size / 100 (rounded) bits set, or one more when that is above
  // half of Size. Below 0 (or not a number) counts as 0, above 100 as 100.
  void RandomFill(double Percentage);

  // The storage bytes.
  const std::vector<uint8_t>& Storage() const { return FBits; }

  const TClassInfo* ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:
  int32_t FSize = 1000;
  std::vector<uint8_t> FBits;
};

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_BITFLD_H_
