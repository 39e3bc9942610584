/*
 * Splits path names, adjusts their trailing separators, and expands or converts them for the host.
 * The splitting routines share NameStart, so directory part and name part always join up to the
 * original string. ExpandFileName and NativePath have one form for Windows and one for POSIX; the
 * POSIX forms work on the text and never check that a path exists.
 */
#include "vek/platform/paths.h"

#include <cstddef>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vek::platform {

namespace {

// Scans back from the end to the index just after the last separator or colon: 2 for "C:file", 0
// for "file".
size_t NameStart(std::string_view s) {
  size_t i = s.size();
  while (i > 0 && !IsPathSeparator(s[i - 1]) && s[i - 1] != ':') --i;
  return i;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view s) { return s.size() >= 2 && s[1] == ':' && IsLetter(s[0]); }

#ifndef _WIN32
std::string CurrentDir() {
  std::vector<char> buf(4096);
  for (;;) {
    if (getcwd(buf.data(), buf.size()) != nullptr) return buf.data();
    // The buffer doubles after each failure, whatever its cause, so this limit ends the loop when
    // getcwd can't succeed at any size.
    if (buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
}
#endif

}  // namespace

std::string ExtractFilePath(std::string_view FileName) {
  return std::string(FileName.substr(0, NameStart(FileName)));
}

std::string ExtractFileName(std::string_view FileName) {
  return std::string(FileName.substr(NameStart(FileName)));
}

std::string IncludeTrailingPathDelimiter(std::string_view s) {
  std::string r(s);
  if (!r.empty() && !IsPathSeparator(r.back())) r += PathDelim;
  return r;
}

std::string ExcludeTrailingPathDelimiter(std::string_view s) {
  std::string r(s);
  // Length of the root that must stay whole: "C:\" has 3 characters and is kept, while "C:\a\" has
  // 5 and loses its last one.
  size_t root = HasDrive(r) ? 3 : 1;
  if (r.size() > root && IsPathSeparator(r.back())) r.pop_back();
  return r;
}

#ifdef _WIN32

std::string ExpandFileName(std::string_view FileName) {
  if (FileName.empty()) return {};
  std::string name(FileName);
  std::vector<char> buf(MAX_PATH + 1);
  for (;;) {
    char* part = nullptr;
    DWORD n = GetFullPathNameA(name.c_str(), static_cast<DWORD>(buf.size()), buf.data(), &part);
    if (n == 0) return name;
    // On success the count leaves out the terminating null and is below the buffer size; otherwise
    // it is the size needed, null included.
    if (n < buf.size()) return std::string(buf.data(), n);
    buf.resize(n + 1);
  }
}

std::string NativePath(std::string_view FileName) { return std::string(FileName); }

#else

std::string ExpandFileName(std::string_view FileName) {
  if (FileName.empty()) return {};
  std::string prefix;
  std::string_view rest = FileName;
  if (HasDrive(FileName)) {
    prefix = std::string(FileName.substr(0, 2));
    rest = FileName.substr(2);
  }
  std::string base;
  if (rest.empty() || !IsPathSeparator(rest[0])) {
    // Relative: on C: (and without a drive) relative to the current directory; another drive
    // has no directories, so its root stands in.
    if (prefix.empty() || prefix[0] == 'c' || prefix[0] == 'C') base = CurrentDir();
  }
  // The added "/" keeps the string non-empty for back() below; a doubled separator disappears in
  // the split. The views in parts point into this string, so it must stay unchanged until the
  // result is built.
  std::string whole = base + "/" + std::string(rest);
  bool trailing = IsPathSeparator(whole.back());
  std::vector<std::string_view> parts;
  std::string_view w = whole;
  size_t i = 0;
  while (i < w.size()) {
    while (i < w.size() && IsPathSeparator(w[i])) ++i;
    size_t j = i;
    while (j < w.size() && !IsPathSeparator(w[j])) ++j;
    if (j > i) {
      std::string_view part = w.substr(i, j - i);
      if (part == "..") {
        // At the root there is nothing to drop, so "/../a" gives "/a".
        if (!parts.empty()) parts.pop_back();
      } else if (part != ".") {
        parts.push_back(part);
      }
    }
    i = j;
  }
  std::string r = prefix;
  for (std::string_view p : parts) {
    r += '/';
    r += p;
  }
  if (parts.empty() || trailing) r += '/';
  return r;
}

std::string NativePath(std::string_view FileName) {
  std::string_view rest = FileName;
  if (HasDrive(FileName)) {
    if (FileName[0] != 'c' && FileName[0] != 'C') return {};
    rest = FileName.substr(2);
  }
  // Without its prefix "C:\etc" becomes "/etc", while "C:a" becomes the relative name "a".
  std::string r(rest);
  for (char& c : r)
    if (c == '\\') c = '/';
  // The differing sizes show that a drive prefix was cut off; an empty FileName therefore stays
  // empty.
  if (r.empty() && rest.size() != FileName.size())
    r.assign(1, '.');  // "C:" is C:'s current directory
  return r;
}

#endif

}  // namespace vek::platform
