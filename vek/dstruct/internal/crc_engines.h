// The individual CRC engines behind UpdateCRC16 and UpdateCRC32, for tests and benchmarks;
// not part of the library's interface.
#ifndef VEK_DSTRUCT_INTERNAL_CRC_ENGINES_H_
#define VEK_DSTRUCT_INTERNAL_CRC_ENGINES_H_

#include <cstddef>
#include <cstdint>

namespace Dstruct::internal {

// Slicing-by-8 tables only.
uint16_t UpdateCRC16Slicing(uint16_t crc, const void* data, size_t n);
uint32_t UpdateCRC32Slicing(uint32_t crc, const void* data, size_t n);
// Whether this processor has the carry-less multiply the folding engines need.
bool HaveFolding();
// Carry-less-multiply folding; only to be called when HaveFolding() is true.
uint16_t UpdateCRC16Folding(uint16_t crc, const void* data, size_t n);
uint32_t UpdateCRC32Folding(uint32_t crc, const void* data, size_t n);
// Whether this processor has the 256-bit carry-less multiply of the wide folding engines.
bool HaveWideFolding();
// Folding two lanes per register; only to be called when HaveWideFolding() is true.
uint16_t UpdateCRC16WideFolding(uint16_t crc, const void* data, size_t n);
uint32_t UpdateCRC32WideFolding(uint32_t crc, const void* data, size_t n);

}  // namespace Dstruct::internal

#endif  // VEK_DSTRUCT_INTERNAL_CRC_ENGINES_H_
