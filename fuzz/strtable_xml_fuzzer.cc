// Reads any bytes as a string-table XML file, once through an open text file, once from
// memory and once from memory with the element scanner reading every element (the reader
// otherwise takes the writer's cell lines in place): all must give the same result and the
// same table, and none may crash, hang or allocate beyond the reader's cell limit (lowered
// here so that inputs stay quick).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "vek/dstruct/strtable.h"
#include "vek/dstruct/xmlscan.h"
#include "vek/platform/textfile.h"

namespace {

class FuzzTable : public Dstruct::TStringArray {
 public:
  explicit FuzzTable(bool cell_runs = true) : TStringArray(2, 3, 4) {
    FMaxXMLCells = 1 << 16;
    FXMLCellRuns = cell_runs;
  }
};

// Outcome of one read: 0 incomplete, 1 complete, 2 refused as too large.
int Read(FuzzTable& t, Dstruct::XMLSource* src, vek::platform::TextFile* f, const std::string& id) {
  try {
    return (src ? t.ReadXMLBlock(*src, id) : t.ReadFromOpenXMLFile(*f, id)) ? 1 : 0;
  } catch (const Dstruct::EVEKDStructError&) {
    return 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/strtable_xml_fuzz_" + std::to_string(getpid()) + ".xml";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks the identifier asked for: none, or the one the writer would use.
  const std::string id = size > 0 && (data[0] & 1) ? "t1" : "";
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  } else {
    return 0;
  }
  FuzzTable from_file, from_memory;
  vek::platform::TextFile f;
  vek::platform::AssignFile(f, path);
  vek::platform::Reset(f);
  const int r1 = Read(from_file, nullptr, &f, id);
  vek::platform::CloseFile(f);
  Dstruct::XMLMemorySource src(bytes);
  const int r2 = Read(from_memory, &src, nullptr, id);
  FuzzTable scanned(false);
  Dstruct::XMLMemorySource src_scanned(bytes);
  const int r3 = Read(scanned, &src_scanned, nullptr, id);
  if (r1 != r2 || r3 != r2 || src_scanned.Consumed() != src.Consumed()) __builtin_trap();
  for (const FuzzTable* other : {&from_file, &scanned}) {
    if (other->NrCols() != from_memory.NrCols() || other->NrRows() != from_memory.NrRows())
      __builtin_trap();
    for (int32_t r = 1; r <= from_memory.NrRows(); ++r) {
      for (int32_t c = 0; c <= from_memory.NrCols(); ++c) {
        if (other->CellView(c, r) != from_memory.CellView(c, r)) __builtin_trap();
      }
    }
  }
  // What was read writes out and reads back to the same table.
  if (r1 == 1) {
    const std::string again = from_file.XMLBlock(true, "t1");
    FuzzTable copy;
    Dstruct::XMLMemorySource src2(again);
    if (!copy.ReadXMLBlock(src2, "t1") || copy.XMLBlock(true, "t1") != again) __builtin_trap();
  }
  return 0;
}
