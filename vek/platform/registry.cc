/*
 * Keeps one process-wide list of classes and one of palette pages, both searched linearly.
 * Registering on a page also feeds the class list, so palette classes can be found by name.
 * Nothing here locks.
 */
#include "vek/platform/registry.h"

#include <algorithm>

#include "vek/platform/strutil.h"

namespace vek::platform {
namespace {

struct Registry {
  std::vector<const TClassInfo*> classes;
  std::vector<std::pair<std::string, std::vector<const TClassInfo*>>> pages;
};

// Built on first use, so registration from another file's static initialiser finds it ready.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

void RegisterClass(const TClassInfo& info) {
  // Only the address is stored, so `info` must outlive the registry.
  if (FindClass(info.ClassName) == nullptr) TheRegistry().classes.push_back(&info);
}

const TClassInfo* FindClass(const std::string& name) {
  for (const TClassInfo* c : TheRegistry().classes)
    if (SameTextAscii(c->ClassName, name)) return c;
  return nullptr;
}

void RegisterComponents(const std::string& page, std::initializer_list<const TClassInfo*> classes) {
  auto& pages = TheRegistry().pages;
  // Page names are matched exactly, unlike class names.
  auto it = std::find_if(pages.begin(), pages.end(), [&](auto& p) { return p.first == page; });
  if (it == pages.end()) {
    pages.emplace_back(page, std::vector<const TClassInfo*>{});
    it = pages.end() - 1;
  }
  for (const TClassInfo* c : classes) {
    RegisterClass(*c);
    if (std::find(it->second.begin(), it->second.end(), c) == it->second.end())
      it->second.push_back(c);
  }
}

std::vector<std::string> PalettePages() {
  std::vector<std::string> names;
  for (auto& p : TheRegistry().pages) names.push_back(p.first);
  return names;
}

std::vector<const TClassInfo*> ClassesOnPage(const std::string& page) {
  for (auto& p : TheRegistry().pages)
    if (p.first == page) return p.second;
  return {};
}

}  // namespace vek::platform
