// How vektool's jobs plug in. Each job family lives in its own cmd_<family>.cc; a job is a
// setup function that describes the job's command line on the App it is given and sets the
// callback that runs it:
//
//   VEKTOOL_COMMAND(lines) {
//     auto* cmd = vektool::Describe(app, "lines", "Count the LF-ended lines of a file");
//     auto file = std::make_shared<std::string>();
//     cmd->add_option("FILE", *file, "input file (standard input when absent)");
//     cmd->callback([file] { ... });
//   }
//
// The one table of jobs, in --help order, is in main.cc; each job is parsed by an App of its
// own, named "vektool JOB". Exit codes: 0 success, 1 "nothing found" for a job that searches,
// 2 a usage or input error. A job reports an input error by throwing vektool::Failure (main
// writes "vektool JOB: message" on standard error); any library exception that escapes is
// reported the same way and exits 2.
#ifndef VEKTOOL_COMMAND_H_
#define VEKTOOL_COMMAND_H_

#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

namespace vektool {

enum ExitCode : int { kOk = 0, kNothingFound = 1, kUsage = 2 };

using SetupFn = void (*)(CLI::App& app);

// Gives the job's App its description and returns it (`name` is the job's name in the table,
// kept beside the text for the reader).
inline CLI::App* Describe(CLI::App& app, const char* name, const std::string& help) {
  (void)name;
  app.description(help);
  return &app;
}

// Writes "vektool JOB: message" on standard error, for a job that goes on after an error
// (and then ends with exit code 2).
void ReportError(const std::string& message);

// The exit code the process ends with (0 unless a job sets another).
void SetExitCode(int code);
int GetExitCode();

// An error that ends the job: `message` goes to standard error after "vektool JOB: ", the
// process exits `code`.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message, int code = kUsage)
      : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace vektool

// Defines the setup of job `id`; main.cc's table names it.
#define VEKTOOL_COMMAND(id)                                    \
  namespace vektool {                                          \
  void Setup_##id(CLI::App& app);                              \
  }                                                            \
  void vektool::Setup_##id(CLI::App& app)

#endif  // VEKTOOL_COMMAND_H_
