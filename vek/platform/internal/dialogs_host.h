// What the host files of the standard dialog share; not part of the library's interface.
#ifndef VEK_PLATFORM_INTERNAL_DIALOGS_HOST_H_
#define VEK_PLATFORM_INTERNAL_DIALOGS_HOST_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vek/platform/dialogs.h"

namespace vek::platform::internal {

// The extended error that CommDlgExtendedError reports, set by each dialog.
void SetLastError(uint32_t Code);
// The hook set by SetDialogShownHook (empty when none).
const std::function<void(const TDialogShown&)>& ShownHook();
// The pairs of a filter text: description, mask list (a lone last description is dropped).
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& Filter);

}  // namespace vek::platform::internal

#endif  // VEK_PLATFORM_INTERNAL_DIALOGS_HOST_H_
