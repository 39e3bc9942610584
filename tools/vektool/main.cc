// vektool: the library's main jobs on the command line.
#include <cstdio>
#include <exception>
#include <map>
#include <vector>

#include "tools/vektool/command.h"

namespace vektool {
namespace {

struct Entry {
  int order;
  const char* name;
  SetupFn setup;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> e;
  return e;
}

int g_exit_code = kOk;

}  // namespace

bool RegisterCommand(const char* name, int order, SetupFn setup) {
  Entries().push_back({order, name, setup});
  return true;
}

void SetupAll(CLI::App& app) {
  std::multimap<std::pair<int, std::string>, SetupFn> sorted;
  for (const Entry& e : Entries()) sorted.emplace(std::make_pair(e.order, e.name), e.setup);
  for (auto& [key, setup] : sorted) setup(app);
}

void SetExitCode(int code) { g_exit_code = code; }
int GetExitCode() { return g_exit_code; }

}  // namespace vektool

int main(int argc, char** argv) {
  CLI::App app{"vektool: string, stream, file, checksum, colour and processor jobs of vekbase"};
  app.set_version_flag("--version", std::string("vektool ") + VEKTOOL_VERSION);
  app.require_subcommand(1);
  app.fallthrough(false);
  vektool::SetupAll(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int rc = app.exit(e);
    return rc == 0 ? 0 : vektool::kUsage;
  } catch (const vektool::Failure& f) {
    std::fprintf(stderr, "vektool: %s\n", f.what());
    return f.code();
  } catch (const std::exception& e) {
    std::string job = app.get_subcommands().empty() ? "vektool"
                                                    : app.get_subcommands().front()->get_name();
    std::fprintf(stderr, "vektool %s: %s\n", job.c_str(), e.what());
    return vektool::kUsage;
  }
  std::fflush(stdout);
  return vektool::GetExitCode();
}
