// File streams: THandleStream over an open file handle and TFileStream, which opens a file by
// name with the class library's open and share modes and closes it again.
//
// Both buffer internally: a reader that takes one byte at a time costs a copy out of the
// buffer, not a system call. Position and Size are always exact, a write followed by a read
// (or a read followed by a write) sees the bytes in the order the calls were made, and the
// buffer is written out by FlushBuffer, by SetSize and by any read or seek that needs the file
// itself.
//
// A write that Write or WriteBuffer accepted into the buffer reaches the file only at the next
// flush, so an owner that writes calls FlushBuffer before it lets the stream go: that is where
// a full disk or a failed device raises EWriteError. A stream that is destroyed with buffered
// bytes it cannot write ends the process with a message naming the file and the reason rather
// than lose them silently; only while an exception is already unwinding the owner (which then
// knows the writing failed) are they dropped.
#ifndef VEK_PLATFORM_FILESTREAM_H_
#define VEK_PLATFORM_FILESTREAM_H_

#include <cstdint>
#include <memory>
#include <string>

#include "vek/platform/files.h"
#include "vek/platform/stream.h"

namespace vek::platform {

// Handles, the open and share modes, FileOpen and FileClose are those of files.h.

// A buffered stream over a handle that the caller opened and closes. Read returns -1 when the
// system refuses the read (and 0 at the end of the file); Write returns 0 on a handle that was
// not opened for writing. A failed write of buffered bytes raises EWriteError with the
// system's reason (and, for a TFileStream, the file's name).
class THandleStream : public TStream {
 public:
  // `readable`/`writable` say what the handle was opened for; a stream refuses the other
  // direction without asking the system.
  explicit THandleStream(THandle AHandle, bool readable = true, bool writable = true);
  ~THandleStream() override;
  THandleStream(const THandleStream&) = delete;
  THandleStream& operator=(const THandleStream&) = delete;

  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override;
  // Sets the end of the file; a position beyond the new end moves to it. Raises EWriteError
  // when the system refuses.
  void SetSize(int64_t NewSize) override;
  const uint8_t* ReadWindow(int64_t& Count) override;
  void Skip(int64_t Count) override;
  // The system's reason for the last failed read or write of this call, if any, and the
  // file's name (": No space left on device: \"/data/x\"").
  std::string FailureDetail() const override;

  // Writes the buffered bytes to the file; raises EWriteError when that fails (the bytes that
  // could not be written are then given up, and the position stays after them).
  void FlushBuffer();
  // Whether bytes wait in the buffer for the next flush.
  bool HasPendingWrites() const { return FMode == Mode::kWriting && FBufLen > 0; }
  THandle Handle() const { return FHandle; }
  // Whether the last attempt to read from the file failed in the system (rather than meeting
  // the end of the file).
  bool ReadFailed() const { return FReadFailed; }

 protected:
  // Writes out what is buffered, for destructors: a failure ends the process (see above)
  // unless an exception is unwinding.
  void FlushAtDestruction() noexcept;
  THandle FHandle;
  int64_t FSysPos = -1;    // the system's file offset, -1 when unknown
  std::string FErrorName;  // the file's name in error messages, empty for a bare handle
  int32_t FLastError = 0;  // the system's error of the last failed read or write, else 0

 private:
  enum class Mode : uint8_t { kIdle, kReading, kWriting };
  void EnsureBuffer();
  // Leaves the reading or writing mode so that the system's file offset equals Position.
  void Settle();
  // Refills the read buffer at the position; returns the bytes now available.
  int64_t Fill();
  // Puts the system's offset at `pos` (no call when it is there already).
  bool SysSeek(int64_t pos);
  // Raises EWriteError for the reason `why`, naming the file when the stream has a name.
  [[noreturn]] void RaiseWriteError(const std::string& why) const;

  bool FReadable, FWritable;
  bool FReadFailed = false;
  Mode FMode = Mode::kIdle;
  std::unique_ptr<uint8_t[]> FBuffer;
  int64_t FBufStart = 0;  // file offset of FBuffer[0]; the system's offset when idle
  int64_t FBufPos = 0;    // reading: index of the position in the buffer
  int64_t FBufLen = 0;    // reading: valid bytes; writing: pending bytes
};

// A file stream opened by name through FileOpen (files.h), so that it takes names by the same
// host policy as every file routine. Raises EFCreateError (fmCreate) or EFOpenError naming
// the file and giving the system's reason when the file cannot be had.
class TFileStream : public THandleStream {
 public:
  TFileStream(const std::string& AFileName, uint16_t Mode);
  // Takes over a handle that FileOpen gave for `AFileName` with `Mode`.
  TFileStream(THandle AHandle, const std::string& AFileName, uint16_t Mode);
  ~TFileStream() override;
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

}  // namespace vek::platform

#endif  // VEK_PLATFORM_FILESTREAM_H_
