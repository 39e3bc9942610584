// vektool's file jobs: copy, copytree, deltree, delete, trash, ls, find, size, drive, env,
// password, ascheader and savedialog.
#include <atomic>
#include <csignal>
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/filesys/filecopy.h"
#include "vek/filesys/pathinfo.h"
#include "vek/filesys/savedialog.h"
#include "vek/filesys/textfiles.h"
#include "vek/platform/paths.h"
#include "vek/platform/stringlist.h"

namespace {

using vektool::Failure;

// Ctrl-C asks the running copy to stop after its current block.
std::atomic<bool> g_interrupted{false};
extern "C" void OnInterrupt(int) {
  g_interrupted.store(true);
  Filesys::AbortAnyFileCopying();
}

struct InterruptGuard {
  InterruptGuard() { previous = std::signal(SIGINT, OnInterrupt); }
  ~InterruptGuard() { std::signal(SIGINT, previous); }
  void (*previous)(int);
};

int Percent(int64_t done, int64_t total) {
  return total <= 0 ? 100 : static_cast<int>(done * 100 / total);
}

std::string CopyError(int32_t code, const std::string& src, const std::string& dst) {
  switch (code) {
    case Filesys::kCopySourceNotOpened: return "cannot open '" + src + "' for reading";
    case Filesys::kCopyDestNotCreated:
      return "cannot create '" + dst + "' (it may be the source itself)";
    case Filesys::kCopyWriteFailed: return "writing '" + dst + "' failed (disk full?)";
    default: return "reading '" + src + "' failed";
  }
}

const char* DriveTypeName(int32_t t) {
  static const char* const kNames[] = {"unknown", "no root directory", "removable", "fixed",
                                       "remote",  "CD-ROM",            "RAM disk"};
  return t >= 0 && t <= 6 ? kNames[t] : "unknown";
}

}  // namespace

VEKTOOL_COMMAND(copy) {
  auto* cmd = vektool::Describe(app, "copy", "Copy a file, keeping its date");
  auto a = std::make_shared<std::pair<std::string, std::string>>();
  auto attrs = std::make_shared<bool>(false);
  cmd->add_option("SRC", a->first, "file to copy")->required();
  cmd->add_option("DST", a->second, "destination file (overwritten)")->required();
  cmd->add_flag("-a,--attributes", *attrs, "copy the attributes too (never read-only)");
  cmd->callback([a, attrs] {
    InterruptGuard guard;
    vektool::Progress bar("copy");
    int32_t r = Filesys::FileCopyFeedBk(a->first, a->second, *attrs,
                                        [&](int32_t done, int32_t total) {
                                          bar.Update(Percent(done, total));
                                        });
    bar.Done();
    if (r != 0) throw Failure(CopyError(r, a->first, a->second));
    if (g_interrupted) throw Failure("cancelled; '" + a->second + "' is incomplete");
  });
}

VEKTOOL_COMMAND(copytree) {
  auto* cmd = vektool::Describe(app, "copytree", "Copy a directory tree (links stay links)");
  auto a = std::make_shared<std::pair<std::string, std::string>>();
  auto attrs = std::make_shared<bool>(false);
  cmd->add_option("SRC", a->first, "directory to copy")->required();
  cmd->add_option("DST", a->second, "destination directory (created)")->required();
  cmd->add_flag("-a,--attributes", *attrs, "copy the attributes too (never read-only)");
  cmd->callback([a, attrs] {
    if (!Filesys::DirExists(a->first)) throw Failure("no directory '" + a->first + "'");
    vek::platform::TStringList files;
    Filesys::ScanFilesToStrList(vek::platform::IncludeTrailingPathDelimiter(a->first) + "*", true,
                                &files);
    InterruptGuard guard;
    vektool::Progress bar("copytree");
    int32_t copied = 0;
    Filesys::CopyFileTree(a->first, a->second, *attrs,
                          [&](int32_t, int32_t, const std::string&, int32_t count) {
                            copied = count;
                            bar.Update(Percent(count, files.Count()));
                          });
    bar.Done();
    if (g_interrupted) throw Failure("cancelled after " + std::to_string(copied) + " files");
    vektool::WriteOut(std::to_string(copied) + " files copied\n");
  });
}

VEKTOOL_COMMAND(deltree) {
  auto* cmd = vektool::Describe(app, "deltree", "Delete a directory tree (links go as links)");
  auto dir = std::make_shared<std::string>();
  cmd->add_option("DIR", *dir, "directory to delete")->required();
  cmd->callback([dir] {
    if (!Filesys::DirExists(*dir)) throw Failure("no directory '" + *dir + "'");
    std::string stopped = Filesys::DelDirTree(*dir);
    if (!stopped.empty()) throw Failure("stopped at '" + stopped + "', which cannot be deleted");
  });
}

VEKTOOL_COMMAND(delete) {
  auto* cmd = vektool::Describe(app, "delete", "Delete the files that match a mask");
  auto mask = std::make_shared<std::string>();
  cmd->add_option("MASK", *mask, "path with wildcards (* and ?)")->required();
  cmd->callback([mask] {
    int32_t n = Filesys::DeleteFiles(*mask);
    vektool::WriteOut(std::to_string(n) + " files deleted\n");
    if (n == 0) vektool::SetExitCode(vektool::kNothingFound);
  });
}

VEKTOOL_COMMAND(trash) {
  auto* cmd = vektool::Describe(app, "trash", "Move the files that match a mask to the trash");
  auto mask = std::make_shared<std::string>();
  cmd->add_option("MASK", *mask, "path with wildcards (* and ?)")->required();
  cmd->callback([mask] {
    int32_t n = Filesys::MoveToRecycleBin(*mask);
    vektool::WriteOut(std::to_string(n) + " files moved to the trash\n");
    if (n == 0) vektool::SetExitCode(vektool::kNothingFound);
  });
}

VEKTOOL_COMMAND(ls) {
  auto* cmd = vektool::Describe(app, "ls", "List the files that match a mask");
  auto mask = std::make_shared<std::string>();
  auto recursive = std::make_shared<bool>(false);
  cmd->add_flag("-r,--recursive", *recursive, "also in every subdirectory");
  cmd->add_option("MASK", *mask, "path with wildcards (* and ?)")->required();
  cmd->callback([mask, recursive] {
    vek::platform::TStringList list;
    Filesys::ScanFilesToStrList(*mask, *recursive, &list);
    std::string out;
    for (int32_t i = 0; i < list.Count(); ++i) out += list[i] + "\n";
    vektool::WriteOut(out);
    if (list.Count() == 0) vektool::SetExitCode(vektool::kNothingFound);
  });
}

VEKTOOL_COMMAND(find) {
  auto* cmd = vektool::Describe(app, "find", "Find a file in a directory or below it");
  auto name = std::make_shared<std::string>();
  cmd->add_option("NAME", *name, "directory part + file name (wildcards allowed)")->required();
  cmd->callback([name] {
    std::string found = Filesys::FileDetect(*name);
    if (found.empty()) vektool::SetExitCode(vektool::kNothingFound);
    else vektool::WriteOut(found + "\n");
  });
}

VEKTOOL_COMMAND(size) {
  auto* cmd = vektool::Describe(app, "size", "The size of a file in bytes");
  auto name = std::make_shared<std::string>();
  cmd->add_option("FILE", *name, "file")->required();
  cmd->callback([name] {
    int64_t size = Filesys::GetFileSize64(*name);
    if (size < 0) throw Failure("no file '" + *name + "'");
    vektool::WriteOut(std::to_string(size) + "\n");
  });
}

VEKTOOL_COMMAND(drive) {
  auto* cmd = vektool::Describe(app, "drive", "The type and free bytes of a drive (0 = A: … 25 = Z:)");
  auto drive = std::make_shared<int>(2);
  cmd->add_option("N", *drive, "drive number (default 2, drive C:)")->check(CLI::Range(0, 255));
  cmd->callback([drive] {
    uint8_t d = static_cast<uint8_t>(*drive);
    int32_t type = Filesys::GetDiskDriveType(d);
    int64_t free_bytes = Filesys::DiskFreeExtended(d);
    vektool::WriteOut("type " + std::to_string(type) + " (" + DriveTypeName(type) + ")\nfree " +
                      std::to_string(free_bytes) + "\n");
    if (free_bytes < 0) vektool::SetExitCode(vektool::kNothingFound);
  });
}

VEKTOOL_COMMAND(env) {
  auto* cmd = vektool::Describe(app, "env", "The value of an environment variable (name without "
                                        "regard to case)");
  auto name = std::make_shared<std::string>();
  cmd->add_option("NAME", *name, "variable name")->required();
  cmd->callback([name] {
    std::string v = Filesys::GetEnviroVar(*name);
    if (v.empty()) vektool::SetExitCode(vektool::kNothingFound);
    else vektool::WriteOut(v + "\n");
  });
}

VEKTOOL_COMMAND(password) {
  auto* cmd = vektool::Describe(app, "password", "A pronounceable random password (4 … 14 characters)");
  auto n = std::make_shared<int32_t>(8);
  cmd->add_option("N", *n, "number of characters (default 8)");
  cmd->callback([n] { vektool::WriteOut(Filesys::InventPassword(*n) + "\n"); });
}

VEKTOOL_COMMAND(ascheader) {
  auto* cmd = vektool::Describe(app, "ascheader", "Read the header of an ASC data file: the result "
                                              "code, the comment and the five values");
  auto name = std::make_shared<std::string>();
  cmd->add_option("FILE", *name, "ASC file")->required();
  cmd->callback([name] {
    std::string comment;
    int32_t v1 = 0, v2 = 0;
    bool f1 = false, f2 = false, f3 = false;
    int32_t code = Filesys::ReadHeaderOfASC(*name, comment, v1, v2, f1, f2, f3);
    auto b = [](bool f) { return std::string(f ? "TRUE" : "FALSE"); };
    vektool::WriteOut(std::to_string(code) + "\n" + comment + "\n" + std::to_string(v1) + "\n" +
                      std::to_string(v2) + "\n" + b(f1) + "\n" + b(f2) + "\n" + b(f3) + "\n");
    if (code != 0) vektool::SetExitCode(vektool::kUsage);
  });
}

VEKTOOL_COMMAND(savedialog) {
  auto* cmd = vektool::Describe(app, "savedialog", "Ask for a file name with the standard save "
                                               "dialog and print it");
  auto params = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("--params", *params, "parameter text: filter=\"…\" caption=\"…\" initialdir=\"…\"");
  cmd->add_option("--file", *file, "file name offered");
  cmd->callback([params, file] {
    Filesys::TUnivSaveDialog dlg(nullptr);
    dlg.SetName("SaveDialog");
    dlg.SetParameters(*params);
    dlg.FileName = *file;
    // The tool writes nothing, so an existing file may be chosen.
    dlg.OnOverwrite = [](vek::platform::TObject*, const std::string&, Filesys::TModalResult& r) {
      r = Filesys::mrYes;
    };
    if (dlg.Execute()) vektool::WriteOut(dlg.FileName + "\n");
    else vektool::SetExitCode(vektool::kNothingFound);
  });
}
