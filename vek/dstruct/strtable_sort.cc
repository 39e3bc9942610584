// TStringArray: sorting the rows through the sort index, and the two searches.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "vek/dstruct/strtable.h"
#include "vek/platform/strutil.h"

namespace Dstruct {

namespace {

inline uint8_t Fold(char c) { return vek::platform::LowerAscii(static_cast<uint8_t>(c)); }

// Compares two texts by byte value, A–Z folded to a–z when `fold`; a proper prefix is smaller.
int CompareTexts(std::string_view a, std::string_view b, bool fold) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = fold ? Fold(a[i]) : static_cast<uint8_t>(a[i]);
    const uint8_t y = fold ? Fold(b[i]) : static_cast<uint8_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool EqualTexts(std::string_view a, std::string_view b, bool fold) {
  return a.size() == b.size() && CompareTexts(a, b, fold) == 0;
}

bool ContainsText(std::string_view cell, std::string_view key, bool fold) {
  if (key.empty()) return false;
  if (!fold) return cell.find(key) != std::string_view::npos;
  return vek::platform::FindFolded(cell, key) != std::string_view::npos;
}

// The first eight folded bytes as a big-endian number (missing bytes as 0): when two of these
// differ, they order the two texts as CompareTexts does; when they are equal, it must decide.
uint64_t FoldedPrefix(std::string_view s) {
  uint64_t key = 0;
  const size_t n = std::min<size_t>(s.size(), 8);
  for (size_t i = 0; i < n; ++i) key |= uint64_t{Fold(s[i])} << (56 - 8 * i);
  return key;
}

// The next gap of the comb sort: the integer part of g / 1.3, at least 1.
int32_t NextGap(int32_t g) {
  return std::max<int32_t>(1, static_cast<int32_t>(int64_t{g} * 10 / 13));
}

}  // namespace

void TStringArray::Sort(int32_t Col, bool Ascending) {
  const int32_t n = FNrRows;
  int64_t total = 0;
  for (int32_t g = n; g != 1;) {
    g = NextGap(g);
    total += n - g;
  }
  total += n;
  if (n <= 1) return;

  // The comparisons look at keys kept beside the sort index (entry i belongs to logical row
  // i + 1 and moves with it), so that a pass reads memory in order; only texts with equal
  // prefixes are compared in the heap.
  const bool col_ok = Col >= 0 && Col <= FNrCols;
  std::vector<uint64_t> keys(static_cast<size_t>(n), 0);
  auto build_keys = [&] {
    if (!col_ok) return;
    const auto& column = FCells[static_cast<size_t>(Col)];
    for (size_t i = 0; i < keys.size(); ++i) {
      keys[i] = FoldedPrefix(Stored(column[static_cast<size_t>(FSortIndex[i]) - 1]));
    }
  };
  build_keys();
  auto compare = [&](size_t i, size_t j) -> int {
    if (keys[i] != keys[j]) return keys[i] < keys[j] ? -1 : 1;
    if (!col_ok) return 0;
    const auto& column = FCells[static_cast<size_t>(Col)];
    return CompareTexts(Stored(column[static_cast<size_t>(FSortIndex[i]) - 1]),
                        Stored(column[static_cast<size_t>(FSortIndex[j]) - 1]), true);
  };

  int64_t compared = 0;
  for (int32_t g = n;;) {
    g = NextGap(g);
    bool swapped = false;
    const size_t gap = static_cast<size_t>(g);
    const size_t last = static_cast<size_t>(n - g);
    for (size_t i = 0; i < last; ++i) {
      const int c = compare(i, i + gap);
      if (Ascending ? c > 0 : c < 0) {
        std::swap(FSortIndex[i], FSortIndex[i + gap]);
        std::swap(keys[i], keys[i + gap]);
        swapped = true;
      }
    }
    compared += n - g;
    if (OnPercentDone) {
      const double percent = static_cast<double>(compared) / static_cast<double>(total) * 100.0;
      const uint64_t stamp = FStamp;
      OnPercentDone(this, static_cast<int32_t>(std::nearbyint(percent)));
      if (FStamp != stamp) {
        // The handler changed the table. Its rows are sorted further as they now read, unless
        // their number changed, which ends the sort.
        if (FNrRows != n || Col > FNrCols) break;
        build_keys();
      }
    }
    if (g == 1 && !swapped) break;
  }
  Changed();
}

void TStringArray::UnSort() {
  for (int32_t i = 1; i <= FNrRows; ++i) FSortIndex[static_cast<size_t>(i) - 1] = i;
  ++FStamp;
  Changed();
}

void TStringArray::CommitSorting() {
  const size_t rows = static_cast<size_t>(FNrRows);
  std::vector<uint32_t> copy(rows);
  for (auto& column : FCells) {
    std::copy_n(column.begin(), rows, copy.begin());
    for (size_t r = 0; r < rows; ++r) column[r] = copy[static_cast<size_t>(FSortIndex[r]) - 1];
  }
  std::vector<uint8_t> attribs(FRowAttribs.begin(),
                               FRowAttribs.begin() + static_cast<ptrdiff_t>(rows));
  for (size_t r = 0; r < rows; ++r)
    FRowAttribs[r] = attribs[static_cast<size_t>(FSortIndex[r]) - 1];
  for (size_t r = 0; r < rows; ++r) FSortIndex[r] = static_cast<int32_t>(r + 1);
  ++FStamp;
}

int32_t TStringArray::GetSortOrder(int32_t Row) const {
  if (Row < 1 || Row > FNrRows) return -1;
  return Phys(Row);
}

void TStringArray::SetSortOrder(int32_t Row, int32_t PhysRow) {
  if (Row < 1 || Row > FNrRows || PhysRow < 1 || PhysRow > FNrRows) return;
  FSortIndex[static_cast<size_t>(Row) - 1] = PhysRow;
  ++FStamp;
}

bool TStringArray::FindCellIntern(std::string_view Key, bool CaseSensitive, int32_t Col1,
                                  int32_t Col2, int32_t Row1, int32_t Row2, int32_t& ColFound,
                                  int32_t& RowFound, bool Exact) const {
  const std::string key = CaseSensitive ? std::string(Key) : vek::platform::LowerCase(Key);
  if (Col1 == -1 || Col2 == -1) {
    Col1 = 0;
    Col2 = FNrCols;
  }
  if (Row1 == -1 && Row2 == -1) {
    Row1 = 1;
    Row2 = FNrRows;
  }
  Col1 = std::clamp(Col1, 0, FNrCols);
  Col2 = std::clamp(Col2, 0, FNrCols);
  if (Col1 > Col2) std::swap(Col1, Col2);
  Row1 = std::clamp(Row1, 1, FNrRows);
  Row2 = std::clamp(Row2, 1, FNrRows);
  if (Row1 > Row2) std::swap(Row1, Row2);
  const bool fold = !CaseSensitive;
  for (int32_t c = Col1; c <= Col2; ++c) {
    for (int32_t r = Row1; r <= Row2; ++r) {
      const std::string_view cell = CellView(c, r);
      if (Exact ? EqualTexts(cell, key, fold) : ContainsText(cell, key, fold)) {
        ColFound = c;
        RowFound = r;
        return true;
      }
    }
  }
  return false;
}

bool TStringArray::FindCell(std::string_view Key, bool CaseSensitive, int32_t Col1, int32_t Col2,
                            int32_t Row1, int32_t Row2, int32_t& ColFound,
                            int32_t& RowFound) const {
  return FindCellIntern(Key, CaseSensitive, Col1, Col2, Row1, Row2, ColFound, RowFound, false);
}

bool TStringArray::FindCellExact(std::string_view Key, bool CaseSensitive, int32_t Col1,
                                 int32_t Col2, int32_t Row1, int32_t Row2, int32_t& ColFound,
                                 int32_t& RowFound) const {
  return FindCellIntern(Key, CaseSensitive, Col1, Col2, Row1, Row2, ColFound, RowFound, true);
}

bool TStringArray::FindCellInSortedColumn(std::string_view Key, bool CaseSensitive, int32_t Col,
                                          int32_t Row1, int32_t Row2, bool Ascending,
                                          int32_t& RowFound) const {
  const std::string key = CaseSensitive ? std::string(Key) : vek::platform::LowerCase(Key);
  if (Row1 == -1 && Row2 == -1) {
    Row1 = 1;
    Row2 = FNrRows;
  }
  Col = std::clamp(Col, 0, FNrCols);
  Row1 = std::clamp(Row1, 1, FNrRows);
  Row2 = std::clamp(Row2, 1, FNrRows);
  if (Row1 > Row2) std::swap(Row1, Row2);
  const bool fold = !CaseSensitive;
  int32_t lo = Row1, hi = Row2 + 1;
  while (lo != hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    RowFound = mid;
    const int c = CompareTexts(key, CellView(Col, mid), fold);
    if (c == 0) return true;
    if ((c < 0) == Ascending) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return false;
}

}  // namespace Dstruct
