// Reading a job's arguments: numbers, colours and input files, with one wording for every job.
// A word that is not what its argument must be raises Failure as "NAME: 'TEXT' is not …",
// naming the argument (VALUE, WIDTH, pen …) and what it must be.
#ifndef VEKTOOL_ARGS_H_
#define VEKTOOL_ARGS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "vek/platform/graphics.h"
#include "vek/platform/types.h"

namespace vektool {

// A decimal number as the library reads one (StrToFloat), or nan, inf, infinity with an
// optional sign, in any case.
vek::platform::Extended ReadNumber(const std::string& name, const std::string& text);

// A decimal integer (or $ / 0x hexadecimal, as StrToInt reads them) from lo to hi.
int32_t ReadInteger(const std::string& name, const std::string& text, int32_t lo = INT32_MIN,
                    int32_t hi = INT32_MAX);

// A colour as decimal or 0x hexadecimal (a negative decimal is its 32-bit two's complement),
// or a colour identifier such as clRed.
vek::platform::TColor ReadColor(const std::string& name, const std::string& text);

// The optional FILE argument of a job that reads one input: standard input when it is absent
// or "-".
CLI::Option* AddInputFile(CLI::App& job, std::string& file, const std::string& what = "input file");

// FILE...: the inputs of a job that reads several, standard input when there are none; `more`
// is said of them after that.
CLI::Option* AddInputFiles(CLI::App& job, std::vector<std::string>& files,
                           const std::string& more = "");

// Runs fn(name) on each input of a job that reads several, in order (standard input, "-", when
// `files` is empty), until fn returns false. An input that cannot be read (fn raises Failure)
// is named on standard error and the others still go through. Returns whether every input
// that was tried went through.
bool ForEachInput(const std::vector<std::string>& files,
                  const std::function<bool(const std::string& name)>& fn);

}  // namespace vektool

#endif  // VEKTOOL_ARGS_H_
