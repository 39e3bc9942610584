// TStringArray: the XML block files.
#include <charconv>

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
  const int32_t at = NthOccurrence(name, attributes, 1, false, 1);
  if (at == 0) return 0;
  int32_t pos = at + static_cast<int32_t>(name.size());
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
  out.reserve(kChunk + 512);
  if (WriteHeader) out += "<?xml version=\"1.0\"?>\r\n";
  out += "\r\n<!-- TStringArray / VEK Component Suite -->\r\n";
  out += "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"";
  out += DataID;
  out += "\">\r\n<numcols>";
  AppendInt(out, FNrCols);
  out += "</numcols>\r\n<numrows>";
  AppendInt(out, FNrRows);
  out += "</numrows>\r\n";
  for (int32_t r = 1; r <= FNrRows; ++r) {
    const size_t p = static_cast<size_t>(Phys(r)) - 1;
    for (int32_t c = 0; c <= FNrCols; ++c) {
      const std::string_view text = Stored(FCells[static_cast<size_t>(c)][p]);
      if (text.empty()) continue;
      out += "<cell ix=\"";
      AppendInt(out, c);
      out += "\" iy=\"";
      AppendInt(out, r);
      out += "\">";
      out += text;
      out += "</cell>\r\n";
      if (out.size() >= kChunk) {
        sink(std::string_view(out));
        out.clear();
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
