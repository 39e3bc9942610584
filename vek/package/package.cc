#include "vek/package/package.h"

#include <array>

#include "vek/dstruct/register.h"
#include "vek/filesys/filecopy.h"
#include "vek/filesys/register.h"
#include "vek/streams/extract.h"
#include "vek/stringl/register.h"
#include "vek/stringl/scramble.h"
#include "vek/vekbase/types.h"

// A static program pulls this object file in through this symbol (the library's CMake target
// and pkg-config file ask the linker for it), so that the modules start there too.
extern "C" {
[[maybe_unused]] int vek_package_anchor = 0;
}

namespace vek::package {
namespace {

// One module's steps at load and unload; nullptr where the module has nothing to do. A start-up
// cannot fail and raises nothing. Whatever it touches must be constant-initialised data (no
// dynamic initialisation), since it runs before the other translation units of the library
// have been initialised.
struct Module {
  const char* name;
  void (*startup)();
  void (*shutdown)();
};

// Vekcolors, Univconst, Dstruct and Cpuid keep only constant tables built into the library
// (the colour table, the constants, the XML tag names, CPUFeatureNames), so they have nothing to
// set up or release; the command-word table of the extraction language is such a constant too,
// so Streams releases nothing.
constexpr std::array<Module, 8> kModules{{
    {"Vekbase", [] { Vekbase::ProcStat = 0; }, nullptr},
    {"Vekcolors", nullptr, nullptr},
    {"Univconst", nullptr, nullptr},
    // The scrambler works without a call by the program: its tables come from the default key
    // setting (kStandardScrambleKey unless replaced with SetScrambleDefaultKey).
    {"Stringl", [] { Stringl::InitScramble(Stringl::GetScrambleDefaultKey()); }, nullptr},
    // The ten marks of the extraction language start at 0.
    {"Streams", Streams::ClearExtractMarks, nullptr},
    // Releases the copy state's current destination name.
    {"Filesys", nullptr, Filesys::ResetCopyState},
    {"Dstruct", nullptr, nullptr},
    {"Cpuid", nullptr, nullptr},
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
  if (g_record_count < static_cast<int>(g_record.size()))
    g_record[g_record_count++] = {stop, module};
}

// Loading the library constructs this object; unloading destroys it.
struct Loader {
  Loader() {
    for (const Module& m : kModules) {
      if (m.startup != nullptr) m.startup();
      Note(false, m.name);
    }
  }
  ~Loader() {
    for (auto it = kModules.rbegin(); it != kModules.rend(); ++it) {
      if (it->shutdown != nullptr) it->shutdown();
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
