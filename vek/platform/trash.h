// The recycle bin. On Windows the shell's file operation (SHFileOperationA, delete with undo,
// no confirmation). On other hosts the freedesktop.org trash: the home trash
// ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash) for files on the file system that
// holds it, else the trash at the top of the file's own file system ($top/.Trash/$uid when an
// administrator has prepared it, else $top/.Trash-$uid). The file moves to files/ under a name
// unique there, and info/<name>.trashinfo records its percent-encoded original path and the
// deletion date, so that the desktop's trash tools list and restore it.
#ifndef VEK_PLATFORM_TRASH_H_
#define VEK_PLATFORM_TRASH_H_

#include <cstdint>
#include <string>

namespace vek::platform {

// Moves the file or link `FullName` (a full path name) to the recycle bin. Returns 0 on
// success, else a non-zero error code; on failure the file stays where it was.
int32_t MoveToTrash(const std::string& FullName);

// The original-path text of a trash info file for `Path`: every byte other than the letters,
// digits, "-_.~!*'()" and '/' as %XX (upper-case hexadecimal).
std::string TrashPercentEncode(const std::string& Path);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_TRASH_H_
