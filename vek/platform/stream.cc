/*
 * Gives the base stream its default behaviour in terms of Read, Write and Seek, and implements two
 * streams in memory, which pass their data and FPosition to the same helpers and so treat the
 * edges alike. Their position is never negative but may lie past the end: a read there gives 0
 * bytes, and a write fills the gap with zeros. Loading and saving go through ReadBuffer and
 * WriteBuffer, which throw on a short transfer.
 */
#include "vek/platform/stream.h"

#include <algorithm>
#include <cstring>

#include "vek/platform/filestream.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vek::platform {

void AdviseLargeBlock(void* p, size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kPage = 4096;
  constexpr size_t kWorthIt = size_t{8} << 20;
  if (n < kWorthIt) return;
  // Only whole pages inside the block are advised.
  auto first = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~uintptr_t{kPage - 1};
  auto last = (reinterpret_cast<uintptr_t>(p) + n) & ~uintptr_t{kPage - 1};
  // madvise needs a page-aligned start, hence the rounding up: a block at 0x1001 is advised from
  // 0x2000. The result is ignored because the advice affects speed, not contents.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)p;
  (void)n;
#endif
}

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
  if (Count > 0 && Read(Buffer, Count) != Count)
    throw EReadError("Stream read error" + FailureDetail());
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
  if (Count > 0 && Write(Buffer, Count) != Count)
    throw EWriteError("Stream write error" + FailureDetail());
}

int64_t TStream::GetSize() {
  // Measured by seeking to the end, so the old position is saved first and restored before
  // returning.
  int64_t pos = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) {}

const uint8_t* TStream::ReadWindow(int64_t& Count) {
  // Null tells the caller there is no window at all, unlike the empty but non-null window of a
  // memory stream at its end.
  Count = 0;
  return nullptr;
}

void TStream::Skip(int64_t Count) { Seek(Count, soCurrent); }

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  // Zero means the whole source from its start; another count is copied from where the source
  // stands.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.GetSize();
  }
  int64_t copied = 0;
  // Parts are at most 64 KiB: 150,000 bytes go as 65,536, 65,536 and 18,928. If the source runs
  // short, ReadBuffer throws and the parts already written stay.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(Count, 1 << 16)));
  while (copied < Count) {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(Count - copied, buf.size()));
    Source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    copied += n;
  }
  return copied;
}

namespace {
// The position a Seek asks for, kept at or above 0.
int64_t SeekTarget(int64_t pos, int64_t size, int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos : size;
  // Only the lower side is clamped: from 10, an offset of -25 gives 0, while a target past the end
  // is kept.
  int64_t target = base + offset;
  return target < 0 ? 0 : target;
}

// Copies out of `data` at `pos`; returns the count copied.
int32_t ReadAt(const uint8_t* data, int64_t size, int64_t& pos, void* buffer, int32_t count) {
  if (count <= 0 || pos >= size) return 0;
  int32_t n = static_cast<int32_t>(std::min<int64_t>(count, size - pos));
  std::memcpy(buffer, data + pos, static_cast<size_t>(n));
  pos += n;
  return n;
}

// Writes into a byte container at `pos` (past its end, the gap reads as zeros), growing it
// geometrically; returns the count written.
template <class Bytes>
int32_t WriteAt(Bytes& data, int64_t& pos, const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  size_t end = static_cast<size_t>(pos) + static_cast<size_t>(count);
  if (end > data.size()) {
    // At least doubling keeps many small writes cheap. With 4 bytes held, 3 written at position 10
    // make end 13, and resize zeroes bytes 4 to 9. The source must not lie inside data, which may
    // move here.
    if (end > data.capacity()) data.reserve(std::max(end, data.capacity() * 2));
    data.resize(end);
  }
  std::memcpy(data.data() + pos, buffer, static_cast<size_t>(count));
  pos = static_cast<int64_t>(end);
  return count;
}

// Sets the size of a byte container; a position beyond the new end moves back to it.
template <class Bytes>
void ResizeTo(Bytes& data, int64_t& pos, int64_t new_size) {
  if (new_size < 0) new_size = 0;
  data.resize(static_cast<size_t>(new_size));
  if (pos > new_size) pos = new_size;
}

// The window of a stream held in memory: never null, empty at or beyond the end.
const uint8_t* WindowAt(const uint8_t* data, int64_t size, int64_t pos, int64_t& count) {
  static const uint8_t kNothing = 0;
  if (pos >= size) {
    count = 0;
    return &kNothing;
  }
  count = size - pos;
  return data + pos;
}
}  // namespace

const uint8_t* TMemoryStream::ReadWindow(int64_t& Count) {
  // FPosition does not move; the window points into FData and holds only until the data is
  // resized.
  return WindowAt(FData.data(), GetSize(), FPosition, Count);
}

const uint8_t* TStringStream::ReadWindow(int64_t& Count) {
  return WindowAt(reinterpret_cast<const uint8_t*>(FData.data()), GetSize(), FPosition, Count);
}

int32_t TMemoryStream::Read(void* Buffer, int32_t Count) {
  return ReadAt(FData.data(), GetSize(), FPosition, Buffer, Count);
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
  return WriteAt(FData, FPosition, Buffer, Count);
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  FPosition = SeekTarget(FPosition, GetSize(), Offset, Origin);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) { ResizeTo(FData, FPosition, NewSize); }

void TMemoryStream::Clear() {
  FData.clear();
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  int64_t n = Stream.GetSize();
  // FData gets its full size first because ReadBuffer writes straight into it; a read that throws
  // leaves that size behind.
  SetSize(n);
  for (int64_t done = 0; done < n;) {
    // ReadBuffer counts in int32_t, so larger data goes in parts of at most 1 GiB.
    int32_t part = static_cast<int32_t>(std::min<int64_t>(n - done, 1 << 30));
    Stream.ReadBuffer(FData.data() + done, part);
    done += part;
  }
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Stream) {
  // Saves from the first byte whatever FPosition is, and leaves it unchanged.
  int64_t n = GetSize();
  for (int64_t done = 0; done < n;) {
    int32_t part = static_cast<int32_t>(std::min<int64_t>(n - done, 1 << 30));
    Stream.WriteBuffer(FData.data() + done, part);
    done += part;
  }
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream in(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(in);
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
  TFileStream out(FileName, fmCreate);
  SaveToStream(out);
  out.FlushBuffer();
}

int32_t TStringStream::Read(void* Buffer, int32_t Count) {
  return ReadAt(reinterpret_cast<const uint8_t*>(FData.data()), GetSize(), FPosition, Buffer,
                Count);
}

int32_t TStringStream::Write(const void* Buffer, int32_t Count) {
  return WriteAt(FData, FPosition, Buffer, Count);
}

int64_t TStringStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  FPosition = SeekTarget(FPosition, GetSize(), Offset, Origin);
  return FPosition;
}

void TStringStream::SetSize(int64_t NewSize) { ResizeTo(FData, FPosition, NewSize); }

std::string TStringStream::ReadString(int32_t Count) {
  std::string s(static_cast<size_t>(std::max(Count, 0)), '\0');
  // Cut to what Read gave: asking for 10 with 4 left returns 4 characters, and a negative Count
  // returns an empty string.
  s.resize(static_cast<size_t>(Read(s.data(), Count)));
  return s;
}

void TStringStream::WriteString(std::string_view s) {
  Write(s.data(), static_cast<int32_t>(s.size()));
}

}  // namespace vek::platform
