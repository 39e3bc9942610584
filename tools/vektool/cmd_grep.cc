// vektool grep: the lines of a file in which a regular expression matches.
#include <memory>
#include <string>
#include <string_view>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/stringl/grep.h"

VEKTOOL_COMMAND(grep, 41) {
  auto* cmd = app.add_subcommand(
      "grep", "Print the lines (split at LF, a CR before it dropped) in which PATTERN matches; "
              "exit 1 when none does");
  auto ignore_case = std::make_shared<bool>(false);
  auto positions = std::make_shared<bool>(false);
  auto pattern = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_flag("-i,--ignore-case", *ignore_case, "match without regard to case");
  cmd->add_flag("--positions", *positions,
                "print LINE:START-END of the first match instead of the line");
  cmd->add_option("PATTERN", *pattern, "the regular expression")->required();
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([=] {
    Stringl::TGrep grep(nullptr);
    grep.SetStopOnError(false);
    grep.SetIgnoreCase(*ignore_case);
    grep.SetRegExp(*pattern);
    if (grep.ErrorCode() != 0)
      throw vektool::Failure("grep: pattern '" + *pattern + "': " +
                             Stringl::GrepErrorText(grep.ErrorCode()));
    const std::string input = vektool::ReadInput(*file);
    const std::string_view all(input);
    vektool::Progress progress("grep");
    std::string out;
    bool any = false;
    int64_t number = 0;
    for (size_t at = 0; at < all.size();) {
      size_t lf = all.find('\n', at);
      size_t next = lf == std::string_view::npos ? all.size() : lf + 1;
      std::string_view line = all.substr(at, next - at);
      if (lf != std::string_view::npos) {
        line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      }
      ++number;
      grep.SetSearchStartPos(1);
      if (grep.MatchString(line)) {
        any = true;
        if (*positions) {
          out += std::to_string(number) + ":" + std::to_string(grep.MatchStart()) + "-" +
                 std::to_string(grep.MatchEnd()) + "\n";
        } else {
          out.append(line);
          out += '\n';
        }
        if (out.size() >= (1u << 20)) {
          vektool::WriteOut(out);
          out.clear();
        }
      }
      at = next;
      progress.Update(static_cast<int>(static_cast<double>(at) * 100.0 / all.size()));
    }
    progress.Done();
    vektool::WriteOut(out);
    vektool::SetExitCode(any ? vektool::kOk : vektool::kNothingFound);
  });
}
