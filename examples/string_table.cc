// Builds a small table of cities, sorts it by name, saves it as an XML file and loads it back
// into a new table.
//
//   string_table FILE.xml
#include <cstdint>
#include <iostream>
#include <string>

#include "vek/dstruct/strtable.h"

namespace {

void Print(const char* title, const Dstruct::TStringArray& table) {
  std::cout << title << "\n";
  for (int32_t row = 1; row <= table.NrRows(); ++row)
    std::cout << "  " << table.GetString(0, row) << " | " << table.GetString(1, row) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: string_table FILE.xml\n";
    return 2;
  }
  const char* cities[][2] = {
      {"Vienna", "Austria"}, {"bern", "Switzerland"}, {"Oslo", "Norway"}, {"athens", "Greece"}};

  // Columns 0 and 1 (the constructor takes the last column's number), a row per city, room
  // for rows allocated eight at a time. Rows are numbered from 1.
  Dstruct::TStringArray table(1, 4, 8);
  int32_t row = 1;
  for (const auto& city : cities) {
    table.SetString(0, row, city[0]);
    table.SetString(1, row, city[1]);
    ++row;
  }
  row = table.AddRow();  // one more row at the end
  table.SetString(0, row, "Madrid");
  table.SetString(1, row, "Spain");
  Print("as built:", table);

  // Sorting ignores case and only reorders the rows' index; CommitSorting would make the
  // order permanent, UnSort undo it.
  table.Sort(0, true);
  Print("sorted by city:", table);

  table.SaveAsXMLFile(argv[1], "cities");
  Dstruct::TStringArray loaded(0, 1, 8);  // the file gives it its dimensions
  if (!loaded.LoadFromXMLFile(argv[1], "cities")) {
    std::cerr << "string_table: no table \"cities\" in " << argv[1] << "\n";
    return 1;
  }
  Print("loaded:", loaded);
  return 0;
}
