// The one rule by which vektool tells options from the other arguments, for every job:
//
//   - "--" ends the options: everything after it is an argument, whatever it looks like
//     (`vektool crc32 -- -dash.txt` reads the file "-dash.txt");
//   - before it, a word that starts with '-' is an option of the job (or of the sub-job named
//     before it), "-" alone is standard input, and a negative number ("-3.5", "-1e5", "-inf")
//     is an argument of a job that takes arguments;
//   - any other word that starts with '-' is an unknown option: a usage error (exit 2).
//
// Options may come before, between and after the arguments; short flags may be grouped (-in),
// and a value may follow its option as the next word, after '=' (--id=x) or glued to a short
// one (-e x, -ex).
#ifndef VEKTOOL_CMDLINE_H_
#define VEKTOOL_CMDLINE_H_

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace vektool {

// Puts a job's words (after the job's name) in the order the parser takes them: the options
// and sub-job names as given, then "--" and the arguments. Raises Failure ("unknown option
// '-x'") for a word the rule above calls an unknown option. "--help" and "-h" are options of
// every job.
std::vector<std::string> ArrangeArguments(const CLI::App& job,
                                          const std::vector<std::string>& words);

// Whether `word` reads as a negative number: '-' then a digit, or '.' and a digit, or "inf"
// or "nan" in any case.
bool IsNegativeNumber(const std::string& word);

}  // namespace vektool

#endif  // VEKTOOL_CMDLINE_H_
