/*
 * Checks how a string table stores, resizes and reports its cells. Texts lie in heap pages behind
 * a length byte, and a cell's handle combines page number and offset; several tests compute exact
 * handles and fill marks, so a change of the storage layout shows up here. A simple model of the
 * heap receives the same random writes and compactions as the table and must end with identical
 * handles. Further tests cover ignored access outside the table, change notifications, row
 * insertion and removal, and reading cells as numbers.
 */
#include "vek/dstruct/strtable.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Dstruct::EVEKDStructError;
using Dstruct::TStringArray;

// Rows of one column, as the interface shows them.
std::vector<std::string> Column(const TStringArray& t, int32_t col) {
  std::vector<std::string> out;
  for (int32_t r = 1; r <= t.NrRows(); ++r) out.push_back(t.GetString(col, r));
  return out;
}

std::unique_ptr<TStringArray> MakeColumn(const std::vector<std::string>& rows) {
  auto t = std::make_unique<TStringArray>(1, static_cast<int32_t>(rows.size()), 4);
  for (size_t i = 0; i < rows.size(); ++i) t->SetString(1, static_cast<int32_t>(i) + 1, rows[i]);
  return t;
}

TEST(TStringArray, ConstructionChecksTheDimensions) {
  // The first argument is the index of the last column, not a count: 0 is accepted below and gives
  // a table of column 0 alone, while -1 or zero rows throw.
  const struct { int32_t cols, rows; } bad[] = {{-1, 1}, {0, 0}, {3, -5}};
  for (const auto& b : bad) {
    try {
      TStringArray t(b.cols, b.rows, 10);
      ADD_FAILURE() << b.cols << "x" << b.rows << " was accepted";
    } catch (const EVEKDStructError& e) {
      EXPECT_STREQ(e.what(), "Class TStringArray: array dimensions zero or negative");
    }
  }
  TStringArray one(0, 1, 1);
  one.SetString(0, 1, "only");
  EXPECT_EQ(one.GetString(0, 1), "only");
  one.SetColAttrib(0, 7);
  EXPECT_EQ(one.GetColAttrib(0), 0);
  EXPECT_EQ(one.GetSortOrder(1), 1);
}

TEST(TStringArray, OutOfRangeCellsReadEmptyAndIgnoreWrites) {
  TStringArray t(2, 3, 10);
  int changes = 0;
  t.OnChange = [&](vek::platform::TObject* sender) {
    EXPECT_EQ(sender, &t);
    ++changes;
  };
  const struct { int32_t col, row; } outside[] = {{3, 1}, {-1, 1}, {0, 0}, {0, 4}};
  for (const auto& o : outside) {
    t.SetString(o.col, o.row, "x");
    EXPECT_EQ(t.GetString(o.col, o.row), "");
  }
  t.SetRowAttrib(0, 1);
  t.SetRowAttrib(4, 1);
  t.SetColAttrib(0, 1);
  t.SetColAttrib(3, 1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(t.GetRowAttrib(0), 0);
  t.SetString(2, 3, std::string(300, 'z'));  // cut to a short string
  EXPECT_EQ(t.GetString(2, 3), std::string(255, 'z'));
  t.SetRowAttrib(3, 9);
  t.SetColAttrib(2, 8);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(t.GetRowAttrib(3), 9);
  EXPECT_EQ(t.GetColAttrib(2), 8);
}

TEST(TStringArray, RowsAreAllocatedInBlocks) {
  TStringArray t(1, 1, 10);
  EXPECT_EQ(t.RowCapacity(), 10);
  // Capacity is the row count rounded up to a multiple of the block size: 10 rows still fit in 10,
  // 11 need 20, and later 4 rows in blocks of 3 take 6.
  t.SetNrRows(10);
  EXPECT_EQ(t.RowCapacity(), 10);
  t.SetNrRows(11);
  EXPECT_EQ(t.RowCapacity(), 20);
  t.SetAllocRowsBy(3);
  EXPECT_EQ(t.RowCapacity(), 20);  // only the next reallocation uses it
  EXPECT_TRUE(t.Resize(2, 4));     // a change of columns reallocates, and may shrink
  EXPECT_EQ(t.RowCapacity(), 6);
  EXPECT_EQ(t.AddRow(), 5);
}

TEST(TStringArray, PagesTake127LongTextsAndNeverTheirLastByte) {
  TStringArray t(0, 300, 100);
  // A text takes its length plus one byte and offsets start at 1, so 127 of these end at 1 + 127 *
  // 256 = 32513. The next would reach 32513 + 255 = 32768, and a text fits only while that sum is
  // below 32768.
  const std::string long_text(255, 'L');
  for (int32_t r = 1; r <= 127; ++r) t.SetString(0, r, long_text);
  EXPECT_EQ(t.PageCount(), 1);
  EXPECT_EQ(t.PageFill(1), 32513);
  t.SetString(0, 128, long_text);
  EXPECT_EQ(t.PageCount(), 2);
  EXPECT_EQ(t.CellHandle(0, 128), (2u << 16) | 1u);
  EXPECT_EQ(t.PageFill(2), 257);
  // Shorter texts still go to the first page with room.
  t.SetString(0, 129, std::string(253, 's'));
  EXPECT_EQ(t.CellHandle(0, 129), (1u << 16) | 32513u);
  EXPECT_EQ(t.PageFill(1), 32767);
  t.SetString(0, 130, "");  // an empty text takes one byte, the page's last usable one
  EXPECT_EQ(t.CellHandle(0, 130), (1u << 16) | 32767u);
  EXPECT_EQ(t.PageFill(1), 32768);
}

TEST(TStringArray, ShorterTextsKeepTheirSlotAndCompactionPacksThePages) {
  TStringArray t(2, 3, 1);
  for (int32_t c = 0; c <= 2; ++c) {
    for (int32_t r = 1; r <= 3; ++r) t.SetString(c, r, "cell" + std::to_string(c * 10 + r));
  }
  const uint32_t h = t.CellHandle(1, 2);
  t.SetString(1, 2, "ab");
  EXPECT_EQ(t.CellHandle(1, 2), h);
  t.SetString(1, 2, "abc");  // longer than the slot's length byte now says: a new slot
  EXPECT_NE(t.CellHandle(1, 2), h);
  // The mark stands at 65: the start offset 1, three slots of 6 bytes, six of 7 and the new one of
  // 4. Compaction drops the abandoned slot of 7 bytes, which leaves 58.
  const int32_t fill_before = t.PageFill(1);
  t.GarbageCollection();
  EXPECT_EQ(t.PageFill(1), fill_before - 7);  // the hole of "cell12" is gone
  EXPECT_EQ(t.CellHandle(0, 1), (1u << 16) | 1u);
  for (int32_t c = 0; c <= 2; ++c) {
    for (int32_t r = 1; r <= 3; ++r) {
      EXPECT_EQ(t.GetString(c, r), c == 1 && r == 2 ? "abc" : "cell" + std::to_string(c * 10 + r));
    }
  }
}

// The heap written out plainly: first fit scanning from page 1, and compaction visiting the
// whole grid once per page. The table's handles and fill marks must follow it exactly.
class PlainHeap {
 public:
  PlainHeap(int32_t cols, int32_t rows)
      : cols_(cols), rows_(rows), handle_(size_t(cols + 1) * rows), len_(handle_.size()) {}
  // Lengths alone decide the layout, so no texts are kept. A shrinking cell keeps its slot but
  // loses the spare room: after 10 and then 4 bytes, a text of 6 takes a new slot.
  void Set(int32_t c, int32_t r, size_t len) {
    size_t k = Cell(c, r);
    if (handle_[k] != 0 && len_[k] >= len) {
      len_[k] = len;
      return;
    }
    // The search starts at page 1 for every new slot, so a short text can still use the end of an
    // early page after later pages were opened.
    size_t j = 0;
    while (j < fill_.size() && fill_[j] + int32_t(len) >= 32768) ++j;
    if (j == fill_.size()) fill_.push_back(1);
    handle_[k] = uint32_t(j + 1) << 16 | uint32_t(fill_[j]);
    len_[k] = len;
    fill_[j] += int32_t(len) + 1;
  }
  // Live cells are packed within their own page in grid order, whatever their offsets were before.
  // A page with no live cell is kept, and its mark falls back to 1.
  void Collect() {
    for (size_t j = 1; j <= fill_.size(); ++j) {
      int32_t fill = 1;
      for (int32_t c = 0; c <= cols_; ++c) {
        for (int32_t r = 1; r <= rows_; ++r) {
          uint32_t& h = handle_[Cell(c, r)];
          if (h >> 16 == j) {
            h = uint32_t(j) << 16 | uint32_t(fill);
            fill += int32_t(len_[Cell(c, r)]) + 1;
          }
        }
      }
      fill_[j - 1] = fill;
    }
  }
  uint32_t Handle(int32_t c, int32_t r) const { return handle_[Cell(c, r)]; }
  const std::vector<int32_t>& Fills() const { return fill_; }

 private:
  // Column by column, with rows counted from 1: with 60 rows, column 2, row 5 is index 124.
  size_t Cell(int32_t c, int32_t r) const { return size_t(c) * rows_ + size_t(r - 1); }
  int32_t cols_, rows_;
  // 0 means that the cell has no slot yet. This must stay declared before len_, whose initializer
  // takes its size from here.
  std::vector<uint32_t> handle_;
  std::vector<size_t> len_;
  // The next free offset of each page. It can reach 32768, where not even an empty text fits.
  std::vector<int32_t> fill_{1};
};

TEST(TStringArray, HeapLayoutFollowsThePlainFirstFitAndCompaction) {
  std::mt19937 rng(7);
  const int32_t cols = 3, rows = 60;
  TStringArray t(cols, rows, 8);
  PlainHeap plain(cols, rows);
  std::vector<std::string> text(size_t(cols + 1) * rows);
  std::uniform_int_distribution<int32_t> col(0, cols), row(1, rows), len(0, 255), op(0, 99);
  for (int step = 0; step < 4000; ++step) {
    if (op(rng) == 0) {
      t.GarbageCollection();
      plain.Collect();
    } else {
      int32_t c = col(rng), r = row(rng);
      // Mostly long texts, so that pages fill up and fill marks vary.
      std::string s(size_t(len(rng)), char('a' + step % 26));
      t.SetString(c, r, s);
      plain.Set(c, r, s.size());
      text[size_t(c) * rows + size_t(r - 1)] = s;
    }
  }
  // Must hold before the loop below, which indexes the model's pages by the table's count.
  ASSERT_EQ(t.PageCount(), int32_t(plain.Fills().size()));
  for (int32_t j = 1; j <= t.PageCount(); ++j) EXPECT_EQ(t.PageFill(j), plain.Fills()[j - 1]);
  for (int32_t c = 0; c <= cols; ++c) {
    for (int32_t r = 1; r <= rows; ++r) {
      ASSERT_EQ(t.CellHandle(c, r), plain.Handle(c, r)) << c << "," << r;
      ASSERT_EQ(t.GetString(c, r), text[size_t(c) * rows + size_t(r - 1)]);
    }
  }
}

class SmallHeapTable : public TStringArray {
 public:
  SmallHeapTable() : TStringArray(0, 400, 1) { FMaxPages = 2; }
};

TEST(TStringArray, AFullHeapRefusesTheTextAndKeepsTheCell) {
  SmallHeapTable t;
  const std::string long_text(255, 'x');
  for (int32_t r = 1; r <= 254; ++r) t.SetString(0, r, long_text);
  EXPECT_EQ(t.PageCount(), 2);
  // These five bytes go behind the long texts of page 1, where 32513 + 4 is still below the limit.
  t.SetString(0, 255, "kept");
  try {
    // The longer text would need a third page. The refusal has to come before the cell's handle or
    // old slot is touched.
    t.SetString(0, 255, long_text);
    ADD_FAILURE() << "a third page was taken";
  } catch (const EVEKDStructError& e) {
    EXPECT_NE(std::string(e.what()).find("Class TStringArray: "), std::string::npos);
  }
  EXPECT_EQ(t.GetString(0, 255), "kept");
  EXPECT_EQ(t.PageCount(), 2);
}

TEST(TStringArray, ResizeKeepsWhatOverlapsAndClearsWhatReappears) {
  // Both ways of growing back are tried. With unchanged columns the five rows fit the capacity of
  // 6 and storage is reused, so old cells must be cleared; another column count reallocates.
  for (bool change_cols : {false, true}) {
    TStringArray t(2, 5, 2);
    t.Fill("x");
    t.SetRowAttrib(4, 3);
    int changes = 0;
    t.OnChange = [&](vek::platform::TObject*) { ++changes; };
    EXPECT_TRUE(t.Resize(2, 5));
    EXPECT_FALSE(t.Resize(0, 5));
    EXPECT_FALSE(t.Resize(2, 0));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(t.Resize(2, 3));
    EXPECT_TRUE(t.Resize(change_cols ? 3 : 2, 5));
    EXPECT_EQ(changes, 2);
    for (int32_t r = 1; r <= 5; ++r) {
      EXPECT_EQ(t.GetString(1, r), r <= 3 ? "x" : "") << r << " " << change_cols;
      EXPECT_EQ(t.GetString(3, r), "");
    }
    EXPECT_EQ(t.GetRowAttrib(4), 0);
    EXPECT_TRUE(t.RowEmpty(4));
  }
  TStringArray t(1, 4, 1);
  t.Fill("old");
  t.Clear();
  EXPECT_EQ(t.NrRows(), 4);
  t.SetNrRows(2);
  t.SetNrRows(6);
  for (int32_t r = 1; r <= 6; ++r) EXPECT_EQ(t.GetString(1, r), "");
}

TEST(TStringArray, InsertAndRemoveRowsKeepTheOtherRowsInOrder) {
  auto tp = MakeColumn({"a", "b", "c"});
  TStringArray& t = *tp;
  t.SetRowAttrib(1, 5);
  t.InsertRow(1);
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"", "a", "b", "c"}));
  EXPECT_EQ(t.GetRowAttrib(1), 0);
  EXPECT_EQ(t.GetRowAttrib(2), 5);
  t.RemoveRow(2);
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"", "b", "c"}));
  t.InsertRow(0);
  t.InsertRow(4);  // behind the last row: nothing
  t.RemoveRow(4);
  EXPECT_EQ(t.NrRows(), 3);

  auto onep = MakeColumn({"z"});
  TStringArray& one = *onep;
  // The last remaining row is emptied instead of removed, since a table needs at least one row.
  one.RemoveRow(1);
  EXPECT_EQ(one.NrRows(), 1);
  EXPECT_EQ(one.GetString(1, 1), "");

  // With a sort order pending, the rows keep their sorted order around the change.
  auto sp = MakeColumn({"d", "b", "a", "c"});
  TStringArray& s = *sp;
  // The order is now 3, 2, 4, 1. The row inserted before "c" becomes stored row 4 and pushes "c"
  // to 5; removing "b" then takes out stored row 2. Storage is left as d, a, empty, c.
  s.Sort(1, true);
  s.InsertRow(3);
  EXPECT_EQ(Column(s, 1), (std::vector<std::string>{"a", "b", "", "c", "d"}));
  s.RemoveRow(2);
  EXPECT_EQ(Column(s, 1), (std::vector<std::string>{"a", "", "c", "d"}));
  s.UnSort();  // the storage shows the moves: b's row was squeezed out, the new row is before c
  EXPECT_EQ(Column(s, 1), (std::vector<std::string>{"d", "a", "", "c"}));
}

TEST(TStringArray, EmptinessLooksAtSpacesOnly) {
  TStringArray t(2, 3, 4);
  t.SetString(0, 1, "key");
  t.SetString(1, 2, "   ");
  // A tab counts as content, unlike a space.
  t.SetString(2, 3, "\t");
  EXPECT_TRUE(t.RowEmpty(1));  // column 0 is not examined
  EXPECT_TRUE(t.RowEmpty(2));
  EXPECT_FALSE(t.RowEmpty(3));
  EXPECT_FALSE(t.ColumnEmpty(0));
  EXPECT_TRUE(t.ColumnEmpty(1));
  EXPECT_FALSE(t.ColumnEmpty(2));
  EXPECT_TRUE(t.ColumnEmpty(9));
  EXPECT_TRUE(t.RowEmpty(0));
}

TEST(TStringArray, FillStoresEveryCellAndTheEmptyFillClears) {
  TStringArray t(2, 3, 4);
  int changes = 0;
  t.OnChange = [&](vek::platform::TObject*) { ++changes; };
  t.Fill("q");
  EXPECT_EQ(changes, 9);
  EXPECT_EQ(t.GetString(0, 1), "q");
  EXPECT_EQ(t.GetString(2, 3), "q");
  t.SetRowAttrib(2, 4);
  changes = 0;
  // The empty fill resets cells, row attributes and heap without a notification, whereas "q" was
  // stored cell by cell: 3 columns by 3 rows gave 9 changes.
  t.Fill("");
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(t.ColumnEmpty(0) && t.ColumnEmpty(1) && t.ColumnEmpty(2));
  EXPECT_EQ(t.GetRowAttrib(2), 0);
  EXPECT_EQ(t.PageFill(1), 1);
}

}  // namespace

namespace {

TEST(TStringArray, GetAsNumberReadsCommasAsPointsAndNamesABadCell) {
  const struct {
    const char* text;
    double want;
  } good[] = {
      {"", 0.0},   {"    ", 0.0},      {"  3,5 ", 3.5},        {"-1.2e4", -1.2e4}, {"1,000", 1.0},
      {"+7", 7.0}, {"1e-310", 1e-310}, {"4,9e-324", 4.9e-324},  // subnormals are not flushed to 0
  };
  Dstruct::TStringArray t(3, 8, 1);
  // Surrounding spaces are ignored and a blank cell reads as 0. A comma is a decimal point and
  // does not group thousands, so "1,000" is 1.
  for (const auto& g : good) {
    t.SetString(1, 1, g.text);
    EXPECT_EQ(t.GetAsNumber(1, 1), g.want) << '"' << g.text << '"';
  }
  EXPECT_EQ(t.GetAsNumber(99, 99), 0.0);
  // Trailing text, a second point, a value beyond the range of double and a tab are refused. The
  // message gives column, row and the text as stored.
  for (const char* bad : {"12 kg", "1,000.5", "abc", "1e400", "1\t"}) {
    t.SetString(2, 7, bad);
    try {
      t.GetAsNumber(2, 7);
      ADD_FAILURE() << bad << " was read";
    } catch (const Dstruct::EVEKDStructError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Class TStringArray: invalid numeric string: [2,7]: ") + bad);
    }
  }
}

}  // namespace
