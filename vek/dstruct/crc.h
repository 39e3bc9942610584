// Table-driven cyclic redundancy checks: CRC-16 (polynomial 0x1021, most significant bit
// first, in the XMODEM and CCITT-FALSE flavours) and the reflected CRC-32 of IEEE 802.3.
//
// CalcNextCRC16 and CalcNextCRC32 are the one-byte steps a caller may chain. The buffer and
// file routines give the same values as chaining those steps, computed many bytes at a time.
#ifndef VEK_DSTRUCT_CRC_H_
#define VEK_DSTRUCT_CRC_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "vek/platform/types.h"

namespace Dstruct {

using vek::platform::TBytes;

enum TCRC16Mode : uint8_t { crcZModem, crcCCITT };

// One CRC-16 step: table[(crc >> 8) ^ b] ^ (crc << 8), kept in 16 bits. No initial value and
// no final inversion of its own.
uint16_t CalcNextCRC16(uint8_t b, uint16_t crc);

// The CRC-16 of the first NumBytes bytes of Buffer, starting from 0 (crcZModem) or 0xFFFF
// (crcCCITT), without final inversion. NumBytes <= 0 gives the start value; a count beyond the
// array's length is cut to its length.
uint16_t CRC16ofBuffer(const TBytes& Buffer, int32_t NumBytes, TCRC16Mode Mode);

// One CRC-32 step: table[(crc ^ b) & 255] ^ (crc >> 8). A caller chaining it starts from
// 0xFFFFFFFF and inverts the result at the end.
uint32_t CalcNextCRC32(uint8_t b, uint32_t crc);

// The standard CRC-32 of the first NumBytes bytes of Buffer (start 0xFFFFFFFF, result
// inverted); 0 for NumBytes <= 0. A count beyond the array's length is cut to its length.
int32_t CRC32ofBuffer(const TBytes& Buffer, int32_t NumBytes);

// The standard CRC-32 of every byte of the named file; 0 when the file cannot be opened or
// read (as for an empty file). Raises nothing.
int32_t CalcCRC32ofFile(const std::string& FileName);
// The same, calling OnProgress (when given) with the percentage of the file read so far as
// the work goes on, 100 last.
int32_t CalcCRC32ofFile(const std::string& FileName,
                        const std::function<void(int32_t Percent)>& OnProgress);

// Bulk forms of the chained steps: the value that chaining CalcNextCRC16/CalcNextCRC32 over
// the n bytes at `data` from `crc` gives (no start value or inversion added).
uint16_t UpdateCRC16(uint16_t crc, const void* data, size_t n);
uint32_t UpdateCRC32(uint32_t crc, const void* data, size_t n);

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_CRC_H_
