#include "vek/streams/primitives.h"

#include <algorithm>
#include <cstring>

#include "vek/streams/internal/bytesource.h"

namespace Streams {
namespace {

using internal::ByteSource;
using internal::FoldedMatcher;

constexpr int32_t kWriteBlock = 4096;
constexpr int32_t kReadChunk = 64 * 1024;

// Whether control byte `c`, read after `prev`, ends a line in `mode`.
bool EndsLine(int32_t mode, uint8_t c, uint8_t prev) {
  switch (mode) {
    case 0:
      return c == '\n';
    case 1:
      return c == '\r';
    case 2:
      return c == '\n' || c == '\r';
    case 3:
      return c == '\r' && prev == '\n';
    case 4:
      return c == '\n' && prev == '\r';
    default:
      return false;
  }
}

void Append(std::string& s, const uint8_t* first, const uint8_t* last) {
  s.append(reinterpret_cast<const char*>(first), static_cast<size_t>(last - first));
}

// Calls fn(first, last) for every piece of the stream from its position to its end: the
// windows of a stream that has them, large Reads of one that has not (reading to the end in
// pieces leaves the stream where reading it byte by byte would).
template <typename Fn>
void ForEachPieceToEnd(TStream& s, Fn fn) {
  {
    ByteSource src(s);
    for (;;) {
      const uint8_t* p;
      int64_t n = src.Window(&p);
      if (!src.Windowed()) break;
      if (n == 0) return;
      fn(p, p + n);
      src.Advance(n);
    }
  }
  std::vector<uint8_t> buf(kReadChunk);
  for (;;) {
    int32_t n = s.Read(buf.data(), kReadChunk);
    if (n <= 0) return;
    fn(buf.data(), buf.data() + n);
  }
}

}  // namespace

void WriteStringStream(TStream& OutStream, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  for (; left >= static_cast<size_t>(kWriteBlock); left -= kWriteBlock, p += kWriteBlock)
    OutStream.WriteBuffer(p, kWriteBlock);
  OutStream.WriteBuffer(p, static_cast<int32_t>(left));
}

void WriteLnStream(TStream& OutStream, std::string_view text) {
  WriteStringStream(OutStream, text);
  OutStream.WriteBuffer("\r\n", 2);
}

void WriteExtendedToStream(TStream& OutStream, Extended value) {
  uint8_t bytes[10];
  vek::platform::ExtendedToBytes(value, bytes);
  OutStream.WriteBuffer(bytes, sizeof bytes);
}

void WriteLongintToStream(TStream& OutStream, int32_t value) {
  auto u = static_cast<uint32_t>(value);
  uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                      static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  OutStream.WriteBuffer(bytes, sizeof bytes);
}

std::string ReadLnStream(TStream& InStream, bool& EndOfStream, int32_t LineEndMode) {
  EndOfStream = false;
  std::string line;
  uint8_t last = 0;  // the byte read before the one in hand
  int64_t n = 0;
  // The window is used directly, without a ByteSource: a line is short, so the per-call cost
  // counts.
  for (const uint8_t* p = InStream.ReadWindow(n); p != nullptr; p = InStream.ReadWindow(n)) {
    if (n == 0) {
      EndOfStream = true;
      return line;
    }
    const uint8_t* start = p;
    const uint8_t* end = p + n;
    while (p < end) {
      // The printable run goes to the line in one piece; the control byte after it may end
      // the line.
      const uint8_t* q = internal::FindControl(p, end);
      Append(line, p, q);
      if (q > p) last = q[-1];
      if (q == end) break;
      uint8_t c = *q;
      p = q + 1;
      if (EndsLine(LineEndMode, c, last)) {
        InStream.Skip(p - start);
        return line;
      }
      last = c;
    }
    InStream.Skip(n);
  }
  uint8_t b;
  while (InStream.Read(&b, 1) > 0) {
    if (b >= 32) {
      line += static_cast<char>(b);
    } else if (EndsLine(LineEndMode, b, last)) {
      return line;
    }
    last = b;
  }
  EndOfStream = true;
  return line;
}

Extended ReadExtendedFromStream(TStream& InStream, bool& ReadError) {
  uint8_t bytes[10] = {};
  try {
    InStream.ReadBuffer(bytes, sizeof bytes);
    ReadError = false;
  } catch (...) {
    ReadError = true;
  }
  return vek::platform::ExtendedFromBytes(bytes);
}

int32_t ReadLongintFromStream(TStream& InStream, bool& ReadError) {
  uint8_t b[4] = {};
  try {
    InStream.ReadBuffer(b, sizeof b);
    ReadError = false;
  } catch (...) {
    ReadError = true;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}

bool FindInStream(TStream& InStream, uint8_t Target) {
  ByteSource src(InStream);
  for (;;) {
    const uint8_t* p;
    int64_t n = src.Window(&p);
    if (!src.Windowed()) break;
    if (n == 0) return false;
    if (const void* hit = std::memchr(p, Target, static_cast<size_t>(n))) {
      src.Advance(static_cast<const uint8_t*>(hit) - p + 1);
      return true;
    }
    src.Advance(n);
  }
  uint8_t b;
  while (src.Next(b))
    if (b == Target) return true;
  return false;
}

namespace {

// Reads bytes into `out` until `stop(b)` is true for a byte b (taken, and also appended) or
// the stream ends; returns whether `stop` ended the reading.
template <typename Stop>
bool ReadUntil(TStream& s, std::string& out, Stop stop) {
  ByteSource src(s);
  for (;;) {
    const uint8_t* p;
    int64_t n = src.Window(&p);
    if (!src.Windowed()) break;
    if (n == 0) return false;
    for (int64_t i = 0; i < n; ++i) {
      if (stop(p[i])) {
        Append(out, p, p + i + 1);
        src.Advance(i + 1);
        return true;
      }
    }
    Append(out, p, p + n);
    src.Advance(n);
  }
  uint8_t b;
  while (src.Next(b)) {
    out += static_cast<char>(b);
    if (stop(b)) return true;
  }
  return false;
}

}  // namespace

std::string ReadStreamUntil(TStream& InStream, std::string_view StopText, int32_t& Status) {
  Status = -1;
  std::string out;
  FoldedMatcher m(StopText);
  if (ReadUntil(InStream, out, [&m](uint8_t b) { return m.Feed(b); })) Status = 0;
  return out;
}

std::string ReadStreamUntilTagList(TStream& InStream, const std::vector<std::string>& TagList,
                                   int32_t& TagIndex) {
  TagIndex = -1;
  std::vector<FoldedMatcher> matchers;
  matchers.reserve(TagList.size());
  for (const std::string& t : TagList) matchers.emplace_back(t);
  std::string out;
  int32_t hit = -1;
  ReadUntil(InStream, out, [&](uint8_t b) {
    // In list order, so that of the entries completed by the same byte the first wins.
    for (size_t i = 0; i < matchers.size(); ++i) {
      if (matchers[i].Feed(b)) {
        hit = static_cast<int32_t>(i);
        return true;
      }
    }
    return false;
  });
  TagIndex = hit;
  return out;
}

std::string StreamAsString(TStream& InStream) {
  InStream.SetPosition(0);
  std::string out;
  int64_t probe = 0;
  if (InStream.ReadWindow(probe) != nullptr) {
    int64_t size = InStream.GetSize();
    if (size > 0 && static_cast<uint64_t>(size) < out.max_size()) {
      out.reserve(static_cast<size_t>(size));
      vek::platform::AdviseLargeBlock(out.data(), static_cast<size_t>(size));
    }
  }
  ForEachPieceToEnd(
      InStream, [&out](const uint8_t* first, const uint8_t* last) { Append(out, first, last); });
  return out;
}

int32_t CountLinesInStream(TStream& InStream) {
  uint32_t count = 0;
  ForEachPieceToEnd(InStream, [&count](const uint8_t* first, const uint8_t* last) {
    count += static_cast<uint32_t>(internal::CountLF(first, last));
  });
  return static_cast<int32_t>(count);
}

}  // namespace Streams
