// The standard save dialog on Windows: the common dialog library's GetSaveFileNameA.
#include <algorithm>
#include <cstring>

#include "vek/platform/dialogs.h"
#include "vek/platform/internal/dialogs_host.h"

#include <windows.h>

#include <commdlg.h>

namespace vek::platform {

bool TSaveDialog::Execute() {
  std::string filter;
  for (auto& [desc, mask] : internal::FilterPairs(Filter)) {
    filter += desc;
    filter.push_back('\0');
    filter += mask;
    filter.push_back('\0');
  }
  // Each description and mask ends in its own NUL; this extra one closes the list, as the dialog
  // requires.
  filter.push_back('\0');
  std::vector<char> file(32768, '\0');
  // Copying at most size - 1 bytes into the zeroed buffer keeps the name terminated.
  std::memcpy(file.data(), FileName.data(), std::min(FileName.size(), file.size() - 1));
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
  ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  BOOL ok = GetSaveFileNameA(&ofn);
  // Cancelling also returns FALSE, but with an extended error of 0, which tells it apart from a
  // failure.
  internal::SetLastError(ok ? 0 : ::CommDlgExtendedError());
  if (ok) FileName = file.data();
  return ok != 0;
}

// Does nothing, since Execute calls GetSaveFileNameA directly.
void SetDialogLibrary(const std::string&) {}

}  // namespace vek::platform
