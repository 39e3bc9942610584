/*
 * Holds the last error and the shown hook, unguarded by any lock, for the host dialogs and their
 * callers, and cuts filter text into pairs.
 */
#include "vek/platform/dialogs.h"

#include "vek/platform/internal/dialogs_host.h"

namespace vek::platform {

namespace {

uint32_t g_last_error = 0;

// Being a function-local static, the hook is constructed on first use, so even a call made during
// static initialisation finds it ready.
std::function<void(const TDialogShown&)>& Hook() {
  static std::function<void(const TDialogShown&)> hook;
  return hook;
}

}  // namespace

namespace internal {

void SetLastError(uint32_t Code) { g_last_error = Code; }

const std::function<void(const TDialogShown&)>& ShownHook() { return Hook(); }

std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The `<=` keeps an empty last part: "a|b|" gives "a", "b" and "".
  while (start <= filter.size() && !filter.empty()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> out;
  // An unpaired last part is dropped, so "a|b|" yields only (a, b).
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
  return out;
}

}  // namespace internal

void SetDialogShownHook(std::function<void(const TDialogShown&)> h) { Hook() = std::move(h); }

uint32_t CommDlgExtendedError() { return g_last_error; }

}  // namespace vek::platform
