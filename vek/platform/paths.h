// Path names: splitting, expanding and mapping library path names to the host's own.
//
// Host policy, the same in every routine of the host layer:
// - Both '\' and '/' are read as separators, and a drive prefix "X:" is recognised, so the
//   pure string routines below give the same answers on every host. PathDelim is the
//   separator the library writes: '\' on Windows, '/' elsewhere.
// - On POSIX hosts drive C: is the root file system ("C:\etc" is "/etc"); the other letters
//   have no root directory, so a path on them names nothing. File names are case-sensitive
//   there; only wildcard patterns are compared without regard to case (filesearch.h).
#ifndef VEK_PLATFORM_PATHS_H_
#define VEK_PLATFORM_PATHS_H_

#include <string>
#include <string_view>

namespace vek::platform {

#ifdef _WIN32
inline constexpr char PathDelim = '\\';
// Whether the host's file names are compared without regard to case.
inline constexpr bool kFileNamesIgnoreCase = true;
#else
inline constexpr char PathDelim = '/';
inline constexpr bool kFileNamesIgnoreCase = false;
#endif

// '\' or '/'.
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The directory part of `FileName`: everything up to and including the last separator or ':'
// ("" when there is none).
std::string ExtractFilePath(std::string_view FileName);
// The name part: everything after the last separator or ':'.
std::string ExtractFileName(std::string_view FileName);
// `s` with PathDelim appended unless it is empty or already ends with a separator.
std::string IncludeTrailingPathDelimiter(std::string_view s);
// `s` without one trailing separator (a root such as "/" or "C:\" keeps its separator).
std::string ExcludeTrailingPathDelimiter(std::string_view s);

// The full form of `FileName`: a relative name is taken relative to the current directory,
// "." and ".." components are resolved and repeated separators collapsed; a trailing separator
// stays. On Windows this is GetFullPathNameA. On POSIX the result uses '/', and a name with a
// drive prefix keeps it ("c:\a\..\b" gives "c:/b"). Empty gives empty.
std::string ExpandFileName(std::string_view FileName);

// The name the host's own calls take for a library path name. On Windows the name itself. On
// POSIX '\' becomes '/', a "C:" prefix goes, and a name on any other drive gives "" (which
// names no file).
std::string NativePath(std::string_view FileName);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_PATHS_H_
