// Searches a text file for dates with TGrep, line by line, then rewrites every date in it from
// 2026-12-24 to 24.12.2026 with SearchAndReplace.
//
//   grep_replace FILE
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "vek/streams/replace.h"
#include "vek/stringl/grep.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: grep_replace FILE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "grep_replace: cannot open " << argv[1] << "\n";
    return 2;
  }
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string text = whole.str();

  // Five tokens: digits, '-', digits, '-', digits. A '-' right after a set must be quoted,
  // or the compiler would take it for a range; SetRegExp raises EVEKStringlError for a
  // pattern that does not compile.
  const std::string date = "[0-9]+\\-[0-9]+\\-[0-9]+";
  Stringl::TGrep grep(nullptr);
  grep.SetRegExp(date);

  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (grep.MatchString(line))  // positions are 1-based, the end inclusive
      std::cout << number << ":" << grep.MatchStart() << "-" << grep.MatchEnd() << ": " << line
                << "\n";
  }

  // @1 … @9 insert the text each token matched: year, month and day are tokens 1, 3 and 5.
  std::cout << Streams::SearchAndReplace(text, date, "@5.@3.@1");
  return 0;
}
