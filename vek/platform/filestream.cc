/*
 * Buffers reads and writes over one file handle, with a single buffer that serves one direction at
 * a time. FMode tells which one, and the logical position is FBufStart plus the read index or the
 * pending byte count. Read and Write call Settle before they change direction, which flushes
 * pending bytes or discards read-ahead. FSysPos remembers the system's own offset so that SysSeek
 * can skip needless calls; it becomes -1 when a failure leaves that offset in doubt.
 */
#include "vek/platform/filestream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace vek::platform {
namespace {

// Big enough that a scan over a large file costs few system calls, small enough to keep
// around for every open file.
constexpr int64_t kBufferSize = 128 * 1024;

}  // namespace

THandleStream::THandleStream(THandle AHandle, bool readable, bool writable)
    : FHandle(AHandle), FReadable(readable), FWritable(writable) {
  // A zero move from the current place asks for the offset without changing it. If the handle
  // cannot tell, the position counts from 0 and FSysPos stays -1, so the first transfer has to
  // seek.
  int64_t at = AHandle == kInvalidHandle ? -1 : FileSeek(FHandle, 0, 1);
  FBufStart = at < 0 ? 0 : at;
  FSysPos = at;
}

// The handle belongs to the caller and stays open. For a TFileStream the derived destructor has
// already flushed, so nothing is pending here.
THandleStream::~THandleStream() { FlushAtDestruction(); }

void THandleStream::FlushAtDestruction() noexcept {
  if (!HasPendingWrites()) return;
  try {
    FlushBuffer();
  } catch (const std::exception& e) {
    // A destructor cannot raise, and bytes whose writes returned normally must not vanish
    // without a word. While an exception unwinds, the owner is failing already and hears of
    // it; otherwise it forgot to flush, and the loss is made impossible to miss.
    if (std::uncaught_exceptions() > 0) return;
    std::fprintf(stderr,
                 "%s (a file stream was destroyed before its buffered bytes were "
                 "flushed)\n",
                 e.what());
    // abort does not have to write out stdio buffers, so the message is flushed first.
    std::fflush(stderr);
    std::abort();
  }
}

void THandleStream::EnsureBuffer() {
  // Allocated on first use, so a stream that is opened and never read or written costs no buffer.
  if (!FBuffer) FBuffer = std::make_unique<uint8_t[]>(kBufferSize);
}

void THandleStream::FlushBuffer() {
  if (FMode != Mode::kWriting) return;
  // The stream is made idle before the write is tried. If the write fails, the bytes no longer
  // count as pending, and neither a later call nor the destructor tries them again.
  int64_t pending = FBufLen;
  FMode = Mode::kIdle;
  FBufLen = 0;
  if (pending == 0) return;
  // A short write counts as a failure, just like a refused seek.
  bool ok = SysSeek(FBufStart) &&
            FileWrite(FHandle, FBuffer.get(), static_cast<int32_t>(pending)) == pending;
  if (!ok) {
    // The pending bytes are lost; the position stays where the caller's writes left it.
    int32_t err = LastOSError();
    // Part of the block may have been written, so the system's offset is unknown. The logical
    // position still moves past the lost bytes: 100 pending at offset 500 leave it at 600.
    FSysPos = -1;
    FBufStart += pending;
    RaiseWriteError(OSErrorText(err));
  }
  FBufStart += pending;
  FSysPos = FBufStart;
}

std::string THandleStream::FailureDetail() const {
  std::string detail;
  if (FLastError != 0) detail = ": " + OSErrorText(FLastError);
  if (!FErrorName.empty()) detail += ": \"" + FErrorName + "\"";
  return detail;
}

void THandleStream::RaiseWriteError(const std::string& why) const {
  std::string message = "Stream write error: " + why;
  if (!FErrorName.empty()) message += ": \"" + FErrorName + "\"";
  throw EWriteError(message);
}

bool THandleStream::SysSeek(int64_t pos) {
  if (FSysPos == pos) return true;
  // A failed seek stores a value other than the requested one, so the next call tries again.
  FSysPos = FileSeek(FHandle, pos, 0);
  return FSysPos == pos;
}

void THandleStream::Settle() {
  if (FMode == Mode::kWriting) {
    FlushBuffer();
  } else if (FMode == Mode::kReading) {
    // Only the logical position is corrected here. After one byte read from the start of a large
    // file FBufStart becomes 1 while FSysPos stays at 131072; SysSeek closes that gap before the
    // next transfer.
    FBufStart += FBufPos;
    FBufPos = FBufLen = 0;
    FMode = Mode::kIdle;
  }
}

// Callers must have used up the buffer first, because the position moves on by the whole of
// FBufLen. A result of 0 means the end of the file and -1 a system failure, which ReadFailed and
// FLastError record.
int64_t THandleStream::Fill() {
  EnsureBuffer();
  FBufStart += FBufLen;
  FBufPos = FBufLen = 0;
  if (!SysSeek(FBufStart)) {
    FReadFailed = true;
    FLastError = LastOSError();
    return -1;
  }
  int64_t n = FileRead(FHandle, FBuffer.get(), static_cast<int32_t>(kBufferSize));
  FReadFailed = n < 0;
  if (n < 0) FLastError = LastOSError();
  if (n > 0) {
    FBufLen = n;
    FSysPos += n;
  } else if (n < 0) {
    FSysPos = -1;
  }
  return n;
}

int32_t THandleStream::Read(void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  if (!FReadable) return -1;
  FLastError = 0;
  if (FMode != Mode::kReading) {
    // Flushes pending writes, so that the read sees them.
    Settle();
    FMode = Mode::kReading;
  }
  auto* out = static_cast<uint8_t*>(Buffer);
  int64_t done = 0;
  bool failed = false;
  while (done < Count) {
    int64_t have = FBufLen - FBufPos;
    if (have > 0) {
      int64_t n = std::min<int64_t>(have, Count - done);
      std::memcpy(out + done, FBuffer.get() + FBufPos, static_cast<size_t>(n));
      FBufPos += n;
      done += n;
      continue;
    }
    // Reached only with an empty buffer. With 1000 bytes buffered and 300000 wanted, 1000 are
    // copied first and the other 299000 are read directly.
    if (Count - done >= kBufferSize) {
      // A large request goes straight into the caller's buffer.
      FBufStart += FBufLen;
      FBufPos = FBufLen = 0;
      int64_t n = SysSeek(FBufStart)
                      ? FileRead(FHandle, out + done, static_cast<int32_t>(Count - done))
                      : -1;
      FReadFailed = n < 0;
      if (n < 0) FLastError = LastOSError();
      if (n <= 0) {
        failed = n < 0;
        if (failed) FSysPos = -1;
        break;
      }
      FBufStart += n;
      FSysPos += n;
      done += n;
      continue;
    }
    int64_t n = Fill();
    if (n <= 0) {
      failed = n < 0;
      break;
    }
  }
  // Bytes delivered before a failure are still returned as a count; -1 is kept for a call that got
  // nothing.
  if (done == 0 && failed) return -1;
  return static_cast<int32_t>(done);
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0 || !FWritable) return 0;
  FLastError = 0;
  if (FMode != Mode::kWriting) {
    Settle();
    FMode = Mode::kWriting;
    FBufLen = 0;
  }
  EnsureBuffer();
  // With 131000 bytes pending, 72 more fit exactly, while 100 more force a flush and then start
  // the buffer anew.
  if (FBufLen + Count > kBufferSize) {
    FlushBuffer();
    // FlushBuffer leaves the stream idle, so the writing mode has to be set again.
    FMode = Mode::kWriting;
    if (Count >= kBufferSize) {
      // A large block goes straight to the file.
      const auto* in = static_cast<const uint8_t*>(Buffer);
      int64_t done = 0;
      if (SysSeek(FBufStart)) done = FileWrite(FHandle, in, Count);
      if (done < Count) FLastError = LastOSError();
      FBufStart += done;
      // A direct write that falls short is reported by its count and does not raise; only the
      // bytes written move the position.
      FSysPos = done == Count ? FBufStart : -1;
      return static_cast<int32_t>(done);
    }
  }
  std::memcpy(FBuffer.get() + FBufLen, Buffer, static_cast<size_t>(Count));
  FBufLen += Count;
  return Count;
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t pos = FBufStart + (FMode == Mode::kReading   ? FBufPos
                             : FMode == Mode::kWriting ? FBufLen
                                                       : 0);
  int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? pos : GetSize();
  int64_t target = std::max<int64_t>(base + Offset, 0);
  // The end of the buffer is included: there the next read simply refills. Pending writes never
  // take this path.
  if (FMode == Mode::kReading && target >= FBufStart && target <= FBufStart + FBufLen) {
    FBufPos = target - FBufStart;  // inside the buffer: no system call
    return target;
  }
  // A move to the same place keeps pending bytes buffered, so asking for the position costs no
  // flush.
  if (target == pos) return pos;
  Settle();
  // No system call is made here; the next transfer seeks.
  FBufStart = target;
  return target;
}

int64_t THandleStream::GetSize() {
  int64_t size = FileSizeOf(FHandle);
  if (size < 0) size = 0;
  // Pending bytes past the end count: a 10-byte file with 5 bytes pending at offset 8 has size 13.
  if (FMode == Mode::kWriting) size = std::max(size, FBufStart + FBufLen);
  return size;
}

void THandleStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  // Pending bytes are written first, so the new size applies to them too.
  Settle();
  int64_t pos = FBufStart;
  FSysPos = -1;
  if (!FWritable) RaiseWriteError("not open for writing");
  if (!FileTruncate(FHandle, NewSize)) RaiseWriteError(OSErrorText(LastOSError()));
  FBufStart = std::min(pos, NewSize);
}

const uint8_t* THandleStream::ReadWindow(int64_t& Count) {
  Count = 0;
  if (!FReadable) return nullptr;
  if (FMode != Mode::kReading) {
    Settle();
    FMode = Mode::kReading;
  }
  // At the end or after a failure the result is a valid pointer with Count 0; nullptr is kept for
  // a stream that may not read. The position does not move until Skip is called.
  if (FBufPos == FBufLen && Fill() <= 0) {
    EnsureBuffer();
    return FBuffer.get();
  }
  Count = FBufLen - FBufPos;
  return FBuffer.get() + FBufPos;
}

void THandleStream::Skip(int64_t Count) {
  if (FMode == Mode::kReading && Count <= FBufLen - FBufPos) {
    FBufPos += Count;
  } else {
    Seek(Count, soCurrent);
  }
}

TFileStream::TFileStream(const std::string& AFileName, uint16_t Mode)
    : THandleStream(kInvalidHandle, (Mode & fmCreate) == fmCreate || (Mode & 3) != fmOpenWrite,
                    (Mode & fmCreate) == fmCreate || (Mode & 3) != fmOpenRead),
      FFileName(AFileName) {
  int err = 0;
  // The base class was given no handle because the file is opened only here. If opening fails, the
  // exception leaves the constructor and this class's destructor does not run.
  FHandle = FileOpen(AFileName, Mode, &err);
  FSysPos = 0;
  FErrorName = AFileName;
  if (FHandle == kInvalidHandle) {
    std::string why = OSErrorText(err);
    if ((Mode & fmCreate) == fmCreate)
      throw EFCreateError("Cannot create file \"" + AFileName + "\". " + why);
    throw EFOpenError("Cannot open file \"" + AFileName + "\". " + why);
  }
}

TFileStream::TFileStream(THandle AHandle, const std::string& AFileName, uint16_t Mode)
    : THandleStream(kInvalidHandle, (Mode & fmCreate) == fmCreate || (Mode & 3) != fmOpenWrite,
                    (Mode & fmCreate) == fmCreate || (Mode & 3) != fmOpenRead),
      FFileName(AFileName) {
  FHandle = AHandle;
  // The handle's offset is not assumed, so the first transfer seeks to position 0.
  FSysPos = -1;
  FErrorName = AFileName;
}

TFileStream::~TFileStream() {
  if (FHandle == kInvalidHandle) return;
  // Flushing must come before the close; the base destructor would be too late.
  FlushAtDestruction();
  FileClose(FHandle);
  FHandle = kInvalidHandle;
}

}  // namespace vek::platform
