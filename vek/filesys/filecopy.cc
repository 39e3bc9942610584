#include "vek/filesys/filecopy.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "vek/platform/exception.h"
#include "vek/platform/files.h"
#include "vek/platform/filesearch.h"
#include "vek/platform/paths.h"
#include "vek/platform/strutil.h"
#include "vek/platform/trash.h"

namespace Filesys {

namespace p = vek::platform;

namespace {

// The module-wide copy state.
constinit std::atomic<bool> g_cancel{false};
constinit const TTreeCopyFeedback* g_tree = nullptr;
constinit std::string* g_dest_name = nullptr;  // made on first use, freed at shut-down

std::string& Dest() {
  if (g_dest_name == nullptr) g_dest_name = new std::string;
  return *g_dest_name;
}
constinit int32_t g_count = 0;
constinit int32_t g_done = 0;
constinit int32_t g_total = 0;
constinit int32_t g_last_error = 0;

constexpr int32_t kBlock = 8192;
// Bytes read and written at a time; the feedback still comes block by block.
constexpr int32_t kChunk = 1024 * kBlock;

int32_t Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

bool IsDots(const std::string& n) { return n == "." || n == ".."; }

[[noreturn]] void RaiseIO(const std::string& what, const std::string& name) {
  int32_t code = p::LastOSError();
  throw p::EInOutError(what + " \"" + name + "\": " + p::OSErrorText(code), code);
}

// Closes a handle when it goes out of scope.
struct HandleGuard {
  p::THandle h = p::kInvalidHandle;
  ~HandleGuard() { p::FileClose(h); }
};

// One chunk of the copy: how many bytes were read (`got`) and written (`written`), and
// whether a read failed after those bytes.
struct Chunk {
  int32_t got = 0;
  int32_t written = 0;
  bool read_failed = false;
  int32_t error = 0;  // the system's reason for a failed read or write
};

// Fills a chunk by copying inside the kernel. False when that is not available (nothing was
// copied; the caller reads and writes instead).
bool CopyChunkInKernel(p::THandle in, p::THandle out, int32_t cap, Chunk& c) {
  while (c.got < cap) {
    bool write_side = false, unsupported = false;
    int64_t n = p::FileCopyRange(in, out, cap - c.got, write_side, unsupported);
    if (n < 0) {
      if (unsupported && c.got == 0) return false;
      c.error = p::LastOSError();
      c.written = c.got;
      if (write_side || unsupported) {
        // The block that could not be written counts as read, as a read-then-write loop
        // would have read it before its write failed.
        c.got = std::min(cap, (c.got / kBlock + 1) * kBlock);
      } else {
        c.read_failed = true;
      }
      return true;
    }
    if (n == 0) break;
    c.got += static_cast<int32_t>(n);
  }
  c.written = c.got;
  return true;
}

// The copy loop: copies a chunk at a time (inside the kernel where it can, else reading and
// writing), then reports it block by block the way a loop over 8192-byte blocks would, cutting
// the destination back when a cancel or a failure ends the copy inside the chunk. A chunk
// that comes up short ends the file, as a short block does.
int32_t CopyBlocks(p::THandle in, p::THandle out, int64_t size, int32_t total,
                   const TFileCopyFeedback& fb, int64_t& done, int32_t& error) {
  int64_t want = std::min<int64_t>(kChunk, (size / kBlock + 1) * kBlock);
  int32_t cap = static_cast<int32_t>(want);
  std::unique_ptr<char[]> buf;
  bool in_kernel = true;
  for (;;) {
    Chunk c;
    if (!in_kernel || !CopyChunkInKernel(in, out, cap, c)) {
      in_kernel = false;
      if (!buf) buf.reset(new char[cap]);
      c = Chunk();
      c.got = p::FileRead(in, buf.get(), cap);
      if (c.got < 0) {
        c.error = p::LastOSError();
        c.got = 0;
        c.read_failed = true;
      }
      c.written = c.got > 0 ? p::FileWrite(out, buf.get(), c.got) : 0;
      if (c.written < c.got) c.error = p::LastOSError();
    }
    int32_t off = 0;
    for (;;) {
      if (c.read_failed && off + kBlock > c.got) {
        if (fb) fb(Clamp32(done), total);
        error = c.error;
        return kCopyReadFailed;
      }
      int32_t n = std::min(kBlock, c.got - off);
      if (fb) fb(Clamp32(done), total);
      done += n;
      if (n > 0 && off + n > c.written) {
        error = c.error;
        return kCopyWriteFailed;
      }
      off += n;
      if (n < kBlock) return kCopyDone;
      if (g_cancel.load(std::memory_order_relaxed)) {
        if (c.written > off) p::FileTruncate(out, done);
        return kCopyDone;
      }
      if (off == c.got) break;
    }
  }
}

}  // namespace

void AbortAnyFileCopying() { g_cancel.store(true); }

void ResetCopyState() {
  delete g_dest_name;
  g_dest_name = nullptr;
  g_tree = nullptr;
  g_count = g_done = g_total = 0;
}

int32_t FileCopyFeedBk(const std::string& SourceName, const std::string& DestName,
                       bool CopyAttributes, const TFileCopyFeedback& FeedBack) {
  g_cancel.store(false);
  HandleGuard in;
  in.h = p::FileOpenExisting(SourceName, p::fmOpenRead);
  p::TFileInfo info;
  if (in.h == p::kInvalidHandle || !p::FileGetInfo(in.h, info)) RaiseIO("Cannot open", SourceName);
  int32_t total = Clamp32(info.Size);
  if (FeedBack) FeedBack(0, total);

  int32_t result = kCopyDone;
  if (p::kHasShareModes) {
    p::FileClose(in.h);
    in.h = p::FileOpenExisting(SourceName, p::fmOpenRead | p::fmShareDenyWrite);
  }
  // A source that cannot be read leaves the destination alone, and so does a destination
  // that is the source under another name.
  p::TFileId dest_id;
  p::TCopyTarget out;
  int32_t error = 0;
  if (in.h == p::kInvalidHandle || !info.Regular) {
    result = kCopySourceNotOpened;
    error = in.h == p::kInvalidHandle ? p::LastOSError() : kCopyNotAFile;
  } else if (p::GetFileId(DestName, dest_id) && dest_id == info.Id) {
    result = kCopyDestNotCreated;
    error = kCopyIsSource;
  } else if (!p::FileCreateCopy(DestName, in.h, out)) {
    result = kCopyDestNotCreated;
    error = p::LastOSError();
  }

  int64_t done = 0;
  if (result == kCopyDone) {
    result = CopyBlocks(in.h, out.Handle, info.Size, total, FeedBack, done, error);
  }
  // The copy takes the destination's name only when it is whole (or cut short by a cancel,
  // which keeps the blocks done): closed, dated, and with its attributes.
  if (result == kCopyDone) {
    p::FileSetTime(out.Handle, info.Time);
    if (CopyAttributes)
      p::FileCopyAttributes(in.h, SourceName, out.Handle,
                            out.TempName.empty() ? out.FinalName : out.TempName);
    if (!p::FileCommitCopy(out)) {
      result = kCopyWriteFailed;
      error = p::LastOSError();
    }
  } else if (out.Handle != p::kInvalidHandle) {
    p::FileDiscardCopy(out);
  }
  g_last_error = result == kCopyDone ? 0 : error;
  if (FeedBack) FeedBack(Clamp32(done), total);
  return result;
}

int32_t LastCopyError() { return g_last_error; }

namespace {

void TreeFeedback() {
  if (g_tree != nullptr && *g_tree) (*g_tree)(g_done, g_total, Dest(), g_count);
}

// Copies a link as a link; false when the host cannot read it (then it is copied as what it
// leads to, or skipped for a directory).
bool CopyLink(const std::string& src, const std::string& dst, bool is_dir, bool& made) {
  std::string target;
  if (!p::ReadSymLink(src, target)) return false;
  int32_t attr = p::FileGetAttr(dst);
  if (attr != -1 && (attr & p::faSymLink)) p::RemoveFileEntry(dst);
  made = p::CreateSymLink(target, dst, is_dir);
  return true;
}

std::vector<TCopyFailure>* g_failures = nullptr;

void NoteFailure(const std::string& src, const std::string& dst, int32_t result, int32_t error) {
  if (g_failures != nullptr) g_failures->push_back({src, dst, result, error});
}

void CopyDir(const std::string& src, const std::string& dst, bool attrs, const p::TFileId* skip) {
  if (!p::ForceDirectories(dst)) NoteFailure(src, dst, kCopyDestNotCreated, p::LastOSError());
  p::TSearchRec rec;
  if (p::FindFirst(src + "*.*", p::faAnyFile, rec) != 0) return;
  do {
    if (g_cancel.load(std::memory_order_relaxed)) break;
    const std::string& name = rec.Name;
    bool is_dir = (rec.Attr & p::faDirectory) != 0;
    if (rec.Attr & p::faSymLink) {
      Dest() = dst + name;
      bool made = false;
      if (CopyLink(src + name, Dest(), is_dir, made)) {
        if (!made) NoteFailure(src + name, Dest(), kCopyDestNotCreated, p::LastOSError());
        ++g_count;
        g_done = g_total = 0;
        TreeFeedback();
        continue;
      }
      if (is_dir) continue;
    }
    if (is_dir) {
      if (IsDots(name)) continue;
      p::TFileId id;
      if (skip != nullptr && p::GetFileId(src + name, id) && id == *skip) continue;
      CopyDir(src + name + p::PathDelim, dst + name + p::PathDelim, attrs, skip);
    } else {
      Dest() = dst + name;
      ++g_count;
      auto copy = [&] {
        return FileCopyFeedBk(src + name, Dest(), attrs, [](int32_t done, int32_t total) {
          g_done = done;
          g_total = total;
          TreeFeedback();
        });
      };
      int32_t r = kCopyDone;
      int32_t error = 0;
      if (g_failures == nullptr) {
        r = copy();
        error = LastCopyError();
      } else {
        // A caller that collects the failures hears of an unopenable source among them,
        // and the walk goes on.
        try {
          r = copy();
          error = LastCopyError();
        } catch (const p::EInOutError& e) {
          r = kCopySourceNotOpened;
          error = e.ErrorCode;
        }
      }
      if (r != kCopyDone) NoteFailure(src + name, Dest(), r, error);
      TreeFeedback();
    }
  } while (p::FindNext(rec) == 0);
}

}  // namespace

void CopyFileTree(const std::string& SourceDir, const std::string& DestDir, bool CopyAttributes,
                  const TTreeCopyFeedback& FeedBack, std::vector<TCopyFailure>* Failures) {
  g_tree = &FeedBack;
  g_failures = Failures;
  if (Failures != nullptr) Failures->clear();
  Dest().clear();
  g_count = g_done = g_total = 0;
  g_cancel.store(false);
  struct Reset {
    ~Reset() {
      g_tree = nullptr;
      g_failures = nullptr;
    }
  } reset;
  std::string src = p::IncludeTrailingPathDelimiter(SourceDir);
  std::string dst = p::IncludeTrailingPathDelimiter(DestDir);
  if (p::kFileNamesIgnoreCase ? p::SameTextAscii(src, dst) : src == dst) return;
  p::TFileId src_id, dst_id;
  bool have_src = p::GetFileId(src, src_id);
  if (have_src && p::GetFileId(dst, dst_id) && src_id == dst_id) return;
  p::ForceDirectories(dst);
  // The destination is skipped if the walk meets it (a destination inside the source).
  bool have_dst = p::GetFileId(dst, dst_id);
  CopyDir(src, dst, CopyAttributes, have_dst ? &dst_id : nullptr);
}

std::string DelDirTree(const std::string& DirName) {
  if (DirName.empty()) return {};
  std::string dir = p::IncludeTrailingPathDelimiter(DirName);
  // A link named as the tree is removed as a link: what it leads to is outside the tree.
  int32_t top = p::FileGetAttr(p::ExcludeTrailingPathDelimiter(dir));
  if (top != -1 && (top & p::faSymLink))
    return p::RemoveDir(dir) || p::RemoveFileEntry(p::ExcludeTrailingPathDelimiter(dir))
               ? std::string()
               : dir;
  std::string result;
  p::TSearchRec rec;
  if (p::FindFirst(dir + "*.*", p::faAnyFile, rec) == 0) {
    do {
      const std::string& name = rec.Name;
      if (IsDots(name)) continue;
      if (rec.Attr & p::faSymLink) {
        bool ok =
            (rec.Attr & p::faDirectory) ? p::RemoveDir(dir + name) : p::RemoveFileEntry(dir + name);
        if (!ok) result = dir + name;
      } else if (rec.Attr & p::faDirectory) {
        result = DelDirTree(dir + name + p::PathDelim);
      } else if ((rec.Attr & p::faReadOnly) || !p::RemoveFileEntry(dir + name)) {
        result = dir + name;
      }
    } while (result.empty() && p::FindNext(rec) == 0);
    p::FindClose(rec);
  }
  if (result.empty() && !p::RemoveDir(dir)) result = dir;
  return result;
}

namespace {

// The names DeleteFiles and MoveToRecycleBin act on: the directory part of the mask as given
// plus each matching entry that is neither a directory, a volume label nor a dot name.
std::vector<std::string> FilesOfMask(const std::string& Mask) {
  std::vector<std::string> out;
  std::string dir = p::ExtractFilePath(Mask);
  p::TSearchRec rec;
  if (p::FindFirst(p::ExpandFileName(Mask), p::faAnyFile, rec) != 0) return out;
  do {
    if (rec.Name.empty() || rec.Name[0] == '.') continue;
    if (rec.Attr & (p::faVolumeID | p::faDirectory)) continue;
    out.push_back(dir + rec.Name);
  } while (p::FindNext(rec) == 0);
  return out;
}

}  // namespace

int32_t DeleteFiles(const std::string& Mask, std::vector<TFileFailure>* Failures) {
  if (Failures != nullptr) Failures->clear();
  int32_t n = 0;
  for (const std::string& f : FilesOfMask(Mask)) {
    if (p::DeleteFile(f))
      ++n;
    else if (Failures != nullptr)
      Failures->push_back({f, p::LastOSError()});
  }
  return n;
}

int32_t MoveToRecycleBin(const std::string& Mask, std::vector<TFileFailure>* Failures) {
  if (Failures != nullptr) Failures->clear();
  int32_t n = 0;
  for (const std::string& f : FilesOfMask(Mask)) {
    if (p::FileGetAttr(f) == -1) continue;
    int32_t code = p::MoveToTrash(p::ExpandFileName(f));
    if (code == 0)
      ++n;
    else if (Failures != nullptr)
      Failures->push_back({f, code});
  }
  return n;
}

void SetAllFilenameCase(const std::string& Mask, bool ToUpper) {
  std::string mask = p::kFileNamesIgnoreCase ? p::LowerCase(Mask) : Mask;
  std::string dir = p::ExtractFilePath(mask);
  std::string pattern = p::ExtractFileName(mask);
  // The entries are taken first, so that a renamed entry cannot come round again.
  std::vector<std::pair<std::string, int32_t>> entries;
  p::TSearchRec rec;
  if (p::FindFirst(mask, p::faAnyFile, rec) == 0) {
    do {
      if (!IsDots(rec.Name)) entries.emplace_back(rec.Name, rec.Attr);
    } while (p::FindNext(rec) == 0);
    p::FindClose(rec);
  }
  for (const auto& [name, attr] : entries) {
    std::string changed = ToUpper ? p::UpperCase(name) : p::LowerCase(name);
    if (changed != name && !p::RenameFile(dir + name, dir + changed))
      RaiseIO("Cannot rename", dir + name);
    if (attr == p::faDirectory) SetAllFilenameCase(dir + changed + p::PathDelim + pattern, ToUpper);
  }
}

namespace {

void Scan(const std::string& Mask, bool Recursive, TStringList& list, const TScanFeedback& fb,
          int32_t& found) {
  std::string mask = p::kFileNamesIgnoreCase ? p::UpperCase(Mask) : Mask;
  std::string dir = p::ExtractFilePath(mask);
  std::string pattern = p::ExtractFileName(mask);
  if (fb) fb(dir, found);
  p::TSearchRec rec;
  if (p::FindFirstNames(mask, p::faAnyFile, rec) == 0) {
    do {
      if (rec.Attr & p::faDirectory) continue;
      list.Add(dir + rec.Name);
      ++found;
    } while (p::FindNext(rec) == 0);
    p::FindClose(rec);
  }
  if (!Recursive) return;
  if (p::FindFirstNames(dir + "*.*", p::faDirectory, rec) != 0) return;
  do {
    if ((rec.Attr & p::faDirectory) && !IsDots(rec.Name))
      Scan(dir + rec.Name + p::PathDelim + pattern, Recursive, list, fb, found);
  } while (p::FindNext(rec) == 0);
}

}  // namespace

void ScanFilesToStrList(const std::string& Mask, bool Recursive, TStringList* FileList,
                        const TScanFeedback& FeedBack) {
  if (FileList == nullptr) return;
  FileList->Clear();
  int32_t found = 0;
  Scan(Mask, Recursive, *FileList, FeedBack, found);
}

int64_t GetFileSize64(const std::string& FileName) {
  p::TSearchRec rec;
  if (p::FindFirst(p::ExpandFileName(FileName), p::faAnyFile, rec) != 0) return -1;
  return rec.Size;
}

int32_t GetFileSize(const std::string& FileName) {
  int64_t size = GetFileSize64(FileName);
  return size < 0 ? -1 : static_cast<int32_t>(static_cast<uint32_t>(size));
}

bool DirEmpty(const std::string& DirName) {
  p::TSearchRec rec;
  // A missing separator is added, also to an empty name (which then names the root).
  std::string dir = DirName;
  if (dir.empty() || !p::IsPathSeparator(dir.back())) dir += p::PathDelim;
  if (p::FindFirst(dir + "*.*", p::faAnyFile, rec) != 0) return true;
  do {
    if (!IsDots(rec.Name)) return false;
  } while (p::FindNext(rec) == 0);
  return true;
}

}  // namespace Filesys
