// vektool: the library's main jobs on the command line.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "tools/vektool/cmdline.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "tools/vektool/manpage.h"

namespace vektool {

namespace {

int g_exit_code = kOk;
const CLI::App* g_app = nullptr;  // the job being run

void Err(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// Writes what `write` writes, then the rest of standard output, and closes it: `code`, or 2
// after "WHO: cannot write standard output: REASON" when any of that fails.
int Finish(const std::string& who, int code, const std::function<void()>& write = {}) {
  try {
    if (write) write();
    FinishOutput();
  } catch (const Failure& f) {
    Err(who + ": " + f.what());
    return f.code();
  }
  return code;
}

// Before the message of a job that failed: its output so far, as far as it can be written.
void FinishAfterFailure() {
  try {
    FinishOutput();
  } catch (const Failure&) {
  }
}

// The job's name and the sub-job that ran, for messages ("a85 decode").
std::string JobPath(const CLI::App& app) {
  std::string path = app.get_name().substr(8);  // after "vektool "
  for (const CLI::App* sub = &app;;) {
    auto subs = sub->get_subcommands();
    if (subs.empty()) break;
    sub = subs.front();
    path += " " + sub->get_name();
  }
  return path;
}

}  // namespace

void ReportError(const std::string& message) {
  WriteOut({});  // what is held for standard output goes out before the message
  Err("vektool " + (g_app ? JobPath(*g_app) : std::string("?")) + ": " + message);
}

void SetExitCode(int code) { g_exit_code = code; }
int GetExitCode() { return g_exit_code; }

}  // namespace vektool

int main(int argc, char** argv) {
  using vektool::Err;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    Err("vektool: a job is required — vektool --help lists the jobs");
    return vektool::kUsage;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    return vektool::Finish("vektool", vektool::kOk, [] { vektool::WriteOut(vektool::TopHelp()); });
  }
  if (args[0] == "--manpage") {  // for the build, which installs the page
    return vektool::Finish("vektool", vektool::kOk,
                           [] { vektool::WriteOut(vektool::ManPage(VEKTOOL_VERSION)); });
  }
  if (args[0] == "--version") {
    return vektool::Finish("vektool", vektool::kOk, [] {
      vektool::WriteOut(std::string("vektool ") + VEKTOOL_VERSION + "\n");
    });
  }
  const vektool::Job* job = vektool::FindJob(args[0]);
  if (job == nullptr) {
    Err("vektool: unknown job '" + args[0] + "' — vektool --help lists the jobs");
    return vektool::kUsage;
  }
  std::unique_ptr<CLI::App> app = vektool::MakeApp(*job);
  vektool::g_app = app.get();
  args.erase(args.begin());
  try {
    args = vektool::ArrangeArguments(*app, args);
  } catch (const vektool::Failure& f) {
    Err("vektool " + vektool::JobPath(*app) + ": " + f.what());
    return f.code();
  }
  std::reverse(args.begin(), args.end());  // the order CLI11 takes them in
  try {
    app->parse(args);
  } catch (const CLI::CallForHelp&) {
    // The help of the job, or of the sub-job asked about.
    const CLI::App* shown = app.get();
    std::string above;  // the names before the shown one, for its usage line
    while (!shown->get_subcommands().empty()) {
      above += (above.empty() ? "" : " ") + shown->get_name();
      shown = shown->get_subcommands().front();
    }
    return vektool::Finish("vektool " + vektool::JobPath(*app), vektool::kOk,
                           [&] { vektool::WriteOut(shown->help(above)); });
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&e) !=
        nullptr) {  // named as the user gave them, without the "--"
      std::string extra;
      for (const std::string& w : app->remaining(true))
        if (w != "--") extra += (extra.empty() ? "'" : " '") + w + "'";
      what = "too many arguments: " + extra;
    }
    if (what == "A subcommand is required") {
      std::string names;
      for (const CLI::App* sub : app->get_subcommands({})) names += " " + sub->get_name();
      what = "a job is required:" + names;
    }
    Err("vektool " + vektool::JobPath(*app) + ": " + what + " (vektool " + vektool::JobPath(*app) +
        " --help explains it)");
    return vektool::kUsage;
  } catch (const vektool::Failure& f) {
    vektool::FinishAfterFailure();
    Err("vektool " + vektool::JobPath(*app) + ": " + f.what());
    return f.code();
  } catch (const std::exception& e) {
    vektool::FinishAfterFailure();
    Err("vektool " + vektool::JobPath(*app) + ": " + e.what());
    return vektool::kUsage;
  }
  return vektool::Finish("vektool " + vektool::JobPath(*app), vektool::GetExitCode());
}
