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
  const char* name;     // as the user types it
  SetupFn setup;        // describes the job's command line and sets the callback that runs it
  const char* summary;  // its line in `vektool --help`, and the start of its description
};

// The setup of each job, defined in the cmd_<family>.cc of its family: it describes the job's
// command line on the App it is given and sets the callback that runs it.
void SetupInfo(CLI::App& app);
void SetupDemo(CLI::App& app);
void SetupExtract(CLI::App& app);
void SetupCpu(CLI::App& app);
void SetupTable(CLI::App& app);
void SetupHtml(CLI::App& app);
void SetupUu(CLI::App& app);
void SetupScramble(CLI::App& app);
void SetupDescramble(CLI::App& app);
void SetupStrff(CLI::App& app);
void SetupFormatdata(CLI::App& app);
void SetupTimestring(CLI::App& app);
void SetupBooltostr(CLI::App& app);
void SetupOem2ansi(CLI::App& app);
void SetupAnsi2oem(CLI::App& app);
void SetupLines(CLI::App& app);
void SetupXmltag(CLI::App& app);
void SetupMarks(CLI::App& app);
void SetupFrames(CLI::App& app);
void SetupIcons(CLI::App& app);
void SetupPrintMarks(CLI::App& app);
void SetupMark(CLI::App& app);
void SetupFrame(CLI::App& app);
void SetupRect(CLI::App& app);
void SetupSwatch(CLI::App& app);
void SetupColor(CLI::App& app);
void SetupCompile(CLI::App& app);
void SetupGrep(CLI::App& app);
void SetupReplace(CLI::App& app);
void SetupCrc16(CLI::App& app);
void SetupCrc32(CLI::App& app);
void SetupA85(CLI::App& app);
void SetupRle(CLI::App& app);
void SetupPerm(CLI::App& app);
void SetupComb(CLI::App& app);
void SetupCopy(CLI::App& app);
void SetupCopytree(CLI::App& app);
void SetupDeltree(CLI::App& app);
void SetupDelete(CLI::App& app);
void SetupTrash(CLI::App& app);
void SetupLs(CLI::App& app);
void SetupFind(CLI::App& app);
void SetupSize(CLI::App& app);
void SetupDrive(CLI::App& app);
void SetupEnv(CLI::App& app);
void SetupPassword(CLI::App& app);
void SetupAscheader(CLI::App& app);
void SetupSavedialog(CLI::App& app);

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
