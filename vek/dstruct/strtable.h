// TStringArray: a two-dimensional table of short strings, addressed by column 0 … NrCols and
// row 1 … NrRows.
//
// Storage. Cell texts live in a private string heap of 32,768-byte pages; a cell holds only a
// 32-bit handle: 0 for "no string", otherwise the page (1-based) in the high 16 bits and the
// 1-based offset of the stored string (a length byte, then the characters) in the low 16 bits.
// A new text goes to the first page with room (first fit; the last byte of a page is never
// used); a text no longer than the one a cell holds overwrites it in place. Abandoned slots
// stay as holes until GarbageCollection. Rows are allocated AllocRowsBy at a time.
//
// Order. Every row access goes through the sort index, which maps the logical row seen by the
// interface to the physical row holding it. Sort only permutes the index; UnSort drops the
// order, CommitSorting moves the handles so that the storage follows it.
//
// Out-of-range columns and rows are not errors: reads give "", 0 or true, writes do nothing.
#ifndef VEK_DSTRUCT_STRTABLE_H_
#define VEK_DSTRUCT_STRTABLE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vek/dstruct/errors.h"
#include "vek/platform/object.h"
#include "vek/vekbase/types.h"

namespace vek::platform {
class TextFile;
}

namespace Dstruct {

class XMLSource;

using vek::platform::TNotifyEvent;
using vek::platform::TObject;
using Vekbase::TOnPercentDoneEvent;

class TStringArray : public TObject {
 public:
  static constexpr int32_t kPageSize = 32768;
  // Bytes allocated behind each page, never used for texts, so that a reader may copy a
  // short text in a fixed width of 32 bytes from any offset of its page.
  static constexpr int32_t kPageSlack = 32;
  // The page number of a handle has 16 bits.
  static constexpr int32_t kMaxPages = 65535;
  // The XML reader refuses a block whose numcols/numrows would make the table allocate more
  // storage (StorageCells) than this and than it holds already: 16,777,216 cells, 64 MiB of
  // cell handles. A file cannot make the reader allocate beyond that.
  static constexpr int64_t kMaxXMLTableCells = int64_t{1} << 24;
  // What a column costs beside its cells, counted in cells, for the limit above.
  static constexpr int64_t kColumnUpkeepCells = 16;

  // The storage of a table of columns 0 … LastCol and Rows rows whose rows are allocated
  // AllocRowsBy at a time, in cells: each column holds the row capacity (Rows rounded up to a
  // multiple of AllocRowsBy) and kColumnUpkeepCells more (INT64_MAX when that is beyond it).
  static int64_t StorageCells(int64_t LastCol, int64_t Rows, int32_t AllocRowsBy);
  // Why the XML reader refuses a block of these dimensions when it has to allocate them
  // ("numcols 4499 and numrows 4500 (rows allocated 1024 at a time) take 23112000 cells of
  // storage, more than the limit of 16777216"), or an empty text when `Limit` allows them.
  // Writers that must be read back check their tables with it.
  static std::string XMLSizeRefusal(int64_t LastCol, int64_t Rows, int32_t AllocRowsBy,
                                    int64_t Limit = kMaxXMLTableCells);

  // A table of columns 0 … LastCol and Rows rows, all cells empty. Raises EVEKDStructError
  // "Class TStringArray: array dimensions zero or negative" when LastCol < 0 or Rows < 1, and
  // "Class TStringArray: failed to initialize (out of memory)" when the storage cannot be had.
  TStringArray(int32_t LastCol, int32_t Rows, int32_t AllocRowsBy);
  ~TStringArray() override;
  TStringArray(const TStringArray&) = delete;
  TStringArray& operator=(const TStringArray&) = delete;

  int32_t NrCols() const { return FNrCols; }
  int32_t NrRows() const { return FNrRows; }
  int32_t AllocRowsBy() const { return FAllocRowsBy; }
  int32_t GetNrCols() const { return FNrCols; }
  int32_t GetNrRows() const { return FNrRows; }
  int32_t GetAllocRowsBy() const { return FAllocRowsBy; }

  // Resize(LastCol, NrRows) / Resize(NrCols, Rows); the result is dropped.
  void SetNrCols(int32_t LastCol);
  void SetNrRows(int32_t Rows);
  // Stored as given; used at the next reallocation (a value below 1 counts as 1 there).
  void SetAllocRowsBy(int32_t Granularity) { FAllocRowsBy = Granularity; }

  // The text of a cell; "" out of range or for a cell without a string.
  std::string GetString(int32_t Col, int32_t Row) const;
  // The same text as a view into the heap, valid until the table next changes.
  std::string_view CellView(int32_t Col, int32_t Row) const;
  // Stores `s` (cut to 255 bytes) and calls Changed; nothing out of range. Raises
  // EVEKDStructError when the heap would need more than kMaxPages pages.
  void SetString(int32_t Col, int32_t Row, std::string_view s);
  // The cell read as a number: blanks trimmed, commas taken as decimal points, "" is 0.0.
  // Raises EVEKDStructError "Class TStringArray: invalid numeric string: [col,row]: text".
  double GetAsNumber(int32_t Col, int32_t Row) const;

  // Changes the dimensions. True at once (no Changed) for the same dimensions; false (nothing
  // changes, no Changed) for LastCol < 1 or Rows < 1. Otherwise new rows and columns are empty
  // with attribute 0, the sort index becomes the identity, Changed is called, and the result
  // is false only when storage could not be had (then the table keeps its old dimensions).
  bool Resize(int32_t LastCol, int32_t Rows);
  // SetNrRows(NrRows + 1); returns the new NrRows.
  int32_t AddRow();
  // Inserts an empty row before logical row `Row` (1 … NrRows); other rows keep their order.
  void InsertRow(int32_t Row);
  // Removes logical row `Row`; a table of one row keeps it, emptied.
  void RemoveRow(int32_t Row);

  uint8_t GetRowAttrib(int32_t Row) const;
  void SetRowAttrib(int32_t Row, uint8_t Attrib);
  // Columns 1 … NrCols have an attribute; column 0 has none (reads 0, writes do nothing).
  uint8_t GetColAttrib(int32_t Col) const;
  void SetColAttrib(int32_t Col, uint8_t Attrib);

  // Empties every cell, attribute and the sort order, shrinks the heap to one page; the
  // dimensions stay; no Changed.
  void Clear();
  // Sets every cell to `s` (column by column, each through SetString); "" does Clear.
  void Fill(std::string_view s);
  // True when every cell of the column (rows 1 … NrRows) is empty or only spaces.
  bool ColumnEmpty(int32_t Col) const;
  // True when every cell of the row in columns 1 … NrCols is empty or only spaces.
  bool RowEmpty(int32_t Row) const;
  // Squeezes the holes out of every page; strings stay on their page; no Changed.
  void GarbageCollection();
  // Calls OnChange(this) when assigned.
  void Changed();

  // Sorting and search.

  // Comb sort of the logical rows by column `Col`, comparing lower-cased texts by byte value;
  // reports the percentage of comparisons after each pass through OnPercentDone; then Changed.
  // Nothing happens for a table of one row.
  void Sort(int32_t Col, bool Ascending);
  // The sort index becomes the identity; then Changed.
  void UnSort();
  // Makes the pending order the storage order; the table reads as before; no Changed.
  void CommitSorting();
  // The physical row that holds logical row `Row`; −1 out of range.
  int32_t GetSortOrder(int32_t Row) const;
  // Sets one sort index entry when both rows lie in 1 … NrRows. Keeping the index a
  // permutation is the caller's duty. No Changed.
  void SetSortOrder(int32_t Row, int32_t PhysRow);

  // Searches the cells of columns Col1 … Col2 (−1 in either: all), rows Row1 … Row2 (−1 in
  // both: all), column by column, for `Key`: the whole cell when `Exact`, else anywhere inside
  // it (an empty key then never matches). Bounds are clamped and put in order. On a match sets
  // ColFound and RowFound and returns true; otherwise leaves them and returns false.
  bool FindCellIntern(std::string_view Key, bool CaseSensitive, int32_t Col1, int32_t Col2,
                      int32_t Row1, int32_t Row2, int32_t& ColFound, int32_t& RowFound,
                      bool Exact) const;
  bool FindCell(std::string_view Key, bool CaseSensitive, int32_t Col1, int32_t Col2, int32_t Row1,
                int32_t Row2, int32_t& ColFound, int32_t& RowFound) const;
  bool FindCellExact(std::string_view Key, bool CaseSensitive, int32_t Col1, int32_t Col2,
                     int32_t Row1, int32_t Row2, int32_t& ColFound, int32_t& RowFound) const;
  // Binary search for a cell equal to `Key` in column `Col` (clamped), rows Row1 … Row2, which
  // must be in the order searched for (with CaseSensitive false, the order Sort makes). RowFound
  // is the row found, or else the last row examined.
  bool FindCellInSortedColumn(std::string_view Key, bool CaseSensitive, int32_t Col, int32_t Row1,
                              int32_t Row2, bool Ascending, int32_t& RowFound) const;

  // XML files.

  // Appends one block (an optional header line, an empty line, a comment, the start line with
  // `DataID` as given, numcols, numrows, one line per non-empty cell in logical row order,
  // "</strarray>") to a text file open for writing, each line ended by CR LF.
  void WriteToOpenXMLFile(vek::platform::TextFile& F, bool WriteHeader,
                          const std::string& DataID) const;
  // Creates (or replaces) the file, writes one block with the header, closes it.
  void SaveAsXMLFile(const std::string& FileName, const std::string& DataID) const;
  // Scans a text file open for reading for the block with identifier `DataID` (without regard
  // to case; "" takes the first block) and loads it; true when the block's closing line was
  // read. The table is not cleared first. Raises EVEKDStructError "Class TStringArray: XML
  // block too large: …" (XMLSizeRefusal) when the block's dimensions would allocate beyond
  // kMaxXMLTableCells, and "Class TStringArray: failed to resize to numcols … and numrows …
  // (out of memory)" when the storage for them cannot be had; what was read before stays.
  bool ReadFromOpenXMLFile(vek::platform::TextFile& F, const std::string& DataID);
  // Opens the file, reads as above, closes the file in every case.
  bool LoadFromXMLFile(const std::string& FileName, const std::string& DataID);
  // The block as WriteToOpenXMLFile writes it, as bytes.
  std::string XMLBlock(bool WriteHeader, const std::string& DataID) const;
  // ReadFromOpenXMLFile on any byte source; the source is left behind the last byte read.
  bool ReadXMLBlock(XMLSource& Src, const std::string& DataID);
  // The same, also telling whether a block with that id was found at all: false with
  // BlockFound set is a block cut off before its closing line, false without it no such
  // block (the table then is unchanged). Saves a caller an OnChange handler, which would
  // take the reader off its fast path, only to tell the two apart.
  bool ReadXMLBlock(XMLSource& Src, const std::string& DataID, bool& BlockFound);

  // Inspection of the storage layout.
  uint32_t CellHandle(int32_t Col, int32_t Row) const;
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }
  // The fill mark of page `Page` (1-based): 1 + bytes in use; 0 out of range.
  int32_t PageFill(int32_t Page) const;
  // Number of physical rows allocated.
  int32_t RowCapacity() const { return FCapacity; }

  TNotifyEvent OnChange;
  TOnPercentDoneEvent OnPercentDone;

 protected:
  // The most pages the heap may have, and the XML reader's cell limit; tests lower them to
  // reach the limits quickly.
  int32_t FMaxPages = kMaxPages;
  int64_t FMaxXMLCells = kMaxXMLTableCells;
  // Whether the XML reader takes the writer's cell lines in place (ReadCellRun); tests turn it
  // off to have the element scanner read everything, as the reference.
  bool FXMLCellRuns = true;

 private:
  template <class Sink>
  void EmitXMLBlock(bool WriteHeader, const std::string& DataID, Sink&& sink) const;
  // Gives the table columns 0 … `cols` and `rows` rows for the XML reader: raises when that
  // would allocate beyond FMaxXMLCells (and beyond what the table holds), or fails.
  void ResizeForXML(int64_t cols, int64_t rows);
  // Applies the cell elements that stand at the source in the writer's own form, straight
  // from its window, up to the first element that is anything else or lies across the
  // window's end; the element scanner goes on from there.
  void ReadCellRun(XMLSource& Src);

  int32_t Phys(int32_t Row) const { return FSortIndex[static_cast<size_t>(Row) - 1]; }
  bool InRange(int32_t Col, int32_t Row) const {
    return Col >= 0 && Col <= FNrCols && Row >= 1 && Row <= FNrRows;
  }
  uint32_t& Handle(int32_t Col, int32_t PhysRow) {
    return FCells[static_cast<size_t>(Col)][static_cast<size_t>(PhysRow) - 1];
  }
  uint32_t Handle(int32_t Col, int32_t PhysRow) const {
    return FCells[static_cast<size_t>(Col)][static_cast<size_t>(PhysRow) - 1];
  }
  // The address of the length byte that a non-zero handle names, and the stored string.
  const uint8_t* Slot(uint32_t handle) const {
    return FPages[(handle >> 16) - 1].get() + (handle & 0xFFFF) - 1;
  }
  std::string_view Stored(uint32_t handle) const {
    if (handle == 0) return {};
    const uint8_t* p = Slot(handle);
    return std::string_view(reinterpret_cast<const char*>(p + 1), *p);
  }
  // Stores `s` into the cell of a physical row (the slot rules of SetString), no Changed.
  void StorePhysical(int32_t Col, int32_t PhysRow, std::string_view s);
  uint32_t AllocateSlot(std::string_view s);
  int32_t CapacityFor(int32_t Rows) const;
  // The common part of the dimension changes; keeps the sort index when `keep_index`.
  bool ResizeImpl(int32_t LastCol, int32_t Rows, bool keep_index);
  void ClearPhysicalRow(int32_t PhysRow);
  void MovePhysicalRow(int32_t From, int32_t To);
  void ResetFirstFit();

  int32_t FNrCols;
  int32_t FNrRows;
  int32_t FAllocRowsBy;
  int32_t FCapacity = 0;
  std::vector<int32_t> FPageFill;
  std::vector<std::vector<uint32_t>> FCells;  // [column][physical row − 1]
  std::vector<std::unique_ptr<uint8_t[]>> FPages;
  std::vector<int32_t> FSortIndex;   // [logical row − 1] → physical row
  std::vector<uint8_t> FRowAttribs;  // [physical row − 1]
  std::vector<uint8_t> FColAttribs;  // [column − 1]
  // For each text length, the index of the first page that may still take a text of that
  // length. Free room on a page only shrinks between compactions, so the first-fit scan can
  // start there and the result is that of a scan from page 1.
  int32_t FFirstFit[256] = {};
  // Bumped by every change of a cell or of the dimensions, so that Sort notices a handler that
  // changes the table under it.
  uint64_t FStamp = 0;
};

}  // namespace Dstruct

#endif  // VEK_DSTRUCT_STRTABLE_H_
