// How vektool's jobs plug in. Each job family lives in its own cmd_<family>.cc; a job is a
// setup function, declared in jobs.h and named in the table of jobs (jobs.cc, in --help order,
// with the job's summary), that describes the job's command line on the App it is given and
// sets the callback that runs it:
//
//   void vektool::SetupLines(CLI::App& app) {
//     auto files = std::make_shared<std::vector<std::string>>();
//     vektool::AddInputFiles(app, *files);
//     app.callback([files] { ... });
//   }
//
// Each job is parsed by an App of its own, named "vektool JOB". Exit codes: 0 success, 1
// "nothing found" for a job that searches, 2 a usage or input error. A job reports an input
// error by throwing vektool::Failure (main writes "vektool JOB: message" on standard error);
// any library exception that escapes is reported the same way and exits 2.
#ifndef VEKTOOL_COMMAND_H_
#define VEKTOOL_COMMAND_H_

#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

namespace vektool {

enum ExitCode : int { kOk = 0, kNothingFound = 1, kUsage = 2 };

using SetupFn = void (*)(CLI::App& app);

// Adds `more` to the job's description, which begins with the job's summary in the table of
// jobs (jobs.cc), and returns the App.
inline CLI::App* Describe(CLI::App& app, const std::string& more) {
  app.description(app.get_description() + more);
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

#endif  // VEKTOOL_COMMAND_H_
