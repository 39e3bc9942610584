// vektool's file jobs: copy, copytree, deltree, delete, trash, ls, find, size, drive, env,
// password, ascheader and savedialog.
#include <atomic>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/filesys/filecopy.h"
#include "vek/filesys/pathinfo.h"
#include "vek/filesys/savedialog.h"
#include "vek/filesys/textfiles.h"
#include "vek/platform/files.h"
#include "vek/platform/paths.h"
#include "vek/platform/stringlist.h"

namespace {

using vektool::Failure;

// Ctrl-C asks the running copy to stop after its current block.
std::atomic<bool> g_interrupted{false};
// Runs as a signal handler, so it only records the request and passes it to the library; the
// message is left to the job's callback, which reads g_interrupted once the copy call has
// returned.
extern "C" void OnInterrupt(int) {
  g_interrupted.store(true);
  Filesys::AbortAnyFileCopying();
}

// Installs the handler for the length of a copy and puts the previous one back on every way out of
// the scope, a thrown Failure included. It does not clear g_interrupted, which stays set once
// Ctrl-C has been pressed.
struct InterruptGuard {
  InterruptGuard() { previous = std::signal(SIGINT, OnInterrupt); }
  ~InterruptGuard() { std::signal(SIGINT, previous); }
  void (*previous)(int);
};

// A total of zero counts as finished, which avoids a division by zero for an empty file. The
// 64-bit parameters matter because callers pass 32-bit counts: 30000000 of 60000000 makes
// 3000000000 on the way to 50, too large for 32 bits.
int Percent(int64_t done, int64_t total) {
  return total <= 0 ? 100 : static_cast<int>(done * 100 / total);
}

// The system's reason for a failed copy step, or the library's where it is not the system's.
std::string CopyReason(int32_t error) {
  switch (error) {
    case Filesys::kCopyIsSource:
      return "it is the source itself";
    case Filesys::kCopyNotAFile:
      return "not a regular file";
    default:
      return vek::platform::OSErrorText(error);
  }
}

// The code tells which step failed and so which of the two paths is named; the error supplies the
// reason after the colon.
std::string CopyError(int32_t code, int32_t error, const std::string& src, const std::string& dst) {
  std::string what;
  switch (code) {
    case Filesys::kCopySourceNotOpened:
      what = "cannot open '" + src + "'";
      break;
    case Filesys::kCopyDestNotCreated:
      what = "cannot create '" + dst + "'";
      break;
    case Filesys::kCopyWriteFailed:
      what = "cannot write '" + dst + "'";
      break;
    // Every code not listed above is reported as a failure to read the source.
    default:
      what = "cannot read '" + src + "'";
      break;
  }
  return what + ": " + CopyReason(error);
}

// The failure of a job given a directory that is not one: the system's reason.
Failure NoDirectory(const std::string& dir) {
  // The error is fetched directly after the call that sets it, before building the message can
  // disturb it. It is used only when the attributes could not be read; otherwise the path exists
  // and is something other than a directory.
  int32_t attr = vek::platform::FileGetAttr(dir);
  int32_t error = vek::platform::LastOSError();
  return Failure("no directory '" + dir +
                 "': " + (attr == -1 ? vek::platform::OSErrorText(error) : "Not a directory"));
}

// The drive type is the index into the table; numbers outside 0 to 6 fall back to "unknown" and
// never reach it.
const char* DriveTypeName(int32_t t) {
  static const char* const kNames[] = {
      "unknown", "no root directory", "removable", "fixed", "remote", "CD-ROM", "RAM disk"};
  return t >= 0 && t <= 6 ? kNames[t] : "unknown";
}

// "1 file", "2 files".
std::string Files(int64_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

}  // namespace

void vektool::SetupCopy(CLI::App& app) {
  auto* cmd = &app;
  auto a = std::make_shared<std::pair<std::string, std::string>>();
  auto attrs = std::make_shared<bool>(false);
  cmd->add_option("SRC", a->first, "file to copy")->required();
  cmd->add_option("DST", a->second, "destination file (replaced), or a directory to copy into")
      ->required();
  cmd->add_flag("-a,--attributes", *attrs, "copy the attributes too (never read-only)");
  cmd->callback([a, attrs] {
    // Works on a copy, since the destination may be extended: "a/x.txt" copied to "out/" becomes
    // "out/x.txt". The emptiness test that follows must come first, because back() needs at least
    // one character.
    std::string dst = a->second;
    // Into a directory, as cp copies: a name that is one or ends with a separator.
    if (!dst.empty() &&
        (vek::platform::IsPathSeparator(dst.back()) || vek::platform::DirectoryExists(dst)))
      dst = vek::platform::IncludeTrailingPathDelimiter(dst) +
            vek::platform::ExtractFileName(a->first);
    InterruptGuard guard;
    vektool::Progress bar("copy");
    int32_t r = Filesys::FileCopyFeedBk(a->first, dst, *attrs, [&](int32_t done, int32_t total) {
      bar.Update(Percent(done, total));
    });
    // Saved before the progress bar is finished, so that nothing done there can replace the copy's
    // own error.
    int32_t error = Filesys::LastCopyError();
    bar.Done();
    // A failed step takes precedence over Ctrl-C. With r equal to 0 the flag is what separates a
    // stopped copy from a complete one, and the message says that a partial file remains.
    if (r != 0) throw Failure(CopyError(r, error, a->first, dst));
    if (g_interrupted) throw Failure("cancelled; '" + dst + "' holds the part copied");
  });
}

void vektool::SetupCopytree(CLI::App& app) {
  auto* cmd = &app;
  auto a = std::make_shared<std::pair<std::string, std::string>>();
  auto attrs = std::make_shared<bool>(false);
  cmd->add_option("SRC", a->first, "directory to copy")->required();
  cmd->add_option("DST", a->second, "destination directory (created)")->required();
  cmd->add_flag("-a,--attributes", *attrs, "copy the attributes too (never read-only)");
  cmd->callback([a, attrs] {
    if (!Filesys::DirExists(a->first)) throw NoDirectory(a->first);
    vek::platform::TStringList files;
    // This list serves the progress display alone: its count is the total, so the 50th of 200
    // files shows 25 percent. CopyFileTree is given the directories, not the list.
    Filesys::ScanFilesToStrList(vek::platform::IncludeTrailingPathDelimiter(a->first) + "*", true,
                                &files);
    InterruptGuard guard;
    vektool::Progress bar("copytree");
    // Keeps the latest count reported by the progress callback and stays 0 if that is never
    // called.
    int32_t started = 0;
    std::vector<Filesys::TCopyFailure> failures;
    Filesys::CopyFileTree(
        a->first, a->second, *attrs,
        [&](int32_t, int32_t, const std::string&, int32_t count) {
          started = count;
          bar.Update(Percent(count, files.Count()));
        },
        &failures);
    bar.Done();
    // Counts failed files apart from failed directories, because only files were counted as
    // started. With 10 started and failures for one directory and two files, 8 are reported as
    // copied and 2 as not copied.
    int32_t failed_files = 0;
    for (const Filesys::TCopyFailure& f : failures) {
      // A directory that could not be made is named with its files, which fail with it.
      bool is_dir = !f.DestName.empty() && vek::platform::IsPathSeparator(f.DestName.back());
      if (!is_dir) ++failed_files;
      vektool::ReportError(CopyError(f.Result, f.Error, f.SourceName, f.DestName));
    }
    std::string copied = Files(started - failed_files) + " copied";
    // By now the single failures have been named, so a cancelled run still lists them; the Failure
    // takes the place of the normal summary.
    if (g_interrupted) throw Failure("cancelled after " + copied);
    vektool::WriteOut(copied + "\n");
    // Tests the whole list and not failed_files, so a directory that could not be made gives the
    // error exit code even when no file failed.
    if (!failures.empty()) {
      vektool::ReportError(Files(failed_files) + " not copied");
      vektool::SetExitCode(vektool::kUsage);
    }
  });
}

void vektool::SetupDeltree(CLI::App& app) {
  auto* cmd = &app;
  auto dir = std::make_shared<std::string>();
  cmd->add_option("DIR", *dir, "directory to delete")->required();
  cmd->callback([dir] {
    if (!Filesys::DirExists(*dir)) throw NoDirectory(*dir);
    // Returns the path at which the deletion stopped, or an empty string when the whole tree is
    // gone.
    std::string stopped = Filesys::DelDirTree(*dir);
    // Must be read before FileGetAttr below, which can set an error of its own.
    int32_t error = vek::platform::LastOSError();
    if (stopped.empty()) return;
    // The result -1 means that there are no attributes, and as a number it has every bit set, so
    // it is ruled out before the flags are tested.
    int32_t attr = vek::platform::FileGetAttr(stopped);
    // A read-only file is not tried (as Windows refuses it); any other stop is the system's.
    std::string why =
        attr != -1 && (attr & vek::platform::faReadOnly) && !(attr & vek::platform::faDirectory)
            ? "it is read-only"
            : vek::platform::OSErrorText(error);
    throw Failure("stopped at '" + stopped + "', which cannot be deleted: " + why);
  });
}

namespace {

// Names each file a mask job could not handle; the count goes to standard output.
void ReportMaskJob(int32_t n, const std::vector<Filesys::TFileFailure>& failures, const char* verb,
                   const std::string& done_text) {
  for (const Filesys::TFileFailure& f : failures)
    vektool::ReportError(std::string("cannot ") + verb + " '" + f.Name +
                         "': " + vek::platform::OSErrorText(f.Error));
  vektool::WriteOut(std::to_string(n) + done_text + "\n");
  // Failures outweigh the count: one failed file gives kUsage even if others were handled. Without
  // failures a count of zero gives kNothingFound, and otherwise the exit code is left as it is.
  if (!failures.empty())
    vektool::SetExitCode(vektool::kUsage);
  else if (n == 0)
    vektool::SetExitCode(vektool::kNothingFound);
}

}  // namespace

void vektool::SetupDelete(CLI::App& app) {
  auto* cmd = &app;
  auto mask = std::make_shared<std::string>();
  cmd->add_option("MASK", *mask, "path with wildcards (* and ?)")->required();
  cmd->callback([mask] {
    std::vector<Filesys::TFileFailure> failures;
    // Files that could not be deleted go to the list and do not end the job with an exception
    // here; ReportMaskJob turns both results into messages and an exit code.
    int32_t n = Filesys::DeleteFiles(*mask, &failures);
    ReportMaskJob(n, failures, "delete", " files deleted");
  });
}

void vektool::SetupTrash(CLI::App& app) {
  auto* cmd = &app;
  auto mask = std::make_shared<std::string>();
  cmd->add_option("MASK", *mask, "path with wildcards (* and ?)")->required();
  cmd->callback([mask] {
    std::vector<Filesys::TFileFailure> failures;
    int32_t n = Filesys::MoveToRecycleBin(*mask, &failures);
    ReportMaskJob(n, failures, "move to the trash", " files moved to the trash");
  });
}

void vektool::SetupLs(CLI::App& app) {
  auto* cmd = &app;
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
    // With no match the output is empty, and the exit code is what tells the caller.
    if (list.Count() == 0) vektool::SetExitCode(vektool::kNothingFound);
  });
}

void vektool::SetupFind(CLI::App& app) {
  auto* cmd = &app;
  auto name = std::make_shared<std::string>();
  cmd->add_option("NAME", *name, "directory part + file name (wildcards allowed)")->required();
  cmd->callback([name] {
    // An empty string stands for no match, and then nothing is printed.
    std::string found = Filesys::FileDetect(*name);
    if (found.empty())
      vektool::SetExitCode(vektool::kNothingFound);
    else
      vektool::WriteOut(found + "\n");
  });
}

void vektool::SetupSize(CLI::App& app) {
  auto* cmd = &app;
  auto names = std::make_shared<std::vector<std::string>>();
  cmd->add_option("FILE", *names, "files")->required();
  cmd->callback([names] {
    // A file that has no size is named on standard error and the others still go through.
    for (const std::string& name : *names) {
      int32_t attr = vek::platform::FileGetAttr(name);
      int64_t size = Filesys::GetFileSize64(name);
      // Directories are sorted out before the size is looked at, whatever size was returned for
      // them. An entry that also carries the symbolic link flag skips this branch and is judged by
      // its size.
      if (attr != -1 && (attr & vek::platform::faDirectory) && !(attr & vek::platform::faSymLink)) {
        vektool::ReportError("'" + name + "': Is a directory");
      } else if (size < 0) {
        vektool::ReportError("no file '" + name + "'");
      } else {
        vektool::WriteOut(std::to_string(size) + "\n");
        // Skips the line that sets the error code, which both error branches fall through to. One
        // bad name therefore marks the whole run, even when later names succeed.
        continue;
      }
      vektool::SetExitCode(vektool::kUsage);
    }
  });
}

void vektool::SetupDrive(CLI::App& app) {
  auto* cmd = &app;
  auto drive = std::make_shared<int>(2);
  cmd->add_option("N", *drive, "drive number (default 2, drive C:)")->check(CLI::Range(0, 25));
  cmd->callback([drive] {
    // The range check on the option keeps the number within 0 to 25, so the narrowing loses
    // nothing. Drive numbers count from 0, which makes the default 2 drive C:.
    uint8_t d = static_cast<uint8_t>(*drive);
    int32_t type = Filesys::GetDiskDriveType(d);
    int64_t free_bytes = Filesys::DiskFreeExtended(d);
    vektool::WriteOut("type " + std::to_string(type) + " (" + DriveTypeName(type) + ")\nfree " +
                      std::to_string(free_bytes) + "\n");
    // A negative figure means that the free space could not be had; both lines are printed even
    // so, and only the exit code differs.
    if (free_bytes < 0) vektool::SetExitCode(vektool::kNothingFound);
  });
}

void vektool::SetupEnv(CLI::App& app) {
  auto* cmd = &app;
  auto name = std::make_shared<std::string>();
  cmd->add_option("NAME", *name, "variable name")->required();
  cmd->callback([name] {
    std::string v = Filesys::GetEnviroVar(*name);
    // A variable whose value is empty is treated like one that does not exist.
    if (v.empty())
      vektool::SetExitCode(vektool::kNothingFound);
    else
      vektool::WriteOut(v + "\n");
  });
}

void vektool::SetupPassword(CLI::App& app) {
  auto* cmd = &app;
  auto n = std::make_shared<int32_t>(8);
  // The check applies to a number given on the command line; the default of 8 lies within the same
  // range.
  cmd->add_option("N", *n, "number of characters, 4 to 14 (default 8)")->check(CLI::Range(4, 14));
  cmd->callback([n] { vektool::WriteOut(Filesys::InventPassword(*n) + "\n"); });
}

void vektool::SetupAscheader(CLI::App& app) {
  auto* cmd = &app;
  auto name = std::make_shared<std::string>();
  cmd->add_option("FILE", *name, "ASC file")->required();
  cmd->callback([name] {
    std::string comment;
    // Starting values are set so that the fields printed below are defined even if the reader
    // leaves some of them untouched.
    int32_t v1 = 0, v2 = 0;
    bool f1 = false, f2 = false, f3 = false;
    int32_t code = Filesys::ReadHeaderOfASC(*name, comment, v1, v2, f1, f2, f3);
    auto b = [](bool f) { return std::string(f ? "TRUE" : "FALSE"); };
    // Writes the code first and then the fields in a fixed order, also when the code is not 0, so
    // a script can find each by its place.
    vektool::WriteOut(std::to_string(code) + "\n" + comment + "\n" + std::to_string(v1) + "\n" +
                      std::to_string(v2) + "\n" + b(f1) + "\n" + b(f2) + "\n" + b(f3) + "\n");
    if (code != 0) vektool::SetExitCode(vektool::kUsage);
  });
}

void vektool::SetupSavedialog(CLI::App& app) {
  auto* cmd = &app;
  auto params = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  cmd->add_option("--params", *params,
                  "parameter text: filter=\"…\" caption=\"…\" initialdir=\"…\"");
  cmd->add_option("--file", *file, "file name offered");
  cmd->callback([params, file] {
    Filesys::TUnivSaveDialog dlg(nullptr);
    dlg.SetName("SaveDialog");
    dlg.SetParameters(*params);
    // Assigned after the parameters, so the name from --file, or an empty one without it, is in
    // place when the dialog runs.
    dlg.FileName = *file;
    // The tool writes nothing, so an existing file may be chosen.
    dlg.OnOverwrite = [](vek::platform::TObject*, const std::string&, Filesys::TModalResult& r) {
      r = Filesys::mrYes;
    };
    // A dialog that is not accepted prints nothing and ends with kNothingFound.
    if (dlg.Execute())
      vektool::WriteOut(dlg.FileName + "\n");
    else
      vektool::SetExitCode(vektool::kNothingFound);
  });
}
