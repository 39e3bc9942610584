// The recycle bin on POSIX hosts: the freedesktop.org trash.
#include "vek/platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "vek/platform/paths.h"

namespace vek::platform {

namespace {

// With follow false a symbolic link to a directory does not count as a directory.
bool IsDir(const std::string& p, bool follow = true) {
  struct stat st;
  int r = follow ? stat(p.c_str(), &st) : lstat(p.c_str(), &st);
  return r == 0 && S_ISDIR(st.st_mode);
}

// Creates missing parents first, by recursion up to the nearest existing directory. The last IsDir
// accepts a directory that another process made between the first test and mkdir.
bool MakeDirs(const std::string& p, mode_t mode) {
  if (IsDir(p)) return true;
  size_t slash = p.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirs(p.substr(0, slash), mode)) return false;
  return mkdir(p.c_str(), mode) == 0 || IsDir(p);
}

// Only absolute paths are accepted from the environment; an empty result makes ChooseTrash skip
// the home trash.
std::string HomeTrash() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/Trash";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + "/.local/share/Trash";
}

dev_t DeviceOf(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? st.st_dev : static_cast<dev_t>(-1);
}

// The top directory of the file system that holds the directory `dir`.
std::string TopDir(std::string dir) {
  // Climbs until the parent lies on another device: with a file system mounted at /mnt/usb,
  // /mnt/usb/a/b gives /mnt/usb. The path must be absolute, since the loop ends at "/".
  dev_t dev = DeviceOf(dir);
  while (dir != "/") {
    size_t slash = dir.find_last_of('/');
    std::string parent = slash == 0 ? "/" : dir.substr(0, slash);
    if (DeviceOf(parent) != dev) break;
    dir = parent;
  }
  return dir;
}

// The trash directory for a file in `dir`, and whether info paths are relative to `top`.
bool ChooseTrash(const std::string& dir, std::string& trash, std::string& top) {
  std::string home = HomeTrash();
  if (!home.empty()) {
    std::string home_parent = home.substr(0, home.find_last_of('/'));
    MakeDirs(home_parent, 0700);
    // The file is moved with rename, which cannot cross file systems, so the home trash serves
    // only files on its own device. Its parent is created beforehand so that it has a device to
    // compare.
    if (DeviceOf(home_parent) == DeviceOf(dir)) {
      trash = home;
      // An empty top tells MoveToTrash to record the full path.
      top.clear();
      return MakeDirs(home + "/files", 0700) && MakeDirs(home + "/info", 0700);
    }
  }
  top = TopDir(dir);
  std::string uid = std::to_string(getuid());
  std::string admin = (top == "/" ? "" : top) + "/.Trash";
  struct stat st;
  // A shared .Trash must be a real directory, not a link, and have the sticky bit, which keeps
  // users from removing each other's entries. Otherwise the per-user directory is used: for uid
  // 1000 on /mnt/usb, /mnt/usb/.Trash-1000.
  if (lstat(admin.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
    std::string t = admin + "/" + uid;
    if (MakeDirs(t + "/files", 0700) && MakeDirs(t + "/info", 0700)) {
      trash = t;
      return true;
    }
  }
  trash = (top == "/" ? "" : top) + "/.Trash-" + uid;
  if (lstat(trash.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return false;
  return MakeDirs(trash + "/files", 0700) && MakeDirs(trash + "/info", 0700);
}

std::string DeletionDate() {
  time_t now = time(nullptr);
  struct tm lt {};
  localtime_r(&now, &lt);
  char buf[32];
  strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &lt);
  return buf;
}

}  // namespace

// Returns 0 on success, otherwise an errno value.
int32_t MoveToTrash(const std::string& FullName) {
  std::string path = NativePath(ExpandFileName(FullName));
  struct stat st;
  // lstat looks at the link itself, so a symbolic link is trashed as a link, even when its target
  // is gone.
  if (path.empty() || lstat(path.c_str(), &st) != 0) return path.empty() ? ENOENT : errno;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == 0 ? std::string(1, '/') : path.substr(0, slash);
  std::string name = path.substr(slash + 1);
  std::string trash, top;
  if (!ChooseTrash(dir, trash, top)) return errno != 0 ? errno : EACCES;

  std::string recorded = path;
  // For top /mnt/usb, /mnt/usb/a/b.txt is recorded as a/b.txt, which stays valid if the volume is
  // mounted elsewhere.
  if (!top.empty() && top != "/" && path.compare(0, top.size() + 1, top + "/") == 0)
    recorded = path.substr(top.size() + 1);
  std::string info_text = "[Trash Info]\nPath=";
  info_text += TrashPercentEncode(recorded);
  info_text += "\nDeletionDate=";
  info_text += DeletionDate();
  info_text += '\n';

  // Claim a unique name by creating its info file exclusively, then move the file there.
  // Names too long for the file system get shortened, keeping the counter.
  for (int n = 1; n < 100000; ++n) {
    std::string base = name;
    std::string suffix;
    if (n > 1) suffix.append(".").append(std::to_string(n));
    // The 10 is the length of ".trashinfo", the longer of the two names made from unique. A name
    // of 250 bytes is cut to 245 on the first try and to 243 with the suffix ".2".
    if (base.size() + suffix.size() + 10 > 255) base.resize(255 - suffix.size() - 10);
    std::string unique = base + suffix;
    std::string info = trash + "/info/" + unique + ".trashinfo";
    int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    bool written =
        write(fd, info_text.data(), info_text.size()) == static_cast<ssize_t>(info_text.size());
    bool closed = close(fd) == 0;
    std::string target = trash + "/files/" + unique;
    struct stat existing;
    // rename would replace an existing file, so the target is checked first.
    if (written && closed && lstat(target.c_str(), &existing) != 0 &&
        rename(path.c_str(), target.c_str()) == 0)
      return 0;
    // The error is saved before unlink can change errno.
    int err = errno != 0 ? errno : EIO;
    unlink(info.c_str());
    if (written && closed && lstat(target.c_str(), &existing) == 0) continue;  // stray entry
    return err;
  }
  return EEXIST;
}

}  // namespace vek::platform
