// TStringArray: the XML block files.
#include <algorithm>
#include <charconv>
#include <cstring>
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
constexpr std::string_view kStrArrayTags[] = {"numcols", "numrows", "cell", "/strarray",
                                              "dummy"};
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
    found = std::string_view(line).substr(from, quote == std::string::npos ? std::string::npos
                                                                           : quote - from);
  }
  return TrimBlanks(found) == id;
}

}  // namespace

template <class Sink>
void TStringArray::EmitXMLBlock(bool WriteHeader, const std::string& DataID, Sink&& sink) const {
  std::string out;
  out.reserve(kChunk + 1024);
  if (WriteHeader) out += "<?xml version=\"1.0\"?>\r\n";
  out += "\r\n<!-- TStringArray / VEK Component Suite -->\r\n";
  out += "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"";
  out += DataID;
  out += "\">\r\n<numcols>";
  AppendInt(out, FNrCols);
  out += "</numcols>\r\n<numrows>";
  AppendInt(out, FNrRows);
  out += "</numrows>\r\n";
  // A cell line is its column's head, the row's number, "\">", the text and the tail; the
  // heads are made once, and each line is put together with plain copies into room that
  // the chunk has in hand.
  std::vector<std::string> heads(static_cast<size_t>(FNrCols) + 1);
  for (int32_t c = 0; c <= FNrCols; ++c) {
    heads[static_cast<size_t>(c)] = "<cell ix=\"";
    AppendInt(heads[static_cast<size_t>(c)], c);
    heads[static_cast<size_t>(c)] += "\" iy=\"";
  }
  constexpr std::string_view kTail = "</cell>\r\n";
  // The longest line: the longest head, 12 characters of row and "\">", 255 of text, the tail.
  const size_t longest = heads.back().size() + 12 + 255 + kTail.size();
  // Rows go out in tiles: the handles of a tile are gathered column by column (neighbouring
  // rows of a column lie side by side), and each cell's text is fetched ahead of its turn.
  constexpr int32_t kTile = 16;
  constexpr int32_t kAhead = 8;
  const size_t width = static_cast<size_t>(FNrCols) + 1;
  std::vector<uint32_t> tile(kTile * width);
  char row_text[16];
  for (int32_t r0 = 1; r0 <= FNrRows; r0 += kTile) {
    const int32_t rows = std::min(kTile, FNrRows - r0 + 1);
    size_t phys[kTile];
    for (int32_t i = 0; i < rows; ++i) phys[i] = static_cast<size_t>(Phys(r0 + i)) - 1;
    for (size_t c = 0; c < width; ++c) {
      const uint32_t* column = FCells[c].data();
      for (int32_t i = 0; i < rows; ++i) tile[static_cast<size_t>(i) * width + c] = column[phys[i]];
    }
    for (int32_t i = 0; i < rows; ++i) {
      auto [row_end, ec] = std::to_chars(row_text, row_text + 13, r0 + i);
      *row_end++ = '"';
      *row_end++ = '>';
      const size_t row_len = static_cast<size_t>(row_end - row_text);
      const uint32_t* handles = &tile[static_cast<size_t>(i) * width];
      for (size_t c = 0; c < width; ++c) {
        if (c + kAhead < width && handles[c + kAhead] != 0)
          __builtin_prefetch(Stored(handles[c + kAhead]).data() - 1);
        const std::string_view text = Stored(handles[c]);
        if (text.empty()) continue;
        if (out.size() + longest > out.capacity()) {
          sink(std::string_view(out));
          out.clear();
        }
        const std::string& head = heads[c];
        const size_t at = out.size();
        out.resize(at + head.size() + row_len + text.size() + kTail.size());
        char* o = out.data() + at;
        std::memcpy(o, head.data(), head.size());
        o += head.size();
        std::memcpy(o, row_text, row_len);
        o += row_len;
        std::memcpy(o, text.data(), text.size());
        o += text.size();
        std::memcpy(o, kTail.data(), kTail.size());
      }
    }
  }
  out += "</strarray>\r\n";
  sink(std::string_view(out));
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

void TStringArray::CheckXMLSize(int64_t cols, int64_t rows) const {
  const int64_t cells = (cols + 1) * rows;
  const int64_t now = (int64_t{FNrCols} + 1) * FNrRows;
  if (cells > FMaxXMLCells && cells > now) {
    throw EVEKDStructError("Class TStringArray: XML block too large: " + std::to_string(cols) +
                           " columns and " + std::to_string(rows) + " rows exceed " +
                           std::to_string(FMaxXMLCells) + " cells");
  }
}

bool TStringArray::ReadXMLBlock(XMLSource& Src, const std::string& DataID) {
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
  if (!found) return false;

  UnSort();
  bool complete = false;
  std::string attributes, content;
  while (!complete && !Src.AtEnd()) {
    const int32_t tag = ScanXMLElement(Src, kStrArrayTags, attributes, content);
    switch (tag) {
      case kTagNumCols:
      case kTagNumRows: {
        int32_t pos = 1;
        const int32_t v = ReadInteger(content, pos);
        if (v <= 0) break;
        if (tag == kTagNumCols) {
          CheckXMLSize(v, FNrRows);
          SetNrCols(v);
        } else {
          CheckXMLSize(FNrCols, v);
          SetNrRows(v);
        }
        break;
      }
      case kTagCell: {
        const int32_t col = AttributeInt(attributes, "ix=\"");
        const int32_t row = AttributeInt(attributes, "iy=\"");
        SetString(col, row,
                  std::string_view(content).substr(0, vek::platform::kShortStringMax));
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
