// How vektool's jobs plug in. Each job lives in its own cmd_<job>.cc and registers a setup
// function that adds its subcommand to the application:
//
//   VEKTOOL_COMMAND(lines, 30) {
//     auto* cmd = app.add_subcommand("lines", "Count the LF-ended lines of a file");
//     auto file = std::make_shared<std::string>();
//     cmd->add_option("FILE", *file, "input file (standard input when absent)");
//     cmd->callback([file] { ... vektool::SetExitCode(0); });
//   }
//
// The number orders the subcommands in --help. Exit codes: 0 success, 1 "nothing found" for
// a job that searches, 2 a usage or input error (message on standard error). A job reports an
// input error by throwing vektool::Failure; any library exception that escapes is reported with
// the job's name and exits 2.
#ifndef VEKTOOL_COMMAND_H_
#define VEKTOOL_COMMAND_H_

#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

namespace vektool {

enum ExitCode : int { kOk = 0, kNothingFound = 1, kUsage = 2 };

using SetupFn = void (*)(CLI::App& app);
bool RegisterCommand(const char* name, int order, SetupFn setup);
void SetupAll(CLI::App& app);

// The exit code the process ends with (0 unless a job sets another).
void SetExitCode(int code);
int GetExitCode();

// An error that ends the job: `message` goes to standard error, the process exits `code`.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message, int code = kUsage)
      : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace vektool

#define VEKTOOL_COMMAND(id, order)                                                    \
  static void vektool_setup_##id(CLI::App& app);                                      \
  [[maybe_unused]] static const bool vektool_registered_##id =                        \
      ::vektool::RegisterCommand(#id, order, vektool_setup_##id);                     \
  static void vektool_setup_##id(CLI::App& app)

#endif  // VEKTOOL_COMMAND_H_
