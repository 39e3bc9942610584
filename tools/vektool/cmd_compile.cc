// vektool compile: the tokens a regular expression compiles to.
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/help.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/stringl/grep.h"

// Compiles the pattern with a TGrep told not to stop on errors, prints the token text in either
// case, and lets the error code decide the exit code.
void vektool::SetupCompile(CLI::App& app) {
  auto* cmd = vektool::Describe(app, std::string("\n\n") + vektool::kPatternLanguage);
  auto ignore_case = std::make_shared<bool>(false);
  auto pattern = std::make_shared<std::string>();
  cmd->add_flag("-i,--ignore-case", *ignore_case, "compile without regard to case");
  cmd->add_option("PATTERN", *pattern,
                  "the regular expression (use -- before one starting "
                  "with '-')")
      ->required();
  cmd->callback([ignore_case, pattern] {
    Stringl::TGrep grep(nullptr);
    // Both settings come before SetRegExp, so they are in force when the pattern is handed over.
    grep.SetStopOnError(false);
    grep.SetIgnoreCase(*ignore_case);
    grep.SetRegExp(*pattern);
    vektool::WriteOut(grep.PrintRegExpText());
    // A faulty pattern ends with kNothingFound, after its text has been written.
    vektool::SetExitCode(grep.ErrorCode() == 0 ? vektool::kOk : vektool::kNothingFound);
  });
}
