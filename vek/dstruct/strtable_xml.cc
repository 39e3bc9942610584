// TStringArray: the XML block files.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "vek/dstruct/strtable.h"
#include "vek/dstruct/xmlscan.h"
#include "vek/dstruct/xmltext.h"
#include "vek/platform/strutil.h"
#include "vek/platform/textfile.h"
#include "vek/platform/types.h"

namespace Dstruct {

namespace {

// The reader's element names, lower case; the last entry is the placeholder for any other.
constexpr std::string_view kStrArrayTags[] = {"numcols", "numrows", "cell", "/strarray", "dummy"};
enum : int32_t { kTagNumCols, kTagNumRows, kTagCell, kTagEnd };

// Output is handed to the sink in pieces of about this size.
constexpr size_t kChunk = 1 << 20;

void AppendInt(std::string& out, int32_t v) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

// The integer behind the first occurrence of `name` in `attributes`; 0 when it is missing.
int32_t AttributeInt(std::string_view attributes, std::string_view name) {
  // A short text: a plain scan for the first byte beats a library search.
  size_t at = std::string_view::npos;
  for (size_t i = 0; i + name.size() <= attributes.size(); ++i) {
    size_t k = 0;
    while (k < name.size() && attributes[i + k] == name[k]) ++k;
    if (k == name.size()) {
      at = i;
      break;
    }
  }
  if (at == std::string_view::npos) return 0;
  int32_t pos = static_cast<int32_t>(at + 1 + name.size());  // 1-based, behind the name
  return ReadInteger(attributes, pos);
}

void LowerInPlace(std::string& s) {
  for (char& c : s) c = vek::platform::LowerAscii(c);
}

// Whether a lower-cased line starts the block asked for (`id` lower case; empty takes any).
bool IsBlockStart(const std::string& line, const std::string& id) {
  if (line.find("<strarray") == std::string::npos || line.find("vekcsuite") == std::string::npos)
    return false;
  if (id.empty()) return true;
  std::string_view found;
  const size_t at = line.find("id=\"");
  if (at != std::string::npos) {
    const size_t from = at + 4;
    const size_t quote = line.find('"', from);
    found = std::string_view(line).substr(
        from, quote == std::string::npos ? std::string::npos : quote - from);
  }
  return TrimBlanks(found) == id;
}

// A column or row number of the writer's form: 1 to 9 decimal digits (so that no value
// wraps) at p; moves p behind them. -1 when there is no such number.
inline int32_t PlainNumber(const char*& p, const char* end) {
  if (end - p >= 8) {
    // Eight bytes at once: the digits before the first other byte, at most eight of them.
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    uint64_t w;
    std::memcpy(&w, p, 8);
    // A byte outside '0' … '9' gets its high bit (the lowest flagged byte is the first such;
    // borrows and carries come only from such bytes and reach only the bytes above).
    const uint64_t other = ((w - kOnes * '0') | (w + kOnes * (127 - '9')) | w) & kHigh;
    const int n = other == 0 ? 8 : std::countr_zero(other) / 8;
    if (n == 0) return -1;
    if (n < 8 || end - p == 8 || static_cast<unsigned>(p[8] - '0') > 9) {
      // The n digits moved to the top bytes, zeros below them, then summed in pairs, fours
      // and eights of decimal places.
      uint64_t v = (w & (kOnes * 0x0F)) << (8 * (8 - n));
      v = ((v * 2561) >> 8) & 0x00FF00FF00FF00FFull;
      v = ((v * 6553601) >> 16) & 0x0000FFFF0000FFFFull;
      v = (v * 42949672960001ull) >> 32;
      p += n;
      return static_cast<int32_t>(v);
    }
  }
  const char* q = p;
  uint32_t v = 0;
  while (q < end && q - p < 10 && static_cast<unsigned>(*q - '0') <= 9) {
    v = v * 10 + static_cast<uint32_t>(*q - '0');
    ++q;
  }
  if (q == p || q - p > 9) return -1;
  p = q;
  return static_cast<int32_t>(v);
}

// The first '<' or '>' in [p, end), or null; eight bytes at a time ('<' and '>' differ only in
// bit 1, so c | 2 is '>' for exactly these two).
inline const char* FindAngle(const char* p, const char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  while (end - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    w = (w | kOnes * 2) ^ (kOnes * '>');
    // The lowest flagged byte is the first match (flags above it may be false).
    if (const uint64_t hit = (w - kOnes) & ~w & kHigh) return p + std::countr_zero(hit) / 8;
    p += 8;
  }
  for (; p < end; ++p)
    if ((*p | 2) == '>') return p;
  return nullptr;
}

// The first '<' in [p, end), or null: in the writer's form it is two bytes away.
inline const char* FindOpen(const char* p, const char* end) {
  if (end - p >= 3 && p[2] == '<' && p[0] == '\r' && p[1] == '\n') return p + 2;
  for (const char* near = std::min(end, p + 4); p < near; ++p)
    if (*p == '<') return p;
  if (p == end) return nullptr;
  return static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
}

}  // namespace

void TStringArray::ReadCellRun(XMLSource& Src) {
  // An element taken here is one that the scanner reads the same way: "<cell ix=\"C\"
  // iy=\"R\">" with plain numbers, a text without '<' and '>', "</cell>". The scanner would
  // skip the bytes before its '<', find the name "cell" and the attributes ix and iy at the
  // writer's places, and end the content at the "</".
  static constexpr std::string_view kHead = "<cell ix=\"", kMid = "\" iy=\"", kTail = "</cell>";
  for (;;) {
    const std::string_view w = Src.Window();
    if (w.empty()) return;
    const char* const begin = w.data();
    const char* const end = begin + w.size();
    const char* p = begin;
    size_t done = 0;  // bytes taken, handed to the source also when a store raises
    struct Taken {
      XMLSource& src;
      const size_t& n;
      ~Taken() { src.Consume(n); }
    } taken{Src, done};
    for (;;) {
      const char* q = FindOpen(p, end);
      if (q == nullptr) {
        done = w.size();  // no element starts here: skipped, as the scanner skips
        break;
      }
      if (static_cast<size_t>(end - q) < kHead.size() ||
          std::memcmp(q, kHead.data(), kHead.size()) != 0)
        return;
      q += kHead.size();
      const int32_t col = PlainNumber(q, end);
      if (col < 0 || static_cast<size_t>(end - q) < kMid.size() ||
          std::memcmp(q, kMid.data(), kMid.size()) != 0)
        return;
      q += kMid.size();
      const int32_t row = PlainNumber(q, end);
      if (row < 0 || end - q < 2 || q[0] != '"' || q[1] != '>') return;
      const char* const text = q + 2;
      const char* const stop = FindAngle(text, end);
      if (stop == nullptr || static_cast<size_t>(end - stop) < kTail.size() ||
          std::memcmp(stop, kTail.data(), kTail.size()) != 0)
        return;
      p = stop + kTail.size();
      done = static_cast<size_t>(p - begin);
      const std::string_view cell(
          text, std::min<size_t>(static_cast<size_t>(stop - text), vek::platform::kShortStringMax));
      if (OnChange) {
        // A handler sees the source standing behind the element, as after the scanner, and
        // may read it: the window is taken anew afterwards.
        Src.Consume(done);
        done = 0;
        SetString(col, row, cell);
        break;
      }
      // SetString without a handler to call.
      if (InRange(col, row)) StorePhysical(col, Phys(row), cell);
    }
  }
}

template <class Sink>
void TStringArray::EmitXMLBlock(bool WriteHeader, const std::string& DataID, Sink&& sink) const {
  std::string start;
  if (WriteHeader) start += "<?xml version=\"1.0\"?>\r\n";
  start += "\r\n<!-- TStringArray / VEK Component Suite -->\r\n";
  start += "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"";
  start += DataID;
  start += "\">\r\n<numcols>";
  AppendInt(start, FNrCols);
  start += "</numcols>\r\n<numrows>";
  AppendInt(start, FNrRows);
  start += "</numrows>\r\n";
  // A cell line is its column's head, the row's number, "\">", the text and the tail. The
  // pieces are copied in fixed widths of 16 or 32 bytes, into a buffer with room behind
  // every line for what such a copy writes past the piece; the next piece overwrites it.
  struct Head {
    char text[32];
    size_t len;
  };
  std::vector<Head> heads(static_cast<size_t>(FNrCols) + 1);
  for (int32_t c = 0; c <= FNrCols; ++c) {
    std::string h = "<cell ix=\"";
    AppendInt(h, c);
    h += "\" iy=\"";
    Head& head = heads[static_cast<size_t>(c)];
    std::memset(head.text, 0, sizeof head.text);
    std::memcpy(head.text, h.data(), h.size());  // at most 26 bytes
    head.len = h.size();
  }
  static constexpr char kTail[16] = "</cell>\r\n";
  constexpr size_t kTailLen = 9;
  // The longest line: the longest head, 12 characters of row and "\">", 255 of text, the
  // tail; and the 48 bytes that a fixed-width copy may write beyond it.
  constexpr size_t kRoom = 26 + 12 + 255 + kTailLen + 48;
  const std::unique_ptr<char[]> buffer(new char[kChunk + kRoom]);
  char* const first = buffer.get();
  char* o = first;
  if (start.size() > kChunk) {
    sink(std::string_view(start));  // an identifier of a megabyte or more
  } else {
    std::memcpy(o, start.data(), start.size());
    o += start.size();
  }
  // Rows go out in tiles of a few rows. The texts of a tile are first copied, column by
  // column, into a stage (the rows of a column lie side by side in the heap, as a table is
  // mostly filled, and so on few memory pages), then the lines are put together row by row
  // from there.
  const size_t width = static_cast<size_t>(FNrCols) + 1;
  const int32_t tile_rows = static_cast<int32_t>(std::clamp<size_t>(16384 / width, 1, 16));
  constexpr uint32_t kNone = UINT32_MAX;                               // an empty cell in `refs`
  std::vector<uint32_t> refs(static_cast<size_t>(tile_rows) * width);  // stage offsets, row-major
  std::vector<uint8_t> stage(1 << 16);
  char row_text[16];
  for (int32_t r0 = 1; r0 <= FNrRows; r0 += tile_rows) {
    const int32_t rows = std::min(tile_rows, FNrRows - r0 + 1);
    size_t phys[16];
    for (int32_t i = 0; i < rows; ++i) phys[i] = static_cast<size_t>(Phys(r0 + i)) - 1;
    size_t fill = 0;
    // Each column's handles of the tile, and then its texts, are fetched ahead of their turn:
    // both lie in memory of their own for every column.
    constexpr size_t kHandlesAhead = 16, kTextsAhead = 8;
    const size_t last = static_cast<size_t>(rows) - 1;
    // A staged cell: the text's length, the text and the tail of its line, with room behind
    // for a 48-byte copy.
    constexpr size_t kStagedMost = 1 + 255 + kTailLen + 48;
    for (size_t c = 0; c < width; ++c) {
      if (c + kHandlesAhead < width) {
        const uint32_t* ahead = FCells[c + kHandlesAhead].data();
        __builtin_prefetch(ahead + phys[0]);
        __builtin_prefetch(ahead + phys[last]);
      }
      if (c + kTextsAhead < width) {
        const uint32_t* ahead = FCells[c + kTextsAhead].data();
        for (size_t i : {size_t{0}, last / 2, last})
          if (const uint32_t h = ahead[phys[i]]; h != 0) __builtin_prefetch(Slot(h));
      }
      if (fill + static_cast<size_t>(rows) * kStagedMost > stage.size())
        stage.resize(std::max(stage.size() * 2, fill + static_cast<size_t>(rows) * kStagedMost));
      uint8_t* const to = stage.data();
      const uint32_t* column = FCells[c].data();
      for (int32_t i = 0; i < rows; ++i) {
        const uint32_t h = column[phys[i]];
        uint32_t& ref = refs[static_cast<size_t>(i) * width + c];
        const uint8_t* slot = h != 0 ? Slot(h) : nullptr;
        if (slot == nullptr || *slot == 0) {
          ref = kNone;
          continue;
        }
        const size_t len = *slot;
        if (len < 32) {
          std::memcpy(to + fill, slot, 32);  // the page's slack covers the last offsets
        } else {
          std::memcpy(to + fill, slot, len + 1);
        }
        std::memcpy(to + fill + 1 + len, kTail, 16);
        ref = static_cast<uint32_t>(fill);
        fill += 1 + len + kTailLen;
      }
    }
    const uint8_t* const staged = stage.data();
    for (int32_t i = 0; i < rows; ++i) {
      std::memset(row_text, 0, sizeof row_text);
      auto [row_end, ec] = std::to_chars(row_text, row_text + 13, r0 + i);
      *row_end++ = '"';
      *row_end++ = '>';
      const size_t row_len = static_cast<size_t>(row_end - row_text);
      const uint32_t* row_refs = &refs[static_cast<size_t>(i) * width];
      for (size_t c = 0; c < width; ++c) {
        if (row_refs[c] == kNone) continue;
        const uint8_t* str = staged + row_refs[c];
        const size_t n = *str + kTailLen;  // the text and the tail
        if (static_cast<size_t>(o - first) > kChunk) {
          sink(std::string_view(first, static_cast<size_t>(o - first)));
          o = first;
        }
        const Head& head = heads[c];
        std::memcpy(o, head.text, 32);
        o += head.len;
        std::memcpy(o, row_text, 16);
        o += row_len;
        if (n <= 48) {
          std::memcpy(o, str + 1, 48);  // the stage has room behind every cell
        } else {
          std::memcpy(o, str + 1, n);
        }
        o += n;
      }
    }
  }
  constexpr std::string_view kEnd = "</strarray>\r\n";
  if (static_cast<size_t>(o - first) > kChunk) {
    sink(std::string_view(first, static_cast<size_t>(o - first)));
    o = first;
  }
  std::memcpy(o, kEnd.data(), kEnd.size());
  o += kEnd.size();
  sink(std::string_view(first, static_cast<size_t>(o - first)));
}

std::string TStringArray::XMLBlock(bool WriteHeader, const std::string& DataID) const {
  std::string block;
  EmitXMLBlock(WriteHeader, DataID, [&](std::string_view piece) { block += piece; });
  return block;
}

void TStringArray::WriteToOpenXMLFile(vek::platform::TextFile& F, bool WriteHeader,
                                      const std::string& DataID) const {
  EmitXMLBlock(WriteHeader, DataID,
               [&](std::string_view piece) { vek::platform::Write(F, piece); });
}

void TStringArray::SaveAsXMLFile(const std::string& FileName, const std::string& DataID) const {
  vek::platform::TextFile f;
  vek::platform::AssignFile(f, FileName);
  vek::platform::Rewrite(f);
  WriteToOpenXMLFile(f, true, DataID);
  vek::platform::CloseFile(f);
}

int64_t TStringArray::StorageCells(int64_t LastCol, int64_t Rows, int32_t AllocRowsBy) {
  const int64_t g = AllocRowsBy < 1 ? 1 : AllocRowsBy;
  const int64_t capacity = (std::clamp<int64_t>(Rows, 1, INT64_MAX / 4) - 1) / g * g + g;
  const int64_t columns = std::clamp<int64_t>(LastCol, 0, INT64_MAX / 4) + 1;
  const int64_t per_column = capacity + kColumnUpkeepCells;
  return columns > INT64_MAX / per_column ? INT64_MAX : columns * per_column;
}

std::string TStringArray::XMLSizeRefusal(int64_t LastCol, int64_t Rows, int32_t AllocRowsBy,
                                         int64_t Limit) {
  const int64_t cells = StorageCells(LastCol, Rows, AllocRowsBy);
  if (cells <= Limit) return {};
  const std::string what = "numcols " + std::to_string(LastCol) + " and numrows " +
                           std::to_string(Rows) + " (rows allocated " +
                           std::to_string(AllocRowsBy) + " at a time) take ";
  return what + std::to_string(cells) + " cells of storage, more than the limit of " +
         std::to_string(Limit);
}

void TStringArray::ResizeForXML(int64_t cols, int64_t rows) {
  // Resize allocates only for another column count or more rows than the capacity holds.
  if (cols != FNrCols || rows > FCapacity) {
    const int64_t now = StorageCells(FNrCols, FCapacity, FAllocRowsBy);
    const int64_t cells = StorageCells(cols, rows, FAllocRowsBy);
    if (cells > FMaxXMLCells && cells > now) {
      throw EVEKDStructError("Class TStringArray: XML block too large: " +
                             XMLSizeRefusal(cols, rows, FAllocRowsBy, FMaxXMLCells));
    }
  }
  const auto c = static_cast<int32_t>(cols), r = static_cast<int32_t>(rows);
  // A table of column 0 alone keeps its dimensions, as Resize refuses a last column of 0.
  if (!Resize(c, r) && c >= 1 && r >= 1) {
    throw EVEKDStructError("Class TStringArray: failed to resize to numcols " + std::to_string(c) +
                           " and numrows " + std::to_string(r) + " (out of memory)");
  }
}

bool TStringArray::ReadXMLBlock(XMLSource& Src, const std::string& DataID) {
  bool found = false;
  return ReadXMLBlock(Src, DataID, found);
}

bool TStringArray::ReadXMLBlock(XMLSource& Src, const std::string& DataID, bool& BlockFound) {
  std::string id = DataID;
  LowerInPlace(id);
  std::string line;
  bool found = false;
  while (Src.ReadLine(line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LowerInPlace(line);
    if (IsBlockStart(line, id)) {
      found = true;
      break;
    }
  }
  BlockFound = found;
  if (!found) return false;

  UnSort();
  bool complete = false;
  std::string attributes, content;
  while (!complete) {
    if (FXMLCellRuns) ReadCellRun(Src);
    if (Src.AtEnd()) break;
    const int32_t tag = ScanXMLElement(Src, kStrArrayTags, attributes, content);
    switch (tag) {
      case kTagNumCols:
      case kTagNumRows: {
        int32_t pos = 1;
        const int32_t v = ReadInteger(content, pos);
        if (v <= 0) break;
        if (tag == kTagNumCols) {
          ResizeForXML(v, FNrRows);
        } else {
          ResizeForXML(FNrCols, v);
        }
        break;
      }
      case kTagCell: {
        const int32_t col = AttributeInt(attributes, "ix=\"");
        const int32_t row = AttributeInt(attributes, "iy=\"");
        SetString(col, row, std::string_view(content).substr(0, vek::platform::kShortStringMax));
        break;
      }
      case kTagEnd:
        complete = true;
        break;
      default:
        break;
    }
  }
  Changed();
  return complete;
}

bool TStringArray::ReadFromOpenXMLFile(vek::platform::TextFile& F, const std::string& DataID) {
  if (F.GetMode() != vek::platform::TextFile::Mode::kInput) {
    // Let the run-time report the file that is not open for reading, as a read would.
    char c;
    vek::platform::Read(F, c);
    return false;
  }
  XMLTextFileSource src(F);
  return ReadXMLBlock(src, DataID);
}

bool TStringArray::LoadFromXMLFile(const std::string& FileName, const std::string& DataID) {
  vek::platform::TextFile f;
  vek::platform::AssignFile(f, FileName);
  vek::platform::Reset(f);
  bool result = false;
  try {
    result = ReadFromOpenXMLFile(f, DataID);
  } catch (...) {
    vek::platform::CloseFile(f);
    throw;
  }
  vek::platform::CloseFile(f);
  return result;
}

}  // namespace Dstruct
