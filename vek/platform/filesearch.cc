#include "vek/platform/filesearch.h"

#include <cerrno>
#include <ctime>

#include "vek/platform/paths.h"
#include "vek/platform/strutil.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace vek::platform {

namespace {

// The plain matcher: '*' any run, '?' one character; trailing '*' and '?' may match nothing.
bool MatchPlain(std::string_view name, std::string_view pat) {
  size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pat.size() &&
               (pat[p] == '?' || LowerAscii(pat[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pat.size() && (pat[p] == '*' || pat[p] == '?')) ++p;
  return p == pat.size();
}

// Whether an entry with attributes `attr` passes the mask.
bool PassesMask(int32_t attr, int32_t mask) {
  int32_t excluded = ~mask & (faHidden | faSysFile | faVolumeID | faDirectory);
  return (attr & excluded) == 0;
}

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as a date-time

}  // namespace

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool MatchesMask(std::string_view Name, std::string_view Pattern) {
  if (Pattern == "*" || Pattern == "*.*") return true;
  if (MatchPlain(Name, Pattern)) return true;
  if (Pattern.size() > 2 && Pattern.substr(Pattern.size() - 2) == ".*" &&
      Name.find('.') == std::string_view::npos)
    return MatchPlain(Name, Pattern.substr(0, Pattern.size() - 2));
  return false;
}

TDateTime FileTimeToDateTime(const TFileTime& t) {
  time_t secs = static_cast<time_t>(t.Seconds);
  struct tm lt {};
#ifdef _WIN32
  if (localtime_s(&lt, &secs) != 0) return kUnixEpochDays + t.Seconds / 86400.0;
  int64_t local = static_cast<int64_t>(_mkgmtime(&lt));
#else
  if (localtime_r(&secs, &lt) == nullptr) return kUnixEpochDays + t.Seconds / 86400.0;
  int64_t local = t.Seconds + lt.tm_gmtoff;
#endif
  return kUnixEpochDays + (static_cast<double>(local) + t.Nanoseconds / 1e9) / 86400.0;
}

#ifdef _WIN32

struct TFindState {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~TFindState() {
    if (handle != INVALID_HANDLE_VALUE) ::FindClose(handle);
  }
};

namespace {

void FillRec(const WIN32_FIND_DATAA& d, TSearchRec& F) {
  F.Name = d.cFileName;
  F.Attr = static_cast<int32_t>(d.dwFileAttributes);
  F.Size = (static_cast<int64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  int64_t ticks = (static_cast<int64_t>(d.ftLastWriteTime.dwHighDateTime) << 32) |
                  d.ftLastWriteTime.dwLowDateTime;
  ticks -= 116444736000000000LL;  // 1601 to 1970 in 100 ns steps
  F.Time.Seconds = ticks / 10000000;
  F.Time.Nanoseconds = static_cast<int32_t>((ticks % 10000000) * 100);
}

int32_t SkipExcluded(TSearchRec& F, WIN32_FIND_DATAA& d) {
  while (!PassesMask(static_cast<int32_t>(d.dwFileAttributes), ~F.ExcludeAttr)) {
    if (!FindNextFileA(F.FindHandle->handle, &d)) return static_cast<int32_t>(GetLastError());
  }
  FillRec(d, F);
  return 0;
}

}  // namespace

int32_t FindFirst(const std::string& Path, int32_t Attr, TSearchRec& F) {
  F.FindHandle.reset();
  F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA(Path.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int32_t>(GetLastError());
  F.FindHandle = std::make_shared<TFindState>();
  F.FindHandle->handle = h;
  int32_t r = SkipExcluded(F, d);
  if (r != 0) F.FindHandle.reset();
  return r;
}

int32_t FindFirstNames(const std::string& Path, int32_t Attr, TSearchRec& F) {
  return FindFirst(Path, Attr, F);
}

int32_t FindNext(TSearchRec& F) {
  if (!F.FindHandle) return ERROR_NO_MORE_FILES;
  WIN32_FIND_DATAA d;
  if (!FindNextFileA(F.FindHandle->handle, &d)) return static_cast<int32_t>(GetLastError());
  return SkipExcluded(F, d);
}

#else

struct TFindState {
  DIR* dir = nullptr;
  std::string pattern;
  bool names_only = false;
  ~TFindState() {
    if (dir != nullptr) closedir(dir);
  }
};

namespace {

int32_t AttrOf(const std::string& name, const struct stat& st) {
  int32_t a = 0;
  if (S_ISLNK(st.st_mode)) {
    a = faSymLink;
  } else {
    if (S_ISDIR(st.st_mode)) a |= faDirectory;
    else if (S_ISREG(st.st_mode)) a |= faArchive;
    else a |= faSysFile;
    if ((st.st_mode & S_IWUSR) == 0) a |= faReadOnly;
  }
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= faHidden;
  return a;
}

void FillRec(std::string name, const struct stat& st, TSearchRec& F) {
  F.Attr = AttrOf(name, st);
  F.Name = std::move(name);
  F.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  F.Time.Seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  F.Time.Nanoseconds = static_cast<int32_t>(st.st_mtim.tv_nsec);
}

int32_t ReadMatching(TSearchRec& F) {
  TFindState& s = *F.FindHandle;
  int fd = dirfd(s.dir);
  for (;;) {
    errno = 0;
    struct dirent* e = readdir(s.dir);
    if (e == nullptr) return errno != 0 ? errno : ENOENT;
    if (!MatchesMask(e->d_name, s.pattern)) continue;
#ifdef DT_DIR
    // Skip entries the mask excludes by their type alone without asking for their details.
    if ((F.ExcludeAttr & faDirectory) && e->d_type == DT_DIR) continue;
    if (s.names_only && e->d_type != DT_UNKNOWN) {
      std::string name = e->d_name;
      int32_t a = e->d_type == DT_DIR ? faDirectory : e->d_type == DT_REG ? faArchive
                  : e->d_type == DT_LNK ? faSymLink : faSysFile;
      if (name[0] == '.' && name != "." && name != "..") a |= faHidden;
      if (!PassesMask(a, ~F.ExcludeAttr)) continue;
      F.Attr = a;
      F.Name = std::move(name);
      F.Size = 0;
      F.Time = TFileTime();
      return 0;
    }
#endif
    struct stat st;
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    std::string name = e->d_name;
    if (!PassesMask(AttrOf(name, st), ~F.ExcludeAttr)) continue;
    FillRec(std::move(name), st, F);
    return 0;
  }
}

int32_t StartSearch(const std::string& Path, int32_t Attr, TSearchRec& F, bool names_only) {
  F.FindHandle.reset();
  F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  std::string native = NativePath(Path);
  if (native.empty()) return ENOENT;
  // The native name is split at its last '/' only: ':' is an ordinary character there.
  size_t slash = native.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? native : native.substr(slash + 1);
  if (pattern.empty()) return ENOENT;
  if (!HasWildcards(pattern)) {
    struct stat st;
    if (lstat(native.c_str(), &st) != 0) return errno;
    if (!PassesMask(AttrOf(pattern, st), Attr)) return ENOENT;
    FillRec(pattern, st, F);
    return 0;
  }
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return errno;
  F.FindHandle = std::make_shared<TFindState>();
  F.FindHandle->dir = d;
  F.FindHandle->pattern = pattern;
  F.FindHandle->names_only = names_only;
  int32_t r = ReadMatching(F);
  if (r != 0) F.FindHandle.reset();
  return r;
}

}  // namespace

int32_t FindFirst(const std::string& Path, int32_t Attr, TSearchRec& F) {
  return StartSearch(Path, Attr, F, false);
}

int32_t FindFirstNames(const std::string& Path, int32_t Attr, TSearchRec& F) {
  return StartSearch(Path, Attr, F, true);
}

int32_t FindNext(TSearchRec& F) {
  if (!F.FindHandle) return ENOENT;
  int32_t r = ReadMatching(F);
  if (r != 0) F.FindHandle.reset();
  return r;
}

#endif

void FindClose(TSearchRec& F) { F.FindHandle.reset(); }

}  // namespace vek::platform
