// TStringArray: storage, cells, attributes, rows, compaction.
#include "vek/dstruct/strtable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "vek/dstruct/xmltext.h"
#include "vek/platform/numconv.h"
#include "vek/platform/types.h"
#include "vek/stringl/basic.h"

namespace Dstruct {

namespace {

// Keeps the cells of a string table as handles into a paged heap and reaches rows through a sort
// index. Calls that take a logical row turn it into a physical row first; the private helpers work
// on physical rows. A write runs from SetString through StorePhysical to AllocateSlot when the old
// slot is too short. Dimension changes meet in ResizeImpl, and row insertion and removal shift
// texts and then renumber the index. Whatever lowers a page's fill mark must also reset the
// first-fit hints.
constexpr char kMsgDims[] = "Class TStringArray: array dimensions zero or negative";
constexpr char kMsgNoMem[] = "Class TStringArray: failed to initialize (out of memory)";
constexpr char kMsgHeapFull[] =
    "Class TStringArray: string storage full (no room for a text in 65,535 pages)";

bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// The trailing parentheses zero the whole block, slack included, so reads past the last text find
// initialised bytes.
std::unique_ptr<uint8_t[]> NewPage() {
  return std::unique_ptr<uint8_t[]>(
      new uint8_t[TStringArray::kPageSize + TStringArray::kPageSlack]());
}

}  // namespace

TStringArray::TStringArray(int32_t LastCol, int32_t Rows, int32_t AllocRowsBy)
    : FNrCols(LastCol), FNrRows(Rows), FAllocRowsBy(AllocRowsBy) {
  if (LastCol < 0 || Rows < 1) throw EVEKDStructError(kMsgDims);
  try {
    FCapacity = CapacityFor(Rows);
    if (FCapacity <= 0) throw std::bad_alloc();
    const size_t cap = static_cast<size_t>(FCapacity);
    // Column 0 has cells but no attribute, so LastCol 3 gives four cell columns and three column
    // attributes.
    FCells.assign(static_cast<size_t>(LastCol) + 1, std::vector<uint32_t>(cap, 0));
    FSortIndex.resize(cap);
    for (size_t i = 0; i < cap; ++i) FSortIndex[i] = static_cast<int32_t>(i + 1);
    FRowAttribs.assign(cap, 0);
    FColAttribs.assign(static_cast<size_t>(LastCol), 0);
    // A fill mark is the 1-based offset of the next free byte, so an empty page has mark 1.
    FPageFill.assign(1, 1);
    FPages.push_back(NewPage());
  } catch (const std::bad_alloc&) {
    throw EVEKDStructError(kMsgNoMem);
  } catch (const std::length_error&) {
    throw EVEKDStructError(kMsgNoMem);
  }
}

TStringArray::~TStringArray() = default;

// Rounds up to a multiple of the granularity: by 1024, 1024 rows give 1024 and 1025 give 2048. The
// sum is done in 64 bits, and −1 reports a result beyond int32_t, which callers treat as out of
// memory.
int32_t TStringArray::CapacityFor(int32_t Rows) const {
  const int64_t g = FAllocRowsBy < 1 ? 1 : FAllocRowsBy;
  const int64_t cap = ((int64_t{Rows} - 1) / g + 1) * g;
  return cap > INT32_MAX ? -1 : static_cast<int32_t>(cap);
}

std::string TStringArray::GetString(int32_t Col, int32_t Row) const {
  return std::string(CellView(Col, Row));
}

std::string_view TStringArray::CellView(int32_t Col, int32_t Row) const {
  if (!InRange(Col, Row)) return {};
  return Stored(Handle(Col, Phys(Row)));
}

uint32_t TStringArray::CellHandle(int32_t Col, int32_t Row) const {
  return InRange(Col, Row) ? Handle(Col, Phys(Row)) : 0;
}

int32_t TStringArray::PageFill(int32_t Page) const {
  if (Page < 1 || Page > PageCount()) return 0;
  return FPageFill[static_cast<size_t>(Page) - 1];
}

void TStringArray::ResetFirstFit() { std::fill(std::begin(FFirstFit), std::end(FFirstFit), 0); }

// Expects at most 255 bytes, because the length indexes FFirstFit and is stored in one byte;
// StorePhysical cuts the text before calling. An empty text still takes a slot of one byte.
uint32_t TStringArray::AllocateSlot(std::string_view s) {
  const int32_t len = static_cast<int32_t>(s.size());
  const int32_t pages = PageCount();
  int32_t j = FFirstFit[len];
  while (j < pages && FPageFill[static_cast<size_t>(j)] + len >= kPageSize) ++j;
  // When no page has room, j equals the page count, which is the index the page appended below
  // will get, so the hint is right in that case too.
  FFirstFit[len] = j;
  if (j == pages) {
    if (pages >= FMaxPages) throw EVEKDStructError(kMsgHeapFull);
    FPages.push_back(NewPage());
    FPageFill.push_back(1);
  }
  // With mark 32760 a text of 7 bytes fits and moves the mark to 32768; one of 8 bytes has to go
  // to a later page.
  const int32_t fill = FPageFill[static_cast<size_t>(j)];
  uint8_t* at = FPages[static_cast<size_t>(j)].get() + fill - 1;
  at[0] = static_cast<uint8_t>(len);
  if (len > 0) std::memcpy(at + 1, s.data(), s.size());
  FPageFill[static_cast<size_t>(j)] = fill + len + 1;
  // The first text on the first page gets 0x00010001. Page numbers start at 1, so a real handle
  // cannot be 0, the value for no string.
  return (static_cast<uint32_t>(j + 1) << 16) | static_cast<uint32_t>(fill);
}

void TStringArray::StorePhysical(int32_t Col, int32_t PhysRow, std::string_view s) {
  s = s.substr(0, vek::platform::kShortStringMax);
  uint32_t& h = Handle(Col, PhysRow);
  ++FStamp;
  if (h != 0) {
    uint8_t* at = FPages[(h >> 16) - 1].get() + (h & 0xFFFF) - 1;
    // The length byte is the only record of a slot's size. A slot cut from 10 bytes to 3 therefore
    // accepts at most 3 afterwards, and a longer text gets a new slot.
    if (at[0] >= s.size()) {
      at[0] = static_cast<uint8_t>(s.size());
      // memmove: the text may be a view of this very slot.
      if (!s.empty()) std::memmove(at + 1, s.data(), s.size());
      return;
    }
  }
  // A view into the heap stays valid here, since adding a page moves the page pointers and not
  // their bytes. If allocation throws, the cell keeps its old handle.
  h = AllocateSlot(s);
}

void TStringArray::SetString(int32_t Col, int32_t Row, std::string_view s) {
  if (!InRange(Col, Row)) return;
  StorePhysical(Col, Phys(Row), s);
  Changed();
}

// Out-of-range and blank cells give 0.0. The error message quotes the cell as stored, before
// trimming and comma replacement.
double TStringArray::GetAsNumber(int32_t Col, int32_t Row) const {
  const std::string cell = GetString(Col, Row);
  const std::string text = Stringl::ReplaceCharInString(TrimBlanks(cell), ',', '.');
  if (text.empty()) return 0.0;
  double value = 0.0;
  // The conversion also refuses a value beyond the range of a double.
  if (!vek::platform::TryStrToFloat(text, value)) {
    throw EVEKDStructError("Class TStringArray: invalid numeric string: [" + std::to_string(Col) +
                           "," + std::to_string(Row) + "]: " + cell);
  }
  return value;
}

void TStringArray::Changed() {
  if (OnChange) OnChange(this);
}

void TStringArray::SetNrCols(int32_t LastCol) { Resize(LastCol, FNrRows); }
void TStringArray::SetNrRows(int32_t Rows) { Resize(FNrCols, Rows); }

bool TStringArray::Resize(int32_t LastCol, int32_t Rows) {
  // Tested before the range check, so a table with column 0 alone may be given its own dimensions
  // again, although LastCol 0 is otherwise refused.
  if (LastCol == FNrCols && Rows == FNrRows) return true;
  if (LastCol < 1 || Rows < 1) return false;
  return ResizeImpl(LastCol, Rows, false);
}

bool TStringArray::ResizeImpl(int32_t LastCol, int32_t Rows, bool keep_index) {
  bool ok = true;
  const int32_t old_rows = FNrRows;
  // Fewer rows, or more within the capacity, need no new storage as long as the column count stays
  // the same.
  if (LastCol != FNrCols || Rows > FCapacity) {
    try {
      const int32_t cap32 = CapacityFor(Rows);
      if (cap32 <= 0) throw std::bad_alloc();
      const size_t cap = static_cast<size_t>(cap32);
      // Build the new arrays aside, so that a failure leaves the table as it was.
      std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(LastCol) + 1);
      for (size_t c = 0; c < cells.size(); ++c) {
        if (c < FCells.size()) {
          cells[c].reserve(cap);
          cells[c].assign(FCells[c].begin(), FCells[c].begin() + static_cast<ptrdiff_t>(std::min(
                                                                     cap, FCells[c].size())));
        }
        cells[c].resize(cap, 0);
      }
      std::vector<int32_t> index(cap);
      std::copy_n(FSortIndex.begin(), std::min(cap, FSortIndex.size()), index.begin());
      for (size_t i = FSortIndex.size(); i < cap; ++i) index[i] = static_cast<int32_t>(i + 1);
      std::vector<uint8_t> row_attribs(cap, 0);
      std::copy_n(FRowAttribs.begin(), std::min(cap, FRowAttribs.size()), row_attribs.begin());
      std::vector<uint8_t> col_attribs(static_cast<size_t>(LastCol), 0);
      std::copy_n(FColAttribs.begin(), std::min(col_attribs.size(), FColAttribs.size()),
                  col_attribs.begin());
      // Everything that can throw is done by now; the swaps only exchange buffers, so the four
      // arrays change together or not at all.
      FCells.swap(cells);
      FSortIndex.swap(index);
      FRowAttribs.swap(row_attribs);
      FColAttribs.swap(col_attribs);
      FCapacity = cap32;
      FNrCols = LastCol;
    } catch (const std::bad_alloc&) {
      ok = false;
    } catch (const std::length_error&) {
      ok = false;
    }
  }
  if (ok) {
    ++FStamp;
    // Shrinking leaves old handles and attributes behind the last row. Going from 10 rows to 6 and
    // then to 8 must clear rows 7 and 8, or their former texts would reappear.
    for (int32_t p = old_rows + 1; p <= Rows; ++p) ClearPhysicalRow(p);
    if (!keep_index) {
      for (int32_t i = 1; i <= Rows; ++i) FSortIndex[static_cast<size_t>(i) - 1] = i;
    }
    FNrRows = Rows;
  }
  // Runs after a failed allocation as well, so a handler cannot take the call as proof of new
  // dimensions.
  Changed();
  return ok;
}

void TStringArray::ClearPhysicalRow(int32_t PhysRow) {
  for (auto& column : FCells) column[static_cast<size_t>(PhysRow) - 1] = 0;
  FRowAttribs[static_cast<size_t>(PhysRow) - 1] = 0;
}

// Goes through Resize, so a pending sort order is dropped, and the old count comes back if the
// table did not grow.
int32_t TStringArray::AddRow() {
  SetNrRows(FNrRows + 1);
  return FNrRows;
}

// Copies texts rather than handles, so the two rows do not end up sharing slots, which a later
// in-place write would change for both. Changed runs per cell, so a handler sees the rows while
// they are still being shifted.
void TStringArray::MovePhysicalRow(int32_t From, int32_t To) {
  for (int32_t c = 0; c <= FNrCols; ++c) {
    // The text is copied out first: storing may overwrite the source slot only when the two
    // cells share it, but a copy keeps that case sound as well.
    const std::string text(Stored(Handle(c, From)));
    StorePhysical(c, To, text);
    Changed();
  }
  FRowAttribs[static_cast<size_t>(To) - 1] = FRowAttribs[static_cast<size_t>(From) - 1];
}

// The new row takes the physical place of the row it precedes. Inserting before logical row 2 with
// index {2,3,1} gives p = 3: physical row 3 moves to 4, the shifted index is renumbered to
// {2,4,4,1}, and entry 2 is set to 3, leaving {2,3,4,1}.
void TStringArray::InsertRow(int32_t Row) {
  if (Row < 1 || Row > FNrRows) return;
  const int32_t n = FNrRows;
  const int32_t p = Phys(Row);
  if (!ResizeImpl(FNrCols, n + 1, true)) return;
  // Runs from the last row down, so that a row is copied on before its place is overwritten.
  for (int32_t q = n; q >= p; --q) MovePhysicalRow(q, q + 1);
  for (int32_t c = 0; c <= FNrCols; ++c) {
    StorePhysical(c, p, {});
    Changed();
  }
  FRowAttribs[static_cast<size_t>(p) - 1] = 0;
  auto first = FSortIndex.begin();
  // Also overwrites entry n + 1, which ResizeImpl left unset because it was told to keep the
  // index.
  std::copy_backward(first + (Row - 1), first + n, first + (n + 1));
  for (int32_t i = 0; i <= n; ++i) {
    if (FSortIndex[static_cast<size_t>(i)] >= p) ++FSortIndex[static_cast<size_t>(i)];
  }
  FSortIndex[static_cast<size_t>(Row) - 1] = p;
}

void TStringArray::RemoveRow(int32_t Row) {
  if (Row < 1 || Row > FNrRows) return;
  const int32_t n = FNrRows;
  if (n == 1) {
    for (int32_t c = 0; c <= FNrCols; ++c) {
      StorePhysical(c, Phys(1), {});
      Changed();
    }
    FRowAttribs[static_cast<size_t>(Phys(1)) - 1] = 0;
    return;
  }
  const int32_t p = Phys(Row);
  // Runs upwards, the reverse of InsertRow, as the rows close the gap from above.
  for (int32_t q = p + 1; q <= n; ++q) MovePhysicalRow(q, q - 1);
  auto first = FSortIndex.begin();
  std::copy(first + Row, first + n, first + (Row - 1));
  // Removing logical row 1 from index {2,3,1} frees physical row 2; the remaining {3,1} becomes
  // {2,1}.
  for (int32_t i = 0; i < n - 1; ++i) {
    if (FSortIndex[static_cast<size_t>(i)] > p) --FSortIndex[static_cast<size_t>(i)];
  }
  ResizeImpl(FNrCols, n - 1, true);
}

uint8_t TStringArray::GetRowAttrib(int32_t Row) const {
  if (Row < 1 || Row > FNrRows) return 0;
  // Row attributes are stored by physical row, so they follow their row through a sort.
  return FRowAttribs[static_cast<size_t>(Phys(Row)) - 1];
}

void TStringArray::SetRowAttrib(int32_t Row, uint8_t Attrib) {
  if (Row < 1 || Row > FNrRows) return;
  FRowAttribs[static_cast<size_t>(Phys(Row)) - 1] = Attrib;
  Changed();
}

uint8_t TStringArray::GetColAttrib(int32_t Col) const {
  if (Col < 1 || Col > FNrCols) return 0;
  return FColAttribs[static_cast<size_t>(Col) - 1];
}

void TStringArray::SetColAttrib(int32_t Col, uint8_t Attrib) {
  if (Col < 1 || Col > FNrCols) return;
  FColAttribs[static_cast<size_t>(Col) - 1] = Attrib;
  Changed();
}

void TStringArray::Clear() {
  ++FStamp;
  const size_t rows = static_cast<size_t>(FNrRows);
  // Handles must be zeroed along with dropping the pages they point into. Rows beyond FNrRows can
  // wait, because ResizeImpl clears them before they come into use.
  for (auto& column : FCells) std::fill_n(column.begin(), rows, 0u);
  for (size_t i = 0; i < rows; ++i) FSortIndex[i] = static_cast<int32_t>(i + 1);
  std::fill_n(FRowAttribs.begin(), rows, uint8_t{0});
  std::fill(FColAttribs.begin(), FColAttribs.end(), uint8_t{0});
  FPages.resize(1);
  FPageFill.assign(1, 1);
  ResetFirstFit();
}

void TStringArray::Fill(std::string_view s) {
  // The empty text also resets attributes and the sort order through Clear; other texts leave both
  // alone.
  if (s.empty()) {
    Clear();
    return;
  }
  for (int32_t c = 0; c <= FNrCols; ++c) {
    for (int32_t r = 1; r <= FNrRows; ++r) SetString(c, r, s);
  }
}

bool TStringArray::ColumnEmpty(int32_t Col) const {
  for (int32_t r = 1; r <= FNrRows; ++r) {
    if (!Blank(CellView(Col, r))) return false;
  }
  return true;
}

bool TStringArray::RowEmpty(int32_t Row) const {
  for (int32_t c = 1; c <= FNrCols; ++c) {
    if (!Blank(CellView(c, Row))) return false;
  }
  return true;
}

void TStringArray::GarbageCollection() {
  // One visit of the grid sorts the live handles by page, keeping the visit order (column by
  // column, physical rows in order); each page is then repacked in that order through one work
  // buffer. The result is that of visiting the whole grid once per page.
  ++FStamp;
  const size_t pages = FPages.size();
  const size_t rows = static_cast<size_t>(FNrRows);
  std::vector<uint32_t> start(pages + 1, 0);
  for (const auto& column : FCells) {
    for (size_t r = 0; r < rows; ++r) {
      if (column[r] != 0) ++start[column[r] >> 16];
    }
  }
  // Turns counts into start positions. Two pages with 3 and 2 live handles give {0,3,2}, then
  // {0,3,5}: the first page owns entries 0 to 2 of the order, the second 3 and 4.
  for (size_t j = 1; j <= pages; ++j) start[j] += start[j - 1];
  std::vector<uint32_t*> order(start[pages]);
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  for (auto& column : FCells) {
    for (size_t r = 0; r < rows; ++r) {
      if (column[r] != 0) order[next[(column[r] >> 16) - 1]++] = &column[r];
    }
  }
  std::vector<uint8_t> work(kPageSize);
  // Cells that share a slot (possible only after SetSortOrder broke the permutation) keep
  // sharing one copy, so a page never needs more room than it had.
  std::vector<uint16_t> moved(kPageSize);
  for (size_t j = 0; j < pages; ++j) {
    uint8_t* page = FPages[j].get();
    std::fill(moved.begin(), moved.end(), uint16_t{0});
    int32_t fill = 1;
    for (uint32_t k = start[j]; k < start[j + 1]; ++k) {
      uint32_t& h = *order[k];
      const uint32_t old = h & 0xFFFF;
      // Offsets start at 1, so 0 can mean that the slot has not been copied yet.
      if (moved[old] == 0) {
        const uint8_t len = page[old - 1];
        // Visit order need not be address order, so packing within the page could overwrite a text
        // still to be moved. Texts of 3 and 5 bytes land at offsets 1 and 5 and leave mark 11.
        std::memcpy(&work[static_cast<size_t>(fill) - 1], &page[old - 1], size_t{len} + 1u);
        moved[old] = static_cast<uint16_t>(fill);
        fill += len + 1;
      }
      h = (h & 0xFFFF0000u) | moved[old];
    }
    std::memcpy(page, work.data(), static_cast<size_t>(fill) - 1);
    // A page without live texts ends at mark 1 but stays in the list, since removing it would
    // shift the page numbers held in other handles.
    FPageFill[j] = fill;
  }
  // Pages have gained room, so the old hints could skip pages that now fit a text.
  ResetFirstFit();
}

}  // namespace Dstruct
