#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vek/dstruct/strtable.h"
#include "vek/dstruct/xmlscan.h"
#include "vek/platform/exception.h"
#include "vek/platform/textfile.h"
#include "vek/testing/streams.h"
#include "vek/testing/tempdir.h"

namespace {

using Dstruct::TStringArray;
namespace vp = vek::platform;

// Reads a block from bytes.
bool ReadBytes(TStringArray& t, const std::string& bytes, const std::string& id) {
  Dstruct::XMLMemorySource src(bytes);
  return t.ReadXMLBlock(src, id);
}

std::vector<std::string> Cells(const TStringArray& t) {
  std::vector<std::string> out;
  for (int32_t r = 1; r <= t.NrRows(); ++r) {
    for (int32_t c = 0; c <= t.NrCols(); ++c) out.push_back(t.GetString(c, r));
  }
  return out;
}

TEST(TStringArrayXML, WritesTheBlockLineByLine) {
  TStringArray t(1, 2, 1);
  t.SetString(1, 1, "Berlin");
  vek::testing::TempDir dir;
  const std::string path = dir.File("t.xml");
  t.SaveAsXMLFile(path, "t1");
  EXPECT_EQ(vek::testing::TempDir::Read(path),
            "<?xml version=\"1.0\"?>\r\n"
            "\r\n"
            "<!-- TStringArray / VEK Component Suite -->\r\n"
            "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"t1\">\r\n"
            "<numcols>1</numcols>\r\n"
            "<numrows>2</numrows>\r\n"
            "<cell ix=\"1\" iy=\"1\">Berlin</cell>\r\n"
            "</strarray>\r\n");
  // Without the header the block starts with the empty line; the identifier keeps its case.
  TStringArray e(0, 1, 1);
  EXPECT_EQ(e.XMLBlock(false, "MiXed"),
            "\r\n<!-- TStringArray / VEK Component Suite -->\r\n"
            "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"MiXed\">\r\n"
            "<numcols>0</numcols>\r\n<numrows>1</numrows>\r\n</strarray>\r\n");
}

TEST(TStringArrayXML, ARoundTripGivesAnExactCopyInLogicalOrder) {
  std::mt19937 rng(3);
  TStringArray t(4, 40, 16);
  std::uniform_int_distribution<int> len(0, 255), byte(1, 255), empty(0, 2);
  for (int32_t r = 1; r <= 40; ++r) {
    for (int32_t c = 0; c <= 4; ++c) {
      std::string s;
      if (empty(rng) != 0) {
        for (int n = len(rng); n > 0; --n) {
          char ch = char(byte(rng));
          s += (ch == '<' || ch == '>') ? ' ' : ch;  // nothing is escaped
        }
      }
      t.SetString(c, r, s);
    }
  }
  t.SetString(1, 3, "  blanks kept  ");
  t.Sort(2, true);  // saved in the order it shows
  vek::testing::TempDir dir;
  t.SaveAsXMLFile(dir.File("r.xml"), "data");
  TStringArray copy(1, 1, 1);
  int changes = 0;
  copy.OnChange = [&](vp::TObject*) { ++changes; };
  ASSERT_TRUE(copy.LoadFromXMLFile(dir.File("r.xml"), "DATA"));
  EXPECT_GT(changes, 0);
  EXPECT_EQ(copy.NrCols(), 4);
  EXPECT_EQ(copy.NrRows(), 40);
  EXPECT_EQ(Cells(copy), Cells(t));
  for (int32_t r = 1; r <= 40; ++r) EXPECT_EQ(copy.GetSortOrder(r), r);
}

TEST(TStringArrayXML, ABlockOfManyMegabytesComesBackWhole) {
  // Written and read in pieces of about a megabyte (and in the file's read windows): a line
  // lost, doubled or cut where a piece ends shows as a wrong cell. Row and column numbers of
  // several digits, texts of every length up to the longest.
  TStringArray t(60, 600, 100);
  for (int32_t r = 1; r <= 600; ++r)
    for (int32_t c = 0; c <= 60; ++c)
      t.SetString(
          c, r,
          std::string(static_cast<size_t>((r * 61 + c) % 256), static_cast<char>('a' + c % 26)));
  vek::testing::TempDir dir;
  t.SaveAsXMLFile(dir.File("big.xml"), "big");
  const std::string bytes = t.XMLBlock(true, "big");
  EXPECT_EQ(bytes.size(), std::filesystem::file_size(dir.File("big.xml")));
  // One line per non-empty cell beside the seven others, each ended by CR LF.
  size_t cells = 0, lines = 0;
  for (const std::string& cell : Cells(t)) cells += !cell.empty();
  for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, cells + 7);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<std::ptrdiff_t>(lines));
  TStringArray copy(1, 1, 1);
  ASSERT_TRUE(copy.LoadFromXMLFile(dir.File("big.xml"), "big"));
  EXPECT_EQ(Cells(copy), Cells(t));
}

TEST(TStringArrayXML, TheBlockIsTheLinesOfItsCellsWrittenOneByOne) {
  // The block against the lines written plainly from GetString, for tables of several shapes:
  // one wider than the writer's tiles, one with a pending sort order, texts of every length
  // (short ones at the very end of a page among them) and cells holding an empty string.
  auto plain = [](const TStringArray& t) {
    std::string out =
        "\r\n<!-- TStringArray / VEK Component Suite -->\r\n"
        "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"p\">\r\n<numcols>" +
        std::to_string(t.NrCols()) + "</numcols>\r\n<numrows>" + std::to_string(t.NrRows()) +
        "</numrows>\r\n";
    for (int32_t r = 1; r <= t.NrRows(); ++r)
      for (int32_t c = 0; c <= t.NrCols(); ++c)
        if (const std::string s = t.GetString(c, r); !s.empty())
          out += "<cell ix=\"" + std::to_string(c) + "\" iy=\"" + std::to_string(r) + "\">" + s +
                 "</cell>\r\n";
    return out + "</strarray>\r\n";
  };
  std::mt19937 rng(9);
  const struct {
    int32_t cols, rows;
    bool sort;
  } shapes[] = {{20000, 3, false}, {7, 300, true}, {40, 40, false}};
  for (const auto& shape : shapes) {
    TStringArray t(shape.cols, shape.rows, 8);
    for (int32_t c = 0; c <= shape.cols; ++c)
      for (int32_t r = 1; r <= shape.rows; ++r) {
        const uint32_t kind = rng() % 8;
        if (kind == 0) continue;  // no string
        if (kind == 1) {
          t.SetString(c, r, "");  // a slot of length 0
          continue;
        }
        const size_t len = kind == 2 ? 255 : kind == 3 ? 31 + rng() % 3 : rng() % 40;
        t.SetString(c, r, std::string(len, static_cast<char>('a' + rng() % 26)));
      }
    if (shape.sort) t.Sort(1, false);
    ASSERT_EQ(t.XMLBlock(false, "p"), plain(t)) << shape.cols;
  }
}

TEST(TStringArrayXML, SeveralBlocksInOneFile) {
  TStringArray a(1, 1, 1), b(2, 2, 1);
  a.SetString(1, 1, "from a");
  b.SetString(2, 2, "from b");
  vek::testing::TempDir dir;
  vp::TextFile f;
  vp::AssignFile(f, dir.File("two.xml"));
  vp::Rewrite(f);
  a.WriteToOpenXMLFile(f, true, "a");
  b.WriteToOpenXMLFile(f, false, "b");
  vp::WriteLn(f, "trailer");
  vp::CloseFile(f);

  const struct {
    const char* id;
    const char* cell;
    int32_t col, row;
  } cases[] = {
      {"b", "from b", 2, 2}, {"B", "from b", 2, 2}, {"", "from a", 1, 1}, {"A", "from a", 1, 1}};
  for (const auto& c : cases) {
    TStringArray t(1, 1, 1);
    ASSERT_TRUE(t.LoadFromXMLFile(dir.File("two.xml"), c.id)) << c.id;
    EXPECT_EQ(t.GetString(c.col, c.row), c.cell) << c.id;
  }
  // Read in the order written from one open file, the file is left behind each block.
  TStringArray t1(1, 1, 1), t2(1, 1, 1);
  vp::AssignFile(f, dir.File("two.xml"));
  vp::Reset(f);
  EXPECT_TRUE(t1.ReadFromOpenXMLFile(f, ""));
  EXPECT_TRUE(t2.ReadFromOpenXMLFile(f, ""));
  std::string line;
  vp::ReadLn(f, line);  // the rest of the closing line
  vp::ReadLn(f, line);
  EXPECT_EQ(line, "trailer");
  vp::CloseFile(f);
  EXPECT_EQ(t1.GetString(1, 1), "from a");
  EXPECT_EQ(t2.GetString(2, 2), "from b");
}

// The three-way form tells a missing block from one cut off before its closing line, with
// the same result and table as the two-way form.
TEST(TStringArrayXML, TellsAMissingBlockFromACutOffOne) {
  TStringArray a(1, 1, 1);
  a.SetString(1, 1, "x");
  const std::string whole = a.XMLBlock(true, "a");
  const std::string cut = whole.substr(0, whole.find("</strarray>"));
  const struct {
    std::string bytes, id;
    bool result, found;
  } cases[] = {
      {whole, "a", true, true}, {whole, "", true, true}, {whole, "b", false, false},
      {cut, "a", false, true},  {"", "a", false, false},
  };
  for (const auto& c : cases) {
    TStringArray t(1, 1, 1), plain(1, 1, 1);
    Dstruct::XMLMemorySource src(c.bytes);
    bool found = !c.found;
    EXPECT_EQ(t.ReadXMLBlock(src, c.id, found), c.result) << c.id;
    EXPECT_EQ(found, c.found) << c.id;
    EXPECT_EQ(ReadBytes(plain, c.bytes, c.id), c.result) << c.id;
    EXPECT_EQ(Cells(t), Cells(plain)) << c.id;
  }
}

TEST(TStringArrayXML, ReadsWhatTheFormatAllowsAndNoMore) {
  const std::string start = "<strarray sig=\"VEKCSuite\" vers=\"1.0\" id=\"x\">\n";
  const struct {
    const char* name;
    std::string bytes;
    bool result;
    std::vector<std::string> cells;  // of the 2 × 2 table afterwards, rows then columns
  } cases[] = {
      {"LF line ends and elements sharing a line",
       start + "<numcols>1</numcols><numrows>2</numrows><cell ix=\"1\" iy=\"2\">v</cell>\n"
               "</strarray>",
       true,
       {"", "", "", "v"}},
      {"elements split over lines",
       start + "<cell\nix=\"0\" iy=\"1\">a\nb</cell></strarray>",
       true,
       {"", "", "", ""}},  // "cell\nix=…" has no space: an unknown element
      {"cells outside the table",
       start + "<cell ix=\"2\" iy=\"1\">x</cell><cell ix=\"0\" iy=\"3\">y</cell>"
               "<cell ix=\"-1\" iy=\"1\">z</cell><cell iy=\"1\">no ix: column 0</cell></strarray>",
       true,
       {"no ix: column 0", "", "", ""}},
      {"a '>' ends the text",
       start + "<cell ix=\"1\" iy=\"1\">a>b</cell></strarray>",
       true,
       {"", "a", "", ""}},
      {"cut off",
       start + "<cell ix=\"0\" iy=\"1\">kept</cell>\r\n<cell ix=\"1\" iy=\"1\">x",
       false,
       {"kept", "", "", ""}},
      {"non-positive sizes are ignored",
       start + "<numcols>0</numcols><numrows>-4</numrows><numcols>junk</numcols></strarray>",
       true,
       {"", "", "", ""}},
      {"the signature must be there",
       "<strarray id=\"x\">\n<cell ix=\"0\" iy=\"1\">a</cell>",
       false,
       {"", "", "", ""}},
      {"another identifier",
       "<STRARRAY sig=\"vekcsuite\" id=\" y \">\n</strarray>",
       false,
       {"", "", "", ""}},
      {"a padded identifier",
       "<STRARRAY sig=\"vekcsuite\" id=\" X \">\n</strarray>",
       true,
       {"", "", "", ""}},
      {"no block at all", "just text\r\nand more", false, {"", "", "", ""}},
  };
  vek::testing::TempDir dir;
  for (const auto& c : cases) {
    for (bool through_file : {false, true}) {
      TStringArray t(1, 2, 1);
      if (through_file) {
        EXPECT_EQ(t.LoadFromXMLFile(dir.Write("case.xml", c.bytes), "x"), c.result) << c.name;
      } else {
        EXPECT_EQ(ReadBytes(t, c.bytes, "x"), c.result) << c.name;
      }
      EXPECT_EQ(t.NrCols(), 1) << c.name;
      EXPECT_EQ(t.NrRows(), 2) << c.name;
      EXPECT_EQ(Cells(t), c.cells) << c.name << (through_file ? " (file)" : "");
    }
  }
}

TEST(TStringArrayXML, KeepsWhatTheBlockDoesNotListAndCutsLongTexts) {
  TStringArray t(1, 3, 1);
  t.SetString(0, 1, "old");
  t.SetString(1, 3, "dropped by the shrink");
  t.SetString(0, 2, "b");
  t.SetString(0, 1, "a");
  t.Sort(0, false);
  int changes = 0;
  t.OnChange = [&](vp::TObject*) { ++changes; };
  const std::string block =
      "<strarray sig=\"VEKCSuite\" id=\"\">\r\n<numrows>2</numrows>"
      "<numrows>3</numrows><cell ix=\"1\" iy=\"1\">" +
      std::string(300, 'w') + "</cell></strarray>";
  ASSERT_TRUE(ReadBytes(t, block, ""));
  EXPECT_EQ(t.GetString(0, 1), "a");  // the order was dropped and the cell kept
  EXPECT_EQ(t.GetString(1, 1), std::string(255, 'w'));
  EXPECT_EQ(t.GetString(1, 3), "");
  EXPECT_EQ(changes, 5);  // UnSort, two sizes, one cell, the end

  TStringArray none(1, 1, 1);
  none.SetString(0, 1, "same");
  none.OnChange = [&](vp::TObject*) { ADD_FAILURE() << "changed"; };
  EXPECT_FALSE(ReadBytes(none, "<!-- nothing -->\r\n", ""));
  EXPECT_EQ(none.GetString(0, 1), "same");
}

// A stream without a read window whose reads give at most `step` bytes: the reader then sees
// the block through windows of that size, and elements lie across their ends.
class ShortReads : public vp::TStringStream {
 public:
  ShortReads(std::string bytes, int32_t step) : vp::TStringStream(std::move(bytes)), step_(step) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    return vp::TStringStream::Read(Buffer, std::min(Count, step_));
  }
  const uint8_t* ReadWindow(int64_t& Count) override {
    Count = 0;
    return nullptr;
  }

 private:
  int32_t step_;
};

// The element scanner alone reads every element: the reference for the reader that takes the
// writer's cell lines in place.
class ScannerOnly : public TStringArray {
 public:
  ScannerOnly() : TStringArray(3, 4, 2) { FXMLCellRuns = false; }
};

TEST(TStringArrayXML, CellLinesReadInPlaceAsTheElementScannerReadsThem) {
  // Blocks made of the writer's lines and of everything near them that the format lets
  // through: other spacing, LF or no line ends, upper case, missing or signed or overlong
  // numbers, texts with '<', '>', "</", entities or line ends, long texts, other elements,
  // blocks cut off anywhere. Read whole, through short windows, and with a handler that
  // records what it sees, they must give what the scanner gives: result, cells, dimensions,
  // the events in order, and where the source is left.
  std::mt19937 rng(17);
  auto pick = [&](std::initializer_list<const char*> options) {
    return std::string(options.begin()[rng() % options.size()]);
  };
  auto number = [&] {
    const std::string n = std::to_string(rng() % 7);
    switch (rng() % 12) {
      case 0:
        return "0" + n;
      case 1:
        return "-" + n;
      case 2:
        return " " + n;
      case 3:
        return std::string("4294967297");
      case 4:
        return std::string("123456789");
      case 5:
        return std::string();
      default:
        return n;
    }
  };
  auto text = [&] {
    std::string t;
    for (int n = rng() % 12; n > 0; --n) t += pick({"a", "b", " ", "&amp;", "\r\n", "x"});
    if (rng() % 10 == 0) t += pick({"<", ">", "</", "<b", "/>"}) + t;
    if (rng() % 20 == 0) t = std::string(300, 'L');
    return t;
  };
  for (int round = 0; round < 300; ++round) {
    std::string bytes = "<strarray sig=\"VEKCSuite\" id=\"\">\r\n";
    for (int n = rng() % 30; n > 0; --n) {
      const std::string end = pick({"\r\n", "\r\n", "\n", "", "  "});
      switch (rng() % 10) {
        case 0:
          bytes += pick({"<numrows>", "<numcols>"}) + pick({"3", "6", "0", "-2", "junk", " 5"}) +
                   pick({"</numrows>", "</x>"}) + end;
          break;
        case 1:
          bytes += pick({"<CELL ix=\"", "<cell  ix=\"", "<cell iy=\"2\" ix=\"", "<cell ix= \"",
                         "<cell\tix=\"", "<cellx ix=\""}) +
                   number() + "\" iy=\"" + number() + "\">" + text() + "</cell>" + end;
          break;
        case 2:
          bytes +=
              "<cell ix=\"" + number() + "\">" + text() + pick({"</cell>", "</CELL>", "<x>"}) + end;
          break;
        case 3:
          bytes += pick({"<!-- note -->", "<dummy/>", "junk", "<cell ix=\"1\" iy=\"1\"/>"}) + end;
          break;
        default:
          bytes +=
              "<cell ix=\"" + number() + "\" iy=\"" + number() + "\">" + text() + "</cell>" + end;
      }
    }
    if (rng() % 4 != 0) bytes += "</strarray>\r\ntrailer";
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());

    struct Reading {
      bool result = false;
      std::vector<std::string> cells;
      int32_t cols = 0, rows = 0;
      std::vector<std::string> events;  // the cell (1, 1) each time a handler is called
      std::string rest;                 // what is left in the source
    };
    auto read = [&](TStringArray& t, int32_t step, bool watch) {
      Reading r;
      t.SetString(1, 1, "before");
      if (watch) t.OnChange = [&](vp::TObject*) { r.events.push_back(t.GetString(1, 1)); };
      ShortReads stream(bytes, step);
      {
        Dstruct::XMLStreamSource src(stream);
        r.result = t.ReadXMLBlock(src, "");
      }
      t.OnChange = nullptr;
      r.cells = Cells(t);
      r.cols = t.NrCols();
      r.rows = t.NrRows();
      r.rest = vek::testing::Rest(stream);
      return r;
    };
    for (int32_t step : {1 << 20, 7, 33}) {
      for (bool watch : {false, true}) {
        ScannerOnly want_table;
        TStringArray got_table(3, 4, 2);
        const Reading want = read(want_table, step, watch), got = read(got_table, step, watch);
        ASSERT_EQ(got.result, want.result) << bytes;
        ASSERT_EQ(got.cells, want.cells) << bytes;
        ASSERT_EQ(got.cols, want.cols) << bytes;
        ASSERT_EQ(got.rows, want.rows) << bytes;
        ASSERT_EQ(got.events, want.events) << bytes;
        ASSERT_EQ(got.rest, want.rest) << bytes;
      }
    }
  }
}

TEST(TStringArrayXML, RefusesBlocksThatAskForAbsurdSizes) {
  const std::string start = "<strarray sig=\"VEKCSuite\" id=\"\">\n";
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"rows", "<numrows>2147483647</numrows>"},
      {"columns", "<numcols>99999999</numcols>"},
      {"both", "<numcols>5000</numcols><numrows>5000</numrows>"},
      {"wrapped", "<numrows>4294967297999</numrows><numcols>100000</numcols>"},
      // One row, but each column allocates a whole step of rows.
      {"wide", "<numcols>1000000</numcols><numrows>1</numrows>"},
      {"widest", "<numcols>16777215</numcols><numrows>1</numrows>"},
  };
  for (const int32_t by : {1, 1024}) {
    for (const auto& c : cases) {
      TStringArray t(1, 1, by);
      try {
        ReadBytes(t, start + c.body + "</strarray>", "");
        ADD_FAILURE() << c.name << " was read";
      } catch (const Dstruct::EVEKDStructError& e) {
        EXPECT_NE(std::string(e.what()).find("XML block too large"), std::string::npos) << c.name;
        EXPECT_NE(std::string(e.what()).find("16777216"), std::string::npos) << e.what();
      }
      EXPECT_LE(TStringArray::StorageCells(t.NrCols(), t.RowCapacity(), by),
                TStringArray::kMaxXMLTableCells);
    }
  }
  // The limit counts the rows allocated, not the rows asked for.
  EXPECT_EQ(TStringArray::StorageCells(1000000, 1, 1024), 1000001 * (1024 + 16));
  EXPECT_EQ(TStringArray::XMLSizeRefusal(4095, 1, 1024), "");
  EXPECT_NE(TStringArray::XMLSizeRefusal(16383, 1, 1024), "");
  EXPECT_EQ(TStringArray::XMLSizeRefusal(16383, 1, 1), "");
  // A table whose storage is already beyond the limit may be read into, up to the rows it
  // has room for, but not grown.
  class SmallLimit : public TStringArray {
   public:
    SmallLimit() : TStringArray(3, 50, 10) { FMaxXMLCells = 100; }
  } big;
  EXPECT_TRUE(ReadBytes(big, start + "<numrows>45</numrows></strarray>", ""));
  EXPECT_EQ(big.NrRows(), 45);
  EXPECT_TRUE(ReadBytes(big, start + "<numrows>50</numrows></strarray>", ""));
  EXPECT_EQ(big.NrRows(), 50);
  EXPECT_THROW(ReadBytes(big, start + "<numrows>51</numrows></strarray>", ""),
               Dstruct::EVEKDStructError);
  EXPECT_EQ(big.NrRows(), 50);
  // Storage that cannot be had (here a row capacity beyond 32 bits, with no limit to stop
  // it first) is an error, not a table left smaller than the block says.
  class NoLimit : public TStringArray {
   public:
    NoLimit() : TStringArray(2, 3, 4) { FMaxXMLCells = INT64_MAX; }
  } unlimited;
  unlimited.SetAllocRowsBy(1 << 30);  // for the next allocation: 2^31 rows
  unlimited.SetString(1, 1, "kept");
  try {
    ReadBytes(unlimited, start + "<numrows>1073741825</numrows></strarray>", "");
    ADD_FAILURE() << "a table that cannot be allocated was read";
  } catch (const Dstruct::EVEKDStructError& e) {
    EXPECT_NE(std::string(e.what()).find("failed to resize to numcols 2 and numrows 1073741825"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(unlimited.NrRows(), 3);
  EXPECT_EQ(unlimited.GetString(1, 1), "kept");
}

TEST(TStringArrayXML, FileErrorsPassThrough) {
  vek::testing::TempDir dir;
  TStringArray t(1, 1, 1);
  auto message_of = [](auto&& op) {
    try {
      op();
    } catch (const vp::EInOutError& e) {
      return std::to_string(e.ErrorCode) + " " + e.what();
    }
    return std::string("no error");
  };
  EXPECT_EQ(message_of([&] { t.LoadFromXMLFile(dir.File("missing.xml"), ""); }),
            "2 File not found: \"" + dir.File("missing.xml") + "\"");
  EXPECT_EQ(message_of([&] { t.SaveAsXMLFile(dir.File("no/such/dir.xml"), ""); }),
            "3 Path not found: \"" + dir.File("no/such/dir.xml") + "\"");
  vp::TextFile f;
  vp::AssignFile(f, dir.File("out.xml"));
  vp::Rewrite(f);
  EXPECT_THROW(t.ReadFromOpenXMLFile(f, ""), vp::EInOutError);  // open for writing
  vp::CloseFile(f);
  EXPECT_THROW(t.WriteToOpenXMLFile(f, true, ""), vp::EInOutError);  // closed
}

}  // namespace
