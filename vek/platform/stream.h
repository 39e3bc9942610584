// Byte streams: the abstract TStream and the memory, string and file streams.
//
// Read copies up to count bytes from the position and returns how many it copied (0 at the
// end; it never raises there); Write writes up to count bytes and returns how many; a negative
// count does nothing. ReadBuffer and WriteBuffer move exactly count bytes or raise EReadError or
// EWriteError (the bytes that did arrive stay in the buffer).
#ifndef VEK_PLATFORM_STREAM_H_
#define VEK_PLATFORM_STREAM_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/object.h"

namespace vek::platform {

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  // Moves the position; returns the new position.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  // Raise EReadError / EWriteError when fewer than Count bytes move; the message is "Stream
  // read error" or "Stream write error" followed by FailureDetail().
  void ReadBuffer(void* Buffer, int32_t Count);
  void WriteBuffer(const void* Buffer, int32_t Count);
  // What a stream adds to the message of a failed ReadBuffer or WriteBuffer, right after the
  // last Read or Write: empty by default; a file stream gives the system's reason and the
  // file's name.
  virtual std::string FailureDetail() const { return {}; }

  int64_t GetPosition() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
  virtual int64_t GetSize();
  virtual void SetSize(int64_t NewSize);

  // Copies Count bytes from Source's position to this stream's position, advancing both;
  // a Count of 0 copies from Source's start to its end. Returns the number copied.
  int64_t CopyFrom(TStream& Source, int64_t Count);

  // Bulk access for scanners. A stream that holds the bytes after its position in memory
  // returns their address and sets Count to how many of them lie there in one piece: at least
  // 1 unless the position is at (or beyond) the end, where Count is 0. A stream without such a
  // window returns nullptr (the default) and is read with Read. The window stays valid until
  // the next call on the stream other than Skip.
  virtual const uint8_t* ReadWindow(int64_t& Count);
  // Moves the position forward by Count bytes (0 <= Count <= the last window's size) as if
  // they had been read.
  virtual void Skip(int64_t Count);
};

// A stream held in one block of memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  // A smaller size truncates and pulls a position beyond the new end back to it.
  void SetSize(int64_t NewSize) override;
  // Size and position become 0.
  void Clear();
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);
  // Raise EFOpenError / EFCreateError naming the file when it cannot be opened or created.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  const uint8_t* ReadWindow(int64_t& Count) override;
  void Skip(int64_t Count) override { FPosition += Count; }
  // The stream's bytes; valid until the size changes.
  uint8_t* Memory() { return FData.data(); }
  const uint8_t* Memory() const { return FData.data(); }
  // The same bytes as a string view, for code that reads them as text; valid until the size
  // changes.
  std::string_view View() const {
    return {reinterpret_cast<const char*>(FData.data()), FData.size()};
  }

 private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// A stream over a byte string.
class TStringStream : public TStream {
 public:
  explicit TStringStream(std::string AString = {}) : FData(std::move(AString)) {}
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;
  const std::string& DataString() const { return FData; }
  const uint8_t* ReadWindow(int64_t& Count) override;
  void Skip(int64_t Count) override { FPosition += Count; }
  // Reads up to Count bytes from the position as a string.
  std::string ReadString(int32_t Count);
  void WriteString(std::string_view s);

 private:
  std::string FData;
  int64_t FPosition = 0;
};

// Asks the system to back the block [p, p + n), about to be filled, with large pages, so that
// filling a block of many megabytes costs far fewer page faults. Only a hint: small blocks and
// hosts without large pages are left as they are.
void AdviseLargeBlock(void* p, size_t n);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_STREAM_H_
