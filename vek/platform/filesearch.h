// Directory search: FindFirst, FindNext and FindClose over the entries of one directory that
// match a wildcard pattern, with the attribute-mask rule of the class library.
//
// Attributes (the Windows bits; on POSIX hosts derived from the entry itself, never from the
// target of a symbolic link):
//   faDirectory  a directory;
//   faReadOnly   the owner may not write it (POSIX) / the read-only attribute (Windows);
//   faHidden     the name starts with "." (POSIX, "." and ".." excepted) / the hidden bit;
//   faArchive    a regular file (POSIX) / the archive bit;
//   faSysFile    a device, pipe or socket (POSIX) / the system bit;
//   faSymLink    a symbolic link (POSIX) / a reparse point (Windows), reported as itself.
//
// Attribute-mask rule: an entry is returned unless it has faHidden, faSysFile, faVolumeID or
// faDirectory while that bit is absent from the mask; faReadOnly and faArchive never exclude.
//
// Wildcards: '*' matches any run of characters, '?' any one character (or nothing at the end
// of the name), "*.*" matches every name, and a pattern ending in ".*" also matches names
// without a dot; letters are compared without regard to case (A-Z). On POSIX hosts a pattern
// without wildcards names one entry exactly, with its case.
#ifndef VEK_PLATFORM_FILESEARCH_H_
#define VEK_PLATFORM_FILESEARCH_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vek/platform/types.h"

namespace vek::platform {

inline constexpr int32_t faReadOnly = 0x01;
inline constexpr int32_t faHidden = 0x02;
inline constexpr int32_t faSysFile = 0x04;
inline constexpr int32_t faVolumeID = 0x08;
inline constexpr int32_t faDirectory = 0x10;
inline constexpr int32_t faArchive = 0x20;
inline constexpr int32_t faAnyFile = 0x3F;
inline constexpr int32_t faSymLink = 0x400;

// A moment as the file system stores it: seconds and nanoseconds since 1970-01-01 UTC.
struct TFileTime {
  int64_t Seconds = 0;
  int32_t Nanoseconds = 0;
};

// The local date and time of a file time.
TDateTime FileTimeToDateTime(const TFileTime& t);

struct TFindState;

struct TSearchRec {
  std::string Name;  // the entry's name as the file system stores it
  int32_t Attr = 0;  // its attributes
  int64_t Size = 0;  // its size in bytes (0 for directories)
  TFileTime Time;    // its last write
  int32_t ExcludeAttr = 0;
  std::shared_ptr<TFindState> FindHandle;  // the open search; released by FindClose
};

// Starts a search of `Path` (a directory part followed by a pattern) and fills `F` with the
// first entry that matches and passes the mask. Returns 0 on success, else a non-zero OS error
// code (then nothing needs closing).
int32_t FindFirst(const std::string& Path, int32_t Attr, TSearchRec& F);
// The same for callers that need only names and kinds: Attr holds what the entry's type and
// name tell (faDirectory, faArchive, faSysFile, faSymLink, faHidden) but never faReadOnly,
// and Size and Time stay 0. The entries and their order are those of FindFirst. On POSIX
// hosts this saves asking for every entry's details; on Windows it is FindFirst.
int32_t FindFirstNames(const std::string& Path, int32_t Attr, TSearchRec& F);
// The next entry; 0 on success, non-zero at the end or on an error.
int32_t FindNext(TSearchRec& F);
// Releases the search.
void FindClose(TSearchRec& F);

// Whether `Name` matches the wildcard `Pattern` by the rules above.
bool MatchesMask(std::string_view Name, std::string_view Pattern);
// Whether `s` holds '*' or '?'.
bool HasWildcards(std::string_view s);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_FILESEARCH_H_
