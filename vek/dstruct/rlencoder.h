// TRLEncoder: incremental run-length encoding and decoding.
//
// Encoded form: a byte other than 0xA5 stands for itself; the three bytes 0xA5, n, b stand
// for n copies of b (n = 0 stands for nothing). The encoder writes runs of one or two equal
// bytes (other than 0xA5) as they are, longer runs and every run of 0xA5 as triples, runs
// above 255 as several triples, and ends the output with one more triple (Finish).
//
// Output collects in an internal buffer and is handed out in blocks of BufLeng bytes. The
// buffer holds 4 x BufLeng bytes and grows whenever a call would add more than it has room
// for, so no call ever writes beyond it, whatever the caller feeds at once. Handing out a
// block costs a copy of that block only: the rest is not moved each time.
#ifndef VEK_DSTRUCT_RLENCODER_H_
#define VEK_DSTRUCT_RLENCODER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vek/platform/object.h"
#include "vek/platform/types.h"

namespace Dstruct {

using vek::platform::TBytes;
using vek::platform::TClassInfo;
using vek::platform::TComponent;

enum TDecodeSt : uint8_t { rlData, rlLeadin, rlCnt };

// The smallest block size SetBufLeng accepts. Finish adds three bytes on every call, so with
// a block of three bytes or fewer it would never return less than a block, and the loop that
// empties the encoder would never end.
inline constexpr int32_t kMinBufLeng = 4;

class TRLEncoder : public TComponent {
 public:
  // BufLeng 256, a zeroed buffer of 1,024 bytes, nothing pending. Raises EVEKDStructError
  // when the buffer cannot be had.
  explicit TRLEncoder(TComponent* AOwner);
  ~TRLEncoder() override;

  // Encodes the first NumBytes bytes of InArray (the TBytes form takes at most its length).
  // Returns whether at least BufLeng bytes are pending.
  bool Encode(const uint8_t* InArray, int32_t NumBytes);
  bool Encode(const TBytes& InArray, int32_t NumBytes);
  // Feeds one byte of encoded data; returns whether at least BufLeng bytes are pending.
  bool Decode(uint8_t InByte);
  // Feeds the first NumBytes bytes of encoded data at InArray (none for NumBytes <= 0), with
  // the same state machine and the same output as feeding them one by one to Decode(uint8_t);
  // a triple may be split across calls, and the byte and block forms may be mixed. Returns
  // whether at least BufLeng bytes are pending. Pending output is not limited to one block
  // here: the caller takes blocks with GetResult while PendingBytes() >= BufLeng.
  bool Decode(const uint8_t* InArray, int32_t NumBytes);
  // When at least BufLeng bytes are pending, copies the first BufLeng of them to OutArray
  // (which must have room for BufLeng bytes; the TBytes form grows a smaller array) and keeps
  // the rest; otherwise leaves everything unchanged.
  void GetResult(uint8_t* OutArray);
  void GetResult(TBytes& OutArray);
  // Ends the run being encoded with a triple (L, count, byte; count 0 too), then hands out up
  // to BufLeng pending bytes into OutArray and returns their number. Call it until it returns
  // less than BufLeng; each further call adds one empty triple.
  int32_t Finish(uint8_t* OutArray);
  int32_t Finish(TBytes& OutArray);
  // Drops pending output and the encoder's and decoder's state; BufLeng stays.
  void Reset();

  int32_t GetBufLeng() const { return FBufLeng; }
  int32_t BufLeng() const { return FBufLeng; }
  // Sets the block size; the buffer becomes 4 x NewLeng bytes (more while pending output
  // needs it: pending bytes are kept). Values below kMinBufLeng and the current value are
  // ignored.
  // Raises EVEKDStructError, leaving everything as it was, when the buffer cannot be had.
  void SetBufLeng(int32_t NewLeng);

  // Bytes waiting to be handed out.
  int32_t PendingBytes() const { return FPending; }
  TDecodeSt DecodeState() const { return FDecodeState; }

  const TClassInfo* ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:
  // Makes room for `extra` more pending bytes (the common case is checked here, inline).
  void EnsureRoom(size_t extra) {
    if (FHead + static_cast<size_t>(FPending) + extra > FBuffer.size()) MakeRoom(extra);
  }
  void MakeRoom(size_t extra);
  // Decodes whole 64-byte chunks from p on (the decoder being in rlData), as long as the
  // chunk's wide reads stay before end; returns where it stopped, again in rlData.
  const uint8_t* DecodeChunks(const uint8_t* p, const uint8_t* end);
  // A chunk reads up to 80 bytes from its start (its literals in 16-byte pieces, a triple's
  // last byte at most two bytes past it) and writes at most 22 triples of 255 bytes plus 32
  // bytes of wide stores.
  static constexpr std::ptrdiff_t kChunkTail = 80;
  static constexpr size_t kChunkOutMax = 22 * 255 + 32;
  int32_t HandOut(uint8_t* OutArray, int32_t count);
  [[noreturn]] void RaiseNoMemory() const;

  int32_t FBufLeng = 256;
  std::vector<uint8_t> FBuffer;
  size_t FHead = 0;  // where the pending bytes start in the buffer
  int32_t FPending = 0;
  uint8_t FLeadin = 0xA5;
  TDecodeSt FDecodeState = rlData;
  uint8_t FRunCount = 0;
  uint8_t FRunByte = 0;
};

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_RLENCODER_H_
