// Copying files and trees with progress feedback and a cancel switch, deleting trees,
// deleting or recycling the files that match a mask, changing the case of file names, listing
// files, and two queries (file size, empty directory).
//
// Host policy as in pathinfo.h; in addition, on POSIX hosts: a symbolic link is never
// followed by the tree routines: CopyFileTree copies it as a link, DelDirTree and DeleteFiles
// delete the link itself, ScanFilesToStrList lists it as a file and descends only into real
// directories. The case-folding of SetAllFilenameCase's mask, of ScanFilesToStrList's
// directory part and the case-blind equality test of CopyFileTree apply on Windows only.
//
// The copy state (cancel flag, tree feedback, current destination name, counts) is one set for
// the whole module and unguarded: two copies at the same time interfere.
#ifndef VEK_FILESYS_FILECOPY_H_
#define VEK_FILESYS_FILECOPY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vek/platform/object.h"
#include "vek/platform/stringlist.h"

namespace Filesys {

using vek::platform::TObject;
using vek::platform::TStringList;

// Feedback of a single-file copy: bytes done, bytes total.
using TFileCopyFeedback = std::function<void(int32_t BytesDone, int32_t BytesTotal)>;
// Feedback of a tree copy: bytes done and total of the current file, its destination name,
// the number of files started so far.
using TTreeCopyFeedback = std::function<void(int32_t BytesDone, int32_t BytesTotal,
                                             const std::string& DestName, int32_t FileCount)>;
// Feedback of a scan: the directory being scanned, files found so far.
using TScanFeedback = std::function<void(const std::string& Dir, int32_t FilesFound)>;

// Event types for components of the suite (no routine of this module calls them).
using TNumericFeedback = std::function<void(TObject* Sender, const double& num)>;
using TStringFeedback = std::function<void(TObject* Sender, const std::string& msg)>;

// Result codes of FileCopyFeedBk.
inline constexpr int32_t kCopyDone = 0;
inline constexpr int32_t kCopySourceNotOpened = -1;
inline constexpr int32_t kCopyDestNotCreated = -2;
inline constexpr int32_t kCopyWriteFailed = -3;
inline constexpr int32_t kCopyReadFailed = -4;

// Copies SourceName to DestName (replacing it) in 8192-byte blocks. Feedback gets
// (0, total) first, (bytes done before the block, total) for every block read (a file whose
// size is a multiple of 8192 ends with an empty block), and (bytes done, total) last, whatever
// happened. On success the destination gets the source's last-write time and, with
// CopyAttributes, its attributes without read-only. AbortAnyFileCopying ends the copy after
// the current block with the result 0 (the destination keeps the blocks done).
// The copy is written under a temporary name in the destination's directory and takes the
// destination's name only when it is complete and closed (or cut short by a cancel): after a
// failure, or a process killed mid-copy, the destination is the old file or absent, never a
// part; the temporary file is removed on every failure the process lives through.
// A source that cannot be opened to measure it raises EInOutError. A destination that is the
// source itself under any name is refused (-2) before anything is created, and so is a
// destination without the owner's write bit, for every user, root included (it is left
// unchanged). On POSIX hosts a new destination gets the source's permission bits less the
// umask and an existing one keeps its own, as cp does; CopyAttributes then gives it the
// source's bits with the owner's write bit. A source that is not a regular file (a device
// or pipe) gives -1. Byte counts beyond 2^31-1 are reported as 2^31-1.
int32_t FileCopyFeedBk(const std::string& SourceName, const std::string& DestName,
                       bool CopyAttributes, const TFileCopyFeedback& FeedBack = nullptr);

// Why the last FileCopyFeedBk failed: the system's error code (errno or GetLastError), or
// one of the two reasons below that are not the system's; 0 after a copy that succeeded.
inline constexpr int32_t kCopyIsSource = -1;  // the destination is the source itself
inline constexpr int32_t kCopyNotAFile = -2;  // the source is a device or pipe
int32_t LastCopyError();

// Sets the cancel flag the copy loops test; safe from a feedback procedure or another thread.
void AbortAnyFileCopying();

// Copies the tree SourceDir into DestDir (created with its parents), file by file with
// FileCopyFeedBk; the feedback gets every single-file feedback and one call after each file.
// Nothing happens when the two name the same directory. A destination inside the source is
// skipped while the source is walked. Each file follows FileCopyFeedBk's policy (a read-only
// destination stays as it is). Results of single copies do not stop the walk; a source
// file that cannot be opened raises EInOutError and ends the copy. With Failures, the list
// (cleared first) gets every file, link or directory that was not copied in full, in walk
// order, with FileCopyFeedBk's result code (kCopyDestNotCreated for a directory or link that
// could not be made) and LastCopyError's reason; a source file that cannot be opened is then
// listed too (kCopySourceNotOpened) instead of raising, and the walk goes on.
struct TCopyFailure {
  std::string SourceName, DestName;
  int32_t Result = 0;
  int32_t Error = 0;
};
void CopyFileTree(const std::string& SourceDir, const std::string& DestDir, bool CopyAttributes,
                  const TTreeCopyFeedback& FeedBack = nullptr,
                  std::vector<TCopyFailure>* Failures = nullptr);

// Deletes the tree DirName; "" on success, else the full name of the first file or directory
// (with its trailing separator) that could not be deleted. Read-only files stop it. Links are
// deleted as links; nothing outside the tree is touched.
std::string DelDirTree(const std::string& DirName);

// A file that DeleteFiles or MoveToRecycleBin could not handle, with the system's error code.
struct TFileFailure {
  std::string Name;
  int32_t Error = 0;
};

// Deletes the files matching Mask (not directories, not names beginning with "."); returns
// how many were deleted. With Failures, the list (cleared first) gets each file that could
// not be deleted and why.
int32_t DeleteFiles(const std::string& Mask, std::vector<TFileFailure>* Failures = nullptr);
// Moves the files matching Mask (as DeleteFiles chooses them) to the recycle bin; returns how
// many were moved. Failures as for DeleteFiles.
int32_t MoveToRecycleBin(const std::string& Mask, std::vector<TFileFailure>* Failures = nullptr);

// Renames every entry matching Mask to its name in upper (ToUpper) or lower case and does the
// same in matching subdirectories. A failed rename raises EInOutError.
void SetAllFilenameCase(const std::string& Mask, bool ToUpper);

// Fills FileList (cleared first; nothing happens without one) with directory part + name of
// every file matching Mask and, with Recursive, of the matching files in every subdirectory
// below, a directory's own files first. The scan feedback gets each directory scanned.
void ScanFilesToStrList(const std::string& Mask, bool Recursive, TStringList* FileList,
                        const TScanFeedback& FeedBack = nullptr);

// The size of the first entry matching FileName as a 32-bit integer (its low 32 bits), or -1.
int32_t GetFileSize(const std::string& FileName);
// The full 64-bit size of the first entry matching FileName, or -1.
int64_t GetFileSize64(const std::string& FileName);

// Whether the directory holds no entry besides "." and ".." (a missing one counts as empty).
bool DirEmpty(const std::string& DirName);

// Releases the copy state (called when the module stops).
void ResetCopyState();

}  // namespace Filesys

#endif  // VEK_FILESYS_FILECOPY_H_
