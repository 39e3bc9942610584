// vektool table: string tables between tab-separated text and their XML block files, and
// sorting a table by one column.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vektool/args.h"
#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/dstruct/strtable.h"
#include "vek/dstruct/xmlscan.h"
#include "vek/platform/types.h"

namespace {

using Dstruct::TStringArray;

// Rows are allocated this many at a time, in the tables the job builds and in those it reads.
constexpr int32_t kAllocRowsBy = 1024;

// Splits the input into lines at LF (a CR before the LF is dropped; a last line without LF
// counts, an empty rest after the last LF does not) and each line into fields at TAB.
std::vector<std::vector<std::string_view>> SplitTsv(std::string_view text) {
  std::vector<std::vector<std::string_view>> rows;
  while (!text.empty()) {
    size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view>& fields = rows.emplace_back();
    for (;;) {
      size_t tab = line.find('\t');
      fields.push_back(line.substr(0, tab));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
  }
  return rows;
}

// A field the block format cannot carry back unchanged is refused rather than cut.
void CheckField(std::string_view field, size_t row, size_t col) {
  const char* why = nullptr;
  if (field.size() > vek::platform::kShortStringMax) {
    why = "is longer than 255 bytes";
  } else if (field.find('>') != std::string_view::npos) {
    why = "contains '>'";
  } else if (field.find("</") != std::string_view::npos) {
    why = "contains \"</\"";
  }
  if (why) {
    throw vektool::Failure("line " + std::to_string(row) + ", field " + std::to_string(col + 1) +
                           " " + why + ", which a table cell cannot hold");
  }
}

std::unique_ptr<TStringArray> TableFromTsv(const std::string& text) {
  const auto rows = SplitTsv(text);
  if (rows.empty()) throw vektool::Failure("the input has no lines");
  size_t widest = 0;
  for (const auto& fields : rows) widest = std::max(widest, fields.size());
  if (rows.size() > INT32_MAX || widest > INT32_MAX)
    throw vektool::Failure("the table is too large");
  const int32_t last_col = std::max<int32_t>(1, static_cast<int32_t>(widest) - 1);
  // A block the reader would refuse is not written.
  const std::string refusal =
      TStringArray::XMLSizeRefusal(last_col, static_cast<int64_t>(rows.size()), kAllocRowsBy);
  if (!refusal.empty())
    throw vektool::Failure("the table is too large for its block to be read back: " + refusal);
  auto table =
      std::make_unique<TStringArray>(last_col, static_cast<int32_t>(rows.size()), kAllocRowsBy);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      CheckField(rows[r][c], r + 1, c);
      if (!rows[r][c].empty()) {
        table->SetString(static_cast<int32_t>(c), static_cast<int32_t>(r) + 1, rows[r][c]);
      }
    }
  }
  return table;
}

// Loads the block `id` of the file. No such block is "nothing found" (exit 1); a block cut
// off before its closing line is an input error.
// Bytes are read through the input's blocks, so only the table is held; UTF-8 text is
// converted whole first.
std::unique_ptr<TStringArray> LoadTable(const std::string& path, const std::string& id) {
  std::string text;
  std::optional<vektool::Input> in;
  std::unique_ptr<Dstruct::XMLSource> src;
  if (vektool::TextIsUtf8()) {
    text = vektool::ReadText(path);
    src = std::make_unique<Dstruct::XMLMemorySource>(text);
  } else {
    in.emplace(path);
    src = std::make_unique<Dstruct::XMLStreamSource>(*in);
  }
  const std::string name = vektool::IsStdin(path) ? "standard input" : "'" + path + "'";
  auto table = std::make_unique<TStringArray>(1, 1, kAllocRowsBy);
  bool found = false, complete = false;
  try {
    complete = table->ReadXMLBlock(*src, id, found);
  } catch (const Dstruct::EVEKDStructError& e) {
    throw vektool::Failure(name + ": " + e.what());
  }
  const std::string which = id.empty() ? "table block" : "table block with id '" + id + "'";
  if (!found) throw vektool::Failure(name + " holds no " + which, vektool::kNothingFound);
  if (!complete)
    throw vektool::Failure(name + ": the " + which +
                           " is cut off before "
                           "its closing line");
  return table;
}

// Writes the rows to standard output as they are put together.
void WriteTsv(const TStringArray& t) {
  vektool::TextOutput out;
  std::string line;
  for (int32_t r = 1; r <= t.NrRows(); ++r) {
    line.clear();
    for (int32_t c = 0; c <= t.NrCols(); ++c) {
      if (c > 0) line += '\t';
      line += t.CellView(c, r);
    }
    line += '\n';
    out.Add(line);
  }
  out.Flush();
}

}  // namespace

void vektool::SetupTable(CLI::App& app) {
  auto* cmd = &app;
  cmd->require_subcommand(1);
  auto id = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();

  auto* tsv2xml = cmd->add_subcommand("tsv2xml",
                                      "Read tab-separated lines (row r is line r, "
                                      "columns 0, 1, 2 …) and write the XML block");
  tsv2xml->add_option("--id", *id, "identifier of the block");
  vektool::AddInputFile(*tsv2xml, *file);
  vektool::AddCharsetOption(tsv2xml);
  tsv2xml->callback([id, file] {
    auto table = TableFromTsv(vektool::ReadText(*file));
    vektool::WriteText(table->XMLBlock(true, *id));
  });

  auto load = [](const std::string& path, const std::string& ident) {
    return LoadTable(path, ident);
  };

  auto* xml2tsv = cmd->add_subcommand("xml2tsv",
                                      "Load a table block and write its rows as "
                                      "tab-separated lines");
  xml2tsv->add_option("--id", *id,
                      "identifier of the block (any case; the first block when "
                      "absent)");
  vektool::AddInputFile(*xml2tsv, *file, "XML file");
  vektool::AddCharsetOption(xml2tsv);
  xml2tsv->callback([id, file, load] { WriteTsv(*load(*file, *id)); });

  auto column = std::make_shared<int32_t>(0);
  auto desc = std::make_shared<bool>(false);
  auto* sort = cmd->add_subcommand("sort",
                                   "Load a table block, sort its rows by one column "
                                   "(ignoring case) and write the block");
  sort->add_option("--column", *column, "column to sort by (0 … the last column)")->required();
  sort->add_flag("--desc", *desc, "sort in descending order");
  sort->add_option("--id", *id, "identifier of the block");
  vektool::AddInputFile(*sort, *file, "XML file");
  vektool::AddCharsetOption(sort);
  sort->callback([id, file, column, desc, load] {
    auto table = load(*file, *id);
    if (*column < 0 || *column > table->NrCols()) {
      throw vektool::Failure("--column " + std::to_string(*column) +
                             " is not a column of the "
                             "table (0 … " +
                             std::to_string(table->NrCols()) + ")");
    }
    vektool::Progress progress("sorting");
    table->OnPercentDone = [&progress](vek::platform::TObject*, int32_t percent) {
      progress.Update(percent);
    };
    table->Sort(*column, !*desc);
    progress.Done();
    vektool::WriteText(table->XMLBlock(true, *id));
  });
}
