// The table of vektool's jobs, which the command line, `vektool --help` and the manual page
// all read.
#ifndef VEKTOOL_JOBS_H_
#define VEKTOOL_JOBS_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "tools/vektool/command.h"

namespace vektool {

struct Job {
  const char* name;  // as the user types it
  SetupFn setup;     // describes the job's command line and sets the callback that runs it
};

// Every job, in the order `vektool --help` lists them.
std::span<const Job> Jobs();

// The job named `name`, or nullptr.
const Job* FindJob(std::string_view name);

// An App for one job, named "vektool JOB", with every non-option argument a positional on
// every host (no "/option" forms).
std::unique_ptr<CLI::App> MakeApp(const Job& job);

// The text of `vektool --help`: the usage, a line on each job (the first sentence of its
// description) and the exit status.
std::string TopHelp();

}  // namespace vektool

#endif  // VEKTOOL_JOBS_H_
