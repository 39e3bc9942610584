/*
 * Splits and normalises path strings, queries drives and directories through the platform layer,
 * and makes up passwords. The string helpers work on text alone, while DOSToWinPath and FileDetect
 * walk the file system with search records that they close after each successful FindFirst.
 * Routines taking a drive number check it against 25 before DriveRoot turns it into a letter. The
 * two write tests share CreateProbe, which hands back an open handle that the caller must close
 * before erasing the file. No state is kept between calls.
 */
#include "vek/filesys/pathinfo.h"

#include "vek/platform/cryptrandom.h"
#include "vek/platform/drives.h"
#include "vek/platform/environ.h"
#include "vek/platform/exception.h"
#include "vek/platform/files.h"
#include "vek/platform/filesearch.h"
#include "vek/platform/paths.h"
#include "vek/platform/strutil.h"

namespace Filesys {

namespace p = vek::platform;

namespace {

// Trims spaces only, not tabs; a blank or empty input gives an empty string.
std::string StripBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string DriveRoot(uint8_t Drive) {
  std::string r(1, static_cast<char>('A' + Drive));
  r += ":";
  r += p::PathDelim;
  return r;
}

// Whether byte c may stand in a short path.
bool Allowed83(unsigned char c) {
  // Drops spaces, control characters and bytes from 127 up. Backslash, colon and point pass, since
  // a whole path is tested, not one name.
  if (c < 33 || c > 126) return false;
  switch (c) {
    case '"':
    case '*':
    case '+':
    case ',':
    case '/':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '|':
      return false;
    default:
      return true;
  }
}

// Creates the probe in `dir` (which ends with a separator) without touching an existing file:
// the usual name, or a variant of it when that exists. Returns the name created, or "".
std::string CreateProbe(const std::string& dir, p::THandle& h) {
  std::string name = dir + kProbeFileName;
  // Tries up to eleven names: the last character stays '$' first, then runs from '0' to '9'.
  for (char last = '$';; last = last == '$' ? '0' : static_cast<char>(last + 1)) {
    if (last > '9') return {};
    name.back() = last;
    h = p::FileCreateNew(name);
    if (h != p::kInvalidHandle) return name;
    // The attributes tell the causes apart: if nothing has this name, creation failed for another
    // reason and further names are not tried.
    if (p::FileGetAttr(name) == -1) return {};  // a failure other than "exists"
  }
}

}  // namespace

std::string StripExtension(std::string_view FileName) {
  std::string name = p::ExtractFileName(FileName);
  size_t dot = name.find('.');
  // Only the name part is cut, so points in directories survive: "C:\a.b\x.tar.gz" gives
  // "C:\a.b\x".
  if (dot != std::string::npos) name.resize(dot);
  return p::ExtractFilePath(FileName) + name;
}

std::string StripPath(std::string_view FileName) { return p::ExtractFileName(FileName); }

int32_t ExtractDrive(std::string_view PathName) {
  if (PathName.size() < 2 || PathName[1] != ':') return -1;
  char c = p::UpperAscii(PathName[0]);
  return (c >= 'A' && c <= 'Z') ? c - 'A' : 0;
}

bool IsRootDir(std::string_view DirName) {
  std::string s = StripBlanks(p::LowerCase(DirName));
  return s.size() == 3 && s[1] == ':' && p::IsPathSeparator(s[2]);
}

std::string DOSToWinPath(std::string_view PathName) {
  std::string full = p::ExpandFileName(PathName);
  size_t colon = full.find(':');
  std::string result = colon == std::string::npos ? std::string() : full.substr(0, colon + 1);
  // Skips the separator after the colon, or the leading one when there is no drive. For
  // "C:\PROGRA~1\X", result starts as "C:" and rest as "PROGRA~1\X".
  size_t pos = colon == std::string::npos ? 1 : colon + 2;
  if (pos > full.size()) return full;
  std::string_view rest = std::string_view(full).substr(pos);
  for (;;) {
    size_t sep = 0;
    while (sep < rest.size() && !p::IsPathSeparator(rest[sep])) ++sep;
    std::string component(rest.substr(0, sep));
    p::TSearchRec rec;
    // Looks up each component under the already converted parents, so result grows by one stored
    // name per pass.
    if (p::FindFirst(result + p::PathDelim + component, p::faDirectory, rec) != 0) return full;
    result += p::PathDelim;
    result += rec.Name;
    p::FindClose(rec);
    if (sep >= rest.size()) break;
    rest = rest.substr(sep + 1);
  }
  return result;
}

bool IsDOS83Path(std::string_view PathName) {
  for (unsigned char c : PathName)
    if (!Allowed83(c)) return false;
  size_t i = 0;
  while (i < PathName.size()) {
    size_t end = PathName.find('\\', i);
    if (end == std::string_view::npos) end = PathName.find('.', i);
    end = end == std::string_view::npos ? PathName.size() : end + 1;
    // Nine allows eight characters plus the terminator. "C:\PROGRA~1\A.TXT" splits into lengths 3,
    // 9, 2 and 3 and passes.
    if (end - i > 9) return false;
    i = end;
  }
  return true;
}

bool DirExists(const std::string& DirName) {
  return !DirName.empty() && p::DirectoryExists(DirName);
}

bool DiskIsReadOnly(uint8_t Drive) {
  if (Drive > 25) return true;
  p::THandle h;
  std::string probe = CreateProbe(DriveRoot(Drive), h);
  if (probe.empty()) return true;
  p::FileClose(h);
  // A probe that cannot be erased also counts as read-only here, whereas DirIsReadOnly throws.
  return !p::RemoveFileEntry(probe);
}

bool DirIsReadOnly(const std::string& DirName) {
  p::THandle h;
  // A missing separator is added, also to an empty name (which then names the root).
  std::string dir = DirName;
  if (dir.empty() || !p::IsPathSeparator(dir.back())) dir += p::PathDelim;
  std::string probe = CreateProbe(dir, h);
  if (probe.empty()) return true;
  p::FileClose(h);
  if (!p::RemoveFileEntry(probe)) {
    // Fetched before the message is built, so that later calls cannot replace the error code.
    int32_t code = p::LastOSError();
    throw p::EInOutError("Cannot erase \"" + probe + "\": " + p::OSErrorText(code), code);
  }
  return false;
}

int32_t GetDiskDriveType(uint8_t Drive) {
  if (Drive > 25) return 0;
  return static_cast<int32_t>(p::GetDriveType(DriveRoot(Drive)));
}

int64_t DiskFreeExtended(uint8_t Drive) {
  int64_t free_bytes = 0;
  if (Drive > 25 || !p::GetDiskFreeBytes(DriveRoot(Drive), free_bytes)) return -1;
  return free_bytes;
}

std::string GetTempDir() { return p::GetTempPath(); }
std::string GetWindowsDir() { return p::GetWindowsDirectory(); }
std::string GetSystemDir() { return p::GetSystemDirectory(); }

std::string GetEnviroVar(std::string_view VarName) {
  std::string result;
  for (const std::string& e : p::GetEnvironmentStrings()) {
    // The length test keeps the index in range. There is no early exit, so a later match
    // overwrites an earlier one; "NAME=" yields the same empty result as a missing entry.
    if (e.size() > VarName.size() && e[VarName.size()] == '=' &&
        p::SameTextAscii(std::string_view(e).substr(0, VarName.size()), VarName))
      result = e.substr(VarName.size() + 1);
  }
  return result;
}

std::string InventPassword(int32_t NumChars) {
  static constexpr char kVowels[] = "aeiouy";
  static constexpr char kConsonants[] = "bcdfghjklmnpqrstvwxz";
  if (NumChars < 4) NumChars = 4;
  if (NumChars > 14) NumChars = 14;
  // The bounds 6 and 20 equal the letter counts, so the terminating null is never drawn.
  auto vowel = [] { return kVowels[p::CryptRandomBelow(6)]; };
  auto consonant = [] { return kConsonants[p::CryptRandomBelow(20)]; };
  std::string word;
  if (NumChars % 2 == 1) word += vowel();
  // Two places are reserved for the digits: for 7, one vowel and 7 / 2 - 1 = 2 pairs make five
  // letters, plus two digits.
  for (int32_t i = 0; i < NumChars / 2 - 1; ++i) {
    word += consonant();
    word += vowel();
  }
  uint32_t n = p::CryptRandomBelow(100);
  std::string digits{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  word.insert(word.size() > 6 ? 6 : word.size(), digits);
  return word;
}

std::string FileDetect(const std::string& FileName) {
  std::string name = p::kFileNamesIgnoreCase ? p::UpperCase(FileName) : FileName;
  std::string dir = p::ExtractFilePath(name);
  std::string pattern = p::ExtractFileName(name);
  p::TSearchRec rec;
  if (p::FindFirst(name, p::faArchive, rec) == 0) {
    std::string found = dir + rec.Name;
    p::FindClose(rec);
    return found;
  }
  if (p::FindFirst(dir + "*.*", p::faDirectory, rec) != 0) return {};
  std::string found;
  do {
    // Skipping "." and ".." keeps the recursion from looping. Each level holds its own search open
    // until its subtree is done.
    if (rec.Attr == p::faDirectory && rec.Name != "." && rec.Name != "..")
      found = FileDetect(dir + rec.Name + p::PathDelim + pattern);
  } while (found.empty() && p::FindNext(rec) == 0);
  p::FindClose(rec);
  return found;
}

}  // namespace Filesys
