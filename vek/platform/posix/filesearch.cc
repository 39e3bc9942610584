// The directory search on POSIX hosts: readdir, each name matched against the mask.
#include "vek/platform/filesearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "vek/platform/internal/filesearch_host.h"
#include "vek/platform/paths.h"

namespace vek::platform {

using internal::PassesMask;

// Lists the directory entries that fit a wildcard mask and an attribute mask, one per call. A
// first call splits the path and opens the directory; this state then holds the stream, whose
// position carries the search from one call to the next. A path without wildcards is answered by a
// single lstat and keeps no state. When the last owner of the state lets go, the directory is
// closed.
struct TFindState {
  DIR* dir = nullptr;
  std::string pattern;
  bool names_only = false;
  ~TFindState() {
    if (dir != nullptr) closedir(dir);
  }
};

namespace {

// Expects lstat-style data, so a link is reported as a link whatever it leads to, and never as
// read-only. For example, a regular ".rc" without the owner's write bit gets faArchive, faReadOnly
// and faHidden.
int32_t AttrOf(const std::string& name, const struct stat& st) {
  int32_t a = 0;
  if (S_ISLNK(st.st_mode)) {
    a = faSymLink;
  } else {
    if (S_ISDIR(st.st_mode))
      a |= faDirectory;
    else if (S_ISREG(st.st_mode))
      a |= faArchive;
    else
      a |= faSysFile;
    if ((st.st_mode & S_IWUSR) == 0) a |= faReadOnly;
  }
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= faHidden;
  return a;
}

void FillRec(std::string name, const struct stat& st, TSearchRec& F) {
  // Must come before the move below, which empties name.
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
    // readdir returns null both at the end and on failure; only a cleared errno tells them apart,
    // and the end becomes ENOENT.
    errno = 0;
    struct dirent* e = readdir(s.dir);
    if (e == nullptr) return errno != 0 ? errno : ENOENT;
    if (!MatchesMask(e->d_name, s.pattern)) continue;
#ifdef DT_DIR
    // Skip entries the mask excludes by their type alone without asking for their details.
    if ((F.ExcludeAttr & faDirectory) && e->d_type == DT_DIR) continue;
    // The entry type spares a stat per name, at the price of no size, time or faReadOnly. Where
    // the file system gives no type, the full path below is taken.
    if (s.names_only && e->d_type != DT_UNKNOWN) {
      std::string name = e->d_name;
      int32_t a = e->d_type == DT_DIR   ? faDirectory
                  : e->d_type == DT_REG ? faArchive
                  : e->d_type == DT_LNK ? faSymLink
                                        : faSysFile;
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
  // Only these four kinds can be excluded; read-only and archive entries are not filtered out
  // through this field.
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
  // Also the normal end after a first call without wildcards, which leaves no handle.
  if (!F.FindHandle) return ENOENT;
  int32_t r = ReadMatching(F);
  if (r != 0) F.FindHandle.reset();
  return r;
}

}  // namespace vek::platform
