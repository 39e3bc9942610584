// The standard save dialog: GetSaveFileNameA on Windows; on other hosts the GTK 3 file
// chooser, when the GTK 3 library can be loaded and a display can be opened. GTK is loaded by
// the first dialog shown, not when the program starts. Without the library or a display the
// dialog fails at once with the extended error CDERR_DIALOGFAILURE.
#ifndef VEK_PLATFORM_DIALOGS_H_
#define VEK_PLATFORM_DIALOGS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vek::platform {

// The extended error of a dialog that could not be created.
inline constexpr uint32_t CDERR_DIALOGFAILURE = 0xFFFF;

class TSaveDialog {
 public:
  // Pairs of a description and a mask list separated by '|' ("Text|*.txt;*.log|All|*.*").
  std::string Filter;
  std::string Title;
  std::string InitialDir;
  // Offered to the user (its directory part, when there is one, wins over InitialDir) and the
  // chosen name afterwards.
  std::string FileName;

  // Runs the dialog modally; true when the user confirmed a name (then in FileName).
  bool Execute();
};

// The extended error code of the last dialog: 0 after a confirmed or cancelled dialog.
uint32_t CommDlgExtendedError();

// What a shown dialog reports about itself, read back from the dialog.
struct TDialogShown {
  std::string Title;
  std::string Folder;
  std::string Name;
  std::vector<std::string> FilterNames;
  std::vector<std::string> FilterPatterns;  // the patterns of each filter, joined by ';'
};
// Names the GTK 3 library that the next dialog loads (empty: the system's, "libgtk-3.so.0").
// For tests: a name that does not exist shows the dialog failing as on a host without GTK.
// A library once loaded stays loaded. Windows ignores the name.
void SetDialogLibrary(const std::string& Name);

// Called when a dialog has appeared (for tests and tools); empty to stop.
void SetDialogShownHook(std::function<void(const TDialogShown&)> Hook);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_DIALOGS_H_
