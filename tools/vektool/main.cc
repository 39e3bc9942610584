// vektool: the library's main jobs on the command line.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"

namespace vektool {

#define VEKTOOL_DECLARE_SETUP(id, name) void Setup_##id(CLI::App& app);
#define VEKTOOL_JOBS(X)                                                                       \
  X(info, "info") X(demo, "demo") X(extract, "extract") X(cpu, "cpu") X(table, "table")        \
  X(html, "html") X(uu, "uu") X(scramble, "scramble") X(descramble, "descramble")              \
  X(strff, "strff") X(formatdata, "formatdata") X(timestring, "timestring")                    \
  X(booltostr, "booltostr") X(oem2ansi, "oem2ansi") X(ansi2oem, "ansi2oem") X(lines, "lines")  \
  X(xmltag, "xmltag") X(marks, "marks") X(frames, "frames") X(icons, "icons")                  \
  X(print_marks, "print-marks") X(mark, "mark") X(frame, "frame") X(rect, "rect")              \
  X(color, "color") X(compile, "compile") X(grep, "grep") X(replace, "replace")                \
  X(crc16, "crc16") X(crc32, "crc32") X(a85, "a85") X(rle, "rle") X(perm, "perm")              \
  X(comb, "comb") X(copy, "copy") X(copytree, "copytree") X(deltree, "deltree")                \
  X(delete, "delete") X(trash, "trash") X(ls, "ls") X(find, "find") X(size, "size")            \
  X(drive, "drive") X(env, "env") X(password, "password") X(ascheader, "ascheader")            \
  X(savedialog, "savedialog")
VEKTOOL_JOBS(VEKTOOL_DECLARE_SETUP)

namespace {

struct Job {
  const char* name;
  SetupFn setup;
};

// The jobs, in the order --help lists them.
#define VEKTOOL_JOB_ENTRY(id, name) {name, Setup_##id},
const Job kJobs[] = {VEKTOOL_JOBS(VEKTOOL_JOB_ENTRY)};

int g_exit_code = kOk;
const CLI::App* g_app = nullptr;  // the job being run

// An App for one job, named as a user calls it, with every non-option argument a positional
// on every host (no "/option" forms).
std::unique_ptr<CLI::App> MakeApp(const Job& job) {
  auto app = std::make_unique<CLI::App>("", std::string("vektool ") + job.name);
  app->allow_windows_style_options(false);
  job.setup(*app);
  return app;
}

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

std::string TopHelp() {
  std::string out = "vektool: string, stream, file, checksum, colour and processor jobs of "
                    "vekbase\n\nUsage: vektool JOB [ARGUMENTS]\n       vektool JOB --help\n"
                    "       vektool --version\n\nJobs:\n";
  for (const Job& job : kJobs) {
    std::string name = job.name;
    name.resize(std::max<size_t>(name.size() + 1, 13), ' ');
    // The description's first sentence ("FILE..." does not end one).
    const std::string about = MakeApp(job)->get_description();
    size_t end = about.find('\n');
    for (size_t dot = about.find(". "); dot < end; dot = about.find(". ", dot + 1))
      if (dot == 0 || about[dot - 1] != '.') end = dot;
    out += "  " + name + about.substr(0, end) + "\n";
  }
  out += "\nA FILE argument of - (or none, where FILE is optional) is standard input.\n"
         "Exit status: 0 done, 1 nothing found (grep, replace, ...), 2 a usage or input "
         "error, named on standard error as \"vektool JOB: ...\".\n";
  return out;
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
  if (args[0] == "--version") {
    return vektool::Finish("vektool", vektool::kOk, [] {
      vektool::WriteOut(std::string("vektool ") + VEKTOOL_VERSION + "\n");
    });
  }
  const vektool::Job* job = nullptr;
  for (const vektool::Job& j : vektool::kJobs)
    if (args[0] == j.name) job = &j;
  if (job == nullptr) {
    Err("vektool: unknown job '" + args[0] + "' — vektool --help lists the jobs");
    return vektool::kUsage;
  }
  std::unique_ptr<CLI::App> app = vektool::MakeApp(*job);
  vektool::g_app = app.get();
  args.erase(args.begin());
  // A job that takes only positionals takes every argument as one, "-inf" and "-x" too.
  const bool asks_help = std::find_if(args.begin(), args.end(), [](const std::string& a) {
                           return a == "--help" || a == "-h";
                         }) != args.end();
  if (!asks_help && app->get_subcommands({}).empty() &&
      app->get_options([](const CLI::Option* o) {
        return o->nonpositional() && o->get_name() != "--help";
      }).empty() &&
      !args.empty())
    args.insert(args.begin(), "--");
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
    if (what == "A subcommand is required") {
      std::string names;
      for (const CLI::App* sub : app->get_subcommands({})) names += " " + sub->get_name();
      what = "a job is required:" + names;
    }
    Err("vektool " + vektool::JobPath(*app) + ": " + what + " (vektool " +
        vektool::JobPath(*app) + " --help explains it)");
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
