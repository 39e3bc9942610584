// File streams: THandleStream over an open file handle and TFileStream, which opens a file by
// name with the class library's open and share modes and closes it again.
//
// Both buffer internally: a reader that takes one byte at a time costs a copy out of the
// buffer, not a system call. Position and Size are always exact, a write followed by a read
// (or a read followed by a write) sees the bytes in the order the calls were made, and the
// buffer is written out before the handle is closed, by FlushBuffer, by SetSize and by any
// read or seek that needs the file itself.
#ifndef VEK_PLATFORM_FILESTREAM_H_
#define VEK_PLATFORM_FILESTREAM_H_

#include <cstdint>
#include <memory>
#include <string>

#include "vek/platform/stream.h"

namespace vek::platform {

// A file handle: a file descriptor on POSIX hosts, a HANDLE on Windows.
using THandle = intptr_t;
inline constexpr THandle kInvalidHandle = -1;

// Open modes (low nibble) and share modes (next nibble). fmCreate creates the file, or
// empties it when it exists, and opens it for reading and writing; it may be combined with a
// share mode.
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
// Share modes. On Windows they are the share flags of the open; on POSIX hosts an advisory
// lock stands in for them: fmShareExclusive takes an exclusive lock and every other mode a
// shared one, so an exclusive open fails while the file is open through another file stream
// and the other way round (deny-read and deny-write act as deny-none there).
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

// A buffered stream over a handle that the caller opened and closes. Read returns -1 when the
// system refuses the read (and 0 at the end of the file); Write returns 0 on a handle that was
// not opened for writing. A failed write of buffered bytes raises EWriteError with the
// system's message.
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

  // Writes the buffered bytes to the file (raises EWriteError when that fails).
  void FlushBuffer();
  THandle Handle() const { return FHandle; }
  // Whether the last attempt to read from the file failed in the system (rather than meeting
  // the end of the file).
  bool ReadFailed() const { return FReadFailed; }

 protected:
  // Writes out what is buffered, ignoring failures; for destructors.
  void FlushQuietly() noexcept;
  THandle FHandle;
  int64_t FSysPos = -1;  // the system's file offset, -1 when unknown

 private:
  enum class Mode : uint8_t { kIdle, kReading, kWriting };
  void EnsureBuffer();
  // Leaves the reading or writing mode so that the system's file offset equals Position.
  void Settle();
  // Refills the read buffer at the position; returns the bytes now available.
  int64_t Fill();
  // Puts the system's offset at `pos` (no call when it is there already).
  bool SysSeek(int64_t pos);

  bool FReadable, FWritable;
  bool FReadFailed = false;
  Mode FMode = Mode::kIdle;
  std::unique_ptr<uint8_t[]> FBuffer;
  int64_t FBufStart = 0;  // file offset of FBuffer[0]; the system's offset when idle
  int64_t FBufPos = 0;    // reading: index of the position in the buffer
  int64_t FBufLen = 0;    // reading: valid bytes; writing: pending bytes
};

// A file stream opened by name. Raises EFCreateError (fmCreate) or EFOpenError naming the file
// and giving the system's reason when the file cannot be had.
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

// Opens (or with fmCreate creates) a file with the modes above; kInvalidHandle on failure,
// with the system's error code (errno or GetLastError) in *Error when given.
THandle FileOpen(const std::string& FileName, uint16_t Mode, int* Error = nullptr);
void FileClose(THandle Handle);

// The system's text for its last error (errno or GetLastError), for messages.
std::string LastSystemErrorText();
// The system's text for an error code of FileOpen.
std::string SystemErrorText(int Code);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_FILESTREAM_H_
