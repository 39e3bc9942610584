#include "vek/package/package.h"

#include <array>

#include "vek/dstruct/register.h"
#include "vek/filesys/register.h"
#include "vek/package/modules.h"
#include "vek/stringl/register.h"

// A static program pulls this object file in through this symbol (the library's CMake target
// and pkg-config file ask the linker for it), so that the modules start there too.
extern "C" {
[[maybe_unused]] int vek_package_anchor = 0;
}

namespace vek::package {
namespace {

struct Module {
  const char* name;
  void (*startup)();
  void (*shutdown)();
};

constexpr std::array<Module, 8> kModules{{
    {"Vekbase", Vekbase::ModuleStartup, Vekbase::ModuleShutdown},
    {"Vekcolors", Vekcolors::ModuleStartup, Vekcolors::ModuleShutdown},
    {"Univconst", Univconst::ModuleStartup, Univconst::ModuleShutdown},
    {"Stringl", Stringl::ModuleStartup, Stringl::ModuleShutdown},
    {"Streams", Streams::ModuleStartup, Streams::ModuleShutdown},
    {"Filesys", Filesys::ModuleStartup, Filesys::ModuleShutdown},
    {"Dstruct", Dstruct::ModuleStartup, Dstruct::ModuleShutdown},
    {"Cpuid", Cpuid::ModuleStartup, Cpuid::ModuleShutdown},
}};

// The record is a fixed array of (verb, module) pairs so that it needs no dynamic
// initialisation and survives until the very end of unloading.
struct Event {
  bool stop;
  const char* module;
};
constinit std::array<Event, 16> g_record{};
constinit int g_record_count = 0;
constinit TShutdownObserver g_observer = nullptr;

void Note(bool stop, const char* module) {
  if (g_record_count < static_cast<int>(g_record.size())) g_record[g_record_count++] = {stop, module};
}

// Loading the library constructs this object; unloading destroys it.
struct Loader {
  Loader() {
    for (const Module& m : kModules) {
      m.startup();
      Note(false, m.name);
    }
  }
  ~Loader() {
    for (auto it = kModules.rbegin(); it != kModules.rend(); ++it) {
      it->shutdown();
      Note(true, it->name);
      if (g_observer != nullptr) g_observer(it->name);
    }
  }
};

// Constructed before the ordinary objects of the library, destroyed after them.
__attribute__((init_priority(200))) Loader g_loader;

}  // namespace

const std::vector<std::string>& ModuleNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Module& m : kModules) v.push_back(m.name);
    return v;
  }();
  return names;
}

std::vector<std::string> LifecycleRecord() {
  std::vector<std::string> r;
  for (int i = 0; i < g_record_count; ++i)
    r.push_back(std::string(g_record[i].stop ? "stop " : "start ") + g_record[i].module);
  return r;
}

void SetShutdownObserver(TShutdownObserver observer) { g_observer = observer; }

void RegisterAllComponents() {
  Stringl::Register();
  Filesys::Register();
  Dstruct::Register();
}

}  // namespace vek::package
