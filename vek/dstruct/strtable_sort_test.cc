/*
 * Checks sorting and searching of a string table through its public calls. Small columns of
 * literal texts pin down single behaviours, while randomly filled tables are compared with a slow
 * comb sort that predicts both the row order and the reported percentages. A sort permutes a row
 * order and leaves the stored cells in place until that order is committed, so texts, order and
 * cell handles are examined separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vek/dstruct/strtable.h"
#include "vek/platform/strutil.h"

namespace {

using Dstruct::TStringArray;

// The list must not be empty, since the table's constructor throws for zero rows. Column 0 exists
// as well and stays empty.
std::unique_ptr<TStringArray> MakeColumn(const std::vector<std::string>& rows) {
  auto t = std::make_unique<TStringArray>(1, static_cast<int32_t>(rows.size()), 4);
  for (size_t i = 0; i < rows.size(); ++i) t->SetString(1, static_cast<int32_t>(i) + 1, rows[i]);
  return t;
}

std::vector<std::string> Column(const TStringArray& t, int32_t col) {
  std::vector<std::string> out;
  for (int32_t r = 1; r <= t.NrRows(); ++r) out.push_back(t.GetString(col, r));
  return out;
}

// Entry i is the stored row shown as row i + 1, so {2, 3, 1} shows the second stored row first.
std::vector<int32_t> SortOrder(const TStringArray& t) {
  std::vector<int32_t> out;
  for (int32_t r = 1; r <= t.NrRows(); ++r) out.push_back(t.GetSortOrder(r));
  return out;
}

// The comb sort written out plainly over the table's interface: it reads and lower-cases both
// texts for every comparison and compares them with std::string's byte order.
struct PlainSortResult {
  std::vector<int32_t> order;
  std::vector<int32_t> percents;
};
// Sorts a copy of the order and leaves the table alone. It has to run before the table's own sort,
// so that both start from the same permutation.
PlainSortResult PlainCombSort(const TStringArray& t, int32_t col, bool ascending) {
  const int32_t n = t.NrRows();
  PlainSortResult out;
  for (int32_t r = 1; r <= n; ++r) out.order.push_back(t.GetSortOrder(r));
  // The texts by physical row, read once through the table's present order.
  std::vector<std::string> physical(size_t(n) + 1);
  // Slot 0 stays unused so that stored row numbers index directly. A column that does not exist
  // gives empty texts, which makes all rows equal.
  for (int32_t r = 1; r <= n; ++r) physical[size_t(t.GetSortOrder(r))] = t.GetString(col, r);
  auto text = [&](int32_t logical) {
    return vek::platform::LowerCase(physical[size_t(out.order[size_t(logical) - 1])]);
  };
  long long total = 0;
  // A dry run over the gaps counts the comparisons, n - g for a gap g. For n = 4 the gaps are 3,
  // 2, 1, which gives 1 + 2 + 3, and the n added below makes 10.
  for (int32_t g = n; g != 1;) {
    g = std::max(1, int32_t(std::trunc(g / 1.3L)));
    total += n - g;
  }
  total += n;
  if (n <= 1) return out;
  long long k = 0;
  for (int32_t g = n;;) {
    g = std::max(1, int32_t(std::trunc(g / 1.3L)));
    bool swapped = false;
    for (int32_t i = 1; i + g <= n; ++i) {
      const std::string a = text(i), b = text(i + g);
      // Strict in both directions: equal texts do not swap, otherwise the passes at gap 1 would go
      // on for ever.
      if (ascending ? a > b : a < b) {
        std::swap(out.order[size_t(i) - 1], out.order[size_t(i + g) - 1]);
        swapped = true;
      }
      ++k;
    }
    // The number of passes at gap 1 depends on the data, so the total is an estimate and the
    // figure can pass 100: with ten rows a seventh pass gives 50 of 42, or 119.
    out.percents.push_back(int32_t(std::nearbyint(double(k) / double(total) * 100.0)));
    if (g == 1 && !swapped) break;
  }
  return out;
}

TEST(TStringArraySort, IgnoresCaseAndGoesBothWays) {
  auto t = MakeColumn({"b", "A", "c", "a"});
  t->Sort(1, true);
  std::vector<std::string> got = Column(*t, 1);
  EXPECT_EQ(vek::platform::LowerCase(got[0] + got[1]), "aa");
  EXPECT_EQ(got[2] + got[3], "bc");
  t->Sort(1, false);
  got = Column(*t, 1);
  EXPECT_EQ(got[0] + got[1], "cb");
  EXPECT_EQ(vek::platform::LowerCase(got[2] + got[3]), "aa");
}

TEST(TStringArraySort, ReportsOnePercentagePerPassAndOneChange) {
  auto t = MakeColumn({"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"});
  std::vector<int32_t> percents;
  int changes = 0;
  t->OnPercentDone = [&](vek::platform::TObject* sender, int32_t p) {
    EXPECT_EQ(sender, t.get());
    percents.push_back(p);
  };
  t->OnChange = [&](vek::platform::TObject*) { ++changes; };
  t->Sort(1, true);
  // Gaps 7, 5, 3, 2, 1, 1 … out of a total of 42 comparisons: 3, 8, 15, 23, 32, 41 …
  ASSERT_GE(percents.size(), 6u);
  EXPECT_EQ(std::vector<int32_t>(percents.begin(), percents.begin() + 6),
            (std::vector<int32_t>{7, 19, 36, 55, 76, 98}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Column(*t, 1),
            (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));

  // One row needs no pass, so neither handler may fire; both would raise the counter left at 1
  // above.
  auto one = MakeColumn({"x"});
  one->OnChange = [&](vek::platform::TObject*) { ++changes; };
  one->OnPercentDone = [&](vek::platform::TObject*, int32_t) { ++changes; };
  one->Sort(1, true);
  EXPECT_EQ(changes, 1);
}

// Texts that stress the fast comparison: shared prefixes longer than eight bytes, case
// differences, NUL bytes, prefixes of each other, bytes above 127.
std::string RandomText(std::mt19937& rng) {
  static const char alphabet[] = {'a', 'A', 'b', 'B', 'z', '\0', '\x7f', '\x80', '\xff', ' '};
  std::uniform_int_distribution<int> len(0, 12), pick(0, sizeof alphabet - 1), prefix(0, 3);
  // About one text in four begins with twelve common bytes, so two such texts can differ only
  // behind the eighth byte.
  std::string s(prefix(rng) == 0 ? "SharedPrefix" : "");
  for (int n = len(rng); n > 0; --n) s += alphabet[pick(rng)];
  return s;
}

TEST(TStringArraySort, MatchesThePlainCombSortExactly) {
  std::mt19937 rng(99);
  for (int round = 0; round < 60; ++round) {
    const int32_t n = 1 + round * 3;
    TStringArray t(2, n, 7);
    for (int32_t r = 1; r <= n; ++r) {
      t.SetString(1, r, RandomText(rng));
      t.SetString(2, r, std::string(1, char('a' + r % 3)));
    }
    if (round % 2) t.Sort(2, true);  // start from a pending order
    // The four sorts share one table, and each starts from the order the previous one left. Column
    // 5 still reports its percentages, though nothing swaps.
    for (bool ascending : {true, false}) {
      for (int32_t col : {1, 5}) {  // column 5 does not exist: nothing moves
        const PlainSortResult want = PlainCombSort(t, col, ascending);
        std::vector<int32_t> percents;
        t.OnPercentDone = [&](vek::platform::TObject*, int32_t p) { percents.push_back(p); };
        t.Sort(col, ascending);
        // The handler refers to this turn's percentage list and must be gone before the list is
        // destroyed.
        t.OnPercentDone = nullptr;
        ASSERT_EQ(SortOrder(t), want.order) << "n=" << n << " col=" << col;
        ASSERT_EQ(percents, want.percents) << "n=" << n;
      }
    }
  }
}

TEST(TStringArraySort, AHandlerThatChangesTheTableIsSeen) {
  auto t = MakeColumn({"d", "c", "b", "a", "e"});
  bool once = true;
  t->OnPercentDone = [&](vek::platform::TObject*, int32_t) {
    // The write goes through the order of the moment. After the pass at gap 3 the rows read a c b
    // d e, so "e" is replaced. "0" sorts before the letters and must still reach row 1, which
    // fails if the sort compares texts it read before the change.
    if (once) t->SetString(1, 5, "0");  // whatever row 5 now is becomes the smallest
    once = false;
  };
  t->Sort(1, true);
  EXPECT_EQ(t->GetString(1, 1), "0");
  auto u = MakeColumn({"d", "c", "b", "a", "e"});
  // Runs between passes: going on with the old count of five would reach past the two rows that
  // are left.
  u->OnPercentDone = [&](vek::platform::TObject*, int32_t) { u->SetNrRows(2); };
  u->Sort(1, true);  // a change of size ends the sort
  EXPECT_EQ(u->NrRows(), 2);
}

TEST(TStringArraySort, UnSortAndCommitSorting) {
  auto t = MakeColumn({"c", "a", "b"});
  t->SetRowAttrib(1, 30);
  const std::vector<std::string> before = Column(*t, 1);
  t->Sort(1, true);
  EXPECT_EQ(SortOrder(*t), (std::vector<int32_t>{2, 3, 1}));
  int changes = 0;
  t->OnChange = [&](vek::platform::TObject*) { ++changes; };
  // Dropping the order restores the old view because the sort moved no cell.
  t->UnSort();
  EXPECT_EQ(Column(*t, 1), before);
  EXPECT_EQ(changes, 1);
  t->Sort(1, true);
  const uint32_t handle_of_c = t->CellHandle(1, 3);
  changes = 0;
  // Storage is rearranged to match what is already shown, so no change is reported. The attribute
  // set on the row of "c" moves with it to row 3.
  t->CommitSorting();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Column(*t, 1), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SortOrder(*t), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(t->GetRowAttrib(3), 30);
  EXPECT_EQ(t->CellHandle(1, 3), handle_of_c);  // handles move, texts stay
  EXPECT_EQ(t->GetSortOrder(0), -1);
  EXPECT_EQ(t->GetSortOrder(4), -1);
  t->SetSortOrder(1, 4);  // out of range: ignored
  EXPECT_EQ(t->GetSortOrder(1), 1);
}

TEST(TStringArraySort, ABrokenPermutationStaysSafeThroughCompaction) {
  auto t = MakeColumn({"first", "second", "third"});
  t->SetSortOrder(2, 1);
  t->SetSortOrder(3, 1);
  t->CommitSorting();  // all three cells now name one stored text
  t->GarbageCollection();
  EXPECT_EQ(Column(*t, 1), (std::vector<std::string>{"first", "first", "first"}));
  // Offsets start at 1, and "first" takes a length byte and 5 more. The text shared by three cells
  // counts once; before compaction the three texts filled the page up to 20.
  EXPECT_EQ(t->PageFill(1), 1 + 6);
}

TEST(TStringArrayFind, SearchesARectangleColumnByColumn) {
  TStringArray t(3, 4, 4);
  t.SetString(0, 4, "hello");
  t.SetString(2, 1, "Hello world");
  t.SetString(3, 2, "");
  // A bound of -1 leaves that side open. One column is searched down before the next, so HELLO is
  // found in column 0, row 4 ahead of column 2, row 1. The bounds 9, -5 and 99, 2 become columns 0
  // to 3 and rows 2 to 4.
  const struct {
    const char* key;
    bool case_sensitive, exact;
    int32_t c1, c2, r1, r2;
    bool found;
    int32_t col, row;
  } cases[] = {
      {"ell", true, false, -1, -1, -1, -1, true, 0, 4},
      {"ell", true, true, -1, -1, -1, -1, false, 0, 0},
      {"HELLO", false, true, -1, -1, -1, -1, true, 0, 4},
      {"HELLO", false, false, -1, -1, -1, -1, true, 0, 4},
      {"HELLO", true, false, -1, -1, -1, -1, false, 0, 0},
      {"hello", false, false, 1, 3, -1, -1, true, 2, 1},
      {"hello", false, false, -1, 3, 3, -1, true, 2, 1},  // rows (3, −1): rows 1 … 3
      {"hello", false, false, -1, 3, -1, 3, true, 2, 1},  // rows (−1, 3): rows 1 … 3
      {"hello", true, false, 0, 0, 1, 3, false, 0, 0},
      {"hello", true, false, 9, -5, 99, 2, true, 0, 4},  // clamped and put in order
      {"", true, false, -1, -1, -1, -1, false, 0, 0},    // an empty key is never inside
      {"", true, true, -1, -1, -1, -1, true, 0, 1},      // ... but equals an empty cell
  };
  for (const auto& c : cases) {
    int32_t col = 0, row = 0;
    EXPECT_EQ(t.FindCellIntern(c.key, c.case_sensitive, c.c1, c.c2, c.r1, c.r2, col, row, c.exact),
              c.found)
        << c.key << " " << c.c1 << ".." << c.c2 << " " << c.r1 << ".." << c.r2;
    EXPECT_EQ(col, c.col) << c.key;
    EXPECT_EQ(row, c.row) << c.key;
  }
  int32_t col = -7, row = -7;
  EXPECT_TRUE(t.FindCell("WORLD", false, -1, -1, -1, -1, col, row));
  // A miss leaves the position of the previous search, column 2, in place.
  EXPECT_FALSE(t.FindCellExact("WORLD", false, -1, -1, -1, -1, col, row));
  EXPECT_EQ(col, 2);
}

TEST(TStringArrayFind, BinarySearchInASortedColumn) {
  auto t = MakeColumn({"a", "b", "c", "d", "e"});
  const struct {
    const char* key;
    bool case_sensitive, ascending;
    int32_t r1, r2;
    bool found;
    int32_t row;
  } cases[] = {
      {"c", true, true, -1, -1, true, 3},
      {"a", true, true, -1, -1, true, 1},
      {"e", true, true, -1, -1, true, 5},
      {"E", false, true, -1, -1, true, 5},
      {"E", true, true, -1, -1, false, 1},   // 'E' sorts before 'a' by byte value
      {"bb", true, true, -1, -1, false, 2},  // the last row examined: 3, then 2
      {"d", true, true, 4, 4, true, 4},      // a range of one row
      {"d", true, true, 2, 2, false, 2},
      {"d", true, true, 9, 2, true, 4},  // clamped, put in order
  };
  for (const auto& c : cases) {
    // Unlike the linear search, a miss here does write the row, namely the last one examined.
    int32_t row = 0;
    EXPECT_EQ(t->FindCellInSortedColumn(c.key, c.case_sensitive, 1, c.r1, c.r2, c.ascending, row),
              c.found)
        << c.key;
    EXPECT_EQ(row, c.row) << c.key;
  }
  // The direction given to the search must match the sort. Descending order is e d c b a, so "b"
  // is in row 4.
  t->Sort(1, false);
  int32_t row = 0;
  EXPECT_TRUE(t->FindCellInSortedColumn("b", false, 1, -1, -1, false, row));
  EXPECT_EQ(row, 4);
  EXPECT_TRUE(t->FindCellInSortedColumn("b", false, 99, -1, -1, false, row));  // column clamped
}

}  // namespace
