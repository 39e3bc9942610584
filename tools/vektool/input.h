// The one way every job reads its input: a file, or standard input for "-" or no name, in
// blocks and in bounded memory.
#ifndef VEKTOOL_INPUT_H_
#define VEKTOOL_INPUT_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tools/vektool/progress.h"
#include "vek/platform/filemap.h"
#include "vek/platform/files.h"
#include "vek/platform/stream.h"

namespace vektool {

class WindowAhead;

// Whether `path` names standard input ("" or "-").
bool IsStdin(const std::string& path);

// The size of the blocks the jobs read: 64 KiB, or the number of bytes the environment
// variable VEKTOOL_BLOCK_SIZE gives (1 to 16 MiB; for tests that every streaming job gives the
// same bytes whatever the block size).
size_t BlockSize();

// The size of the windows a regular file is mapped in: 16 MiB, or the number of bytes the
// environment variable VEKTOOL_WINDOW_SIZE gives (1 byte to 1 GiB, rounded up to whole pages;
// for tests that cut a file into many windows).
size_t WindowSize();

// An input file, or standard input, read front to back in blocks of BlockSize() bytes. As a
// stream it offers read windows of its block, so the library's scanners take the bytes
// straight from it; Seek moves within the current block only (backwards, or forwards by
// reading), which is all a front-to-back reader needs. Every failure raises Failure naming the
// input ("cannot open 'x': …", "cannot read 'x': …"). A file's progress is shown on a
// terminal under `label` (nothing when the label is empty).
//
// Where the process may use more than one processor, a regular file is mapped into memory in
// windows of WindowSize() bytes by a second thread, ahead of the job, and its blocks are
// handed out from the windows without a copy; what it grew by since it was opened is read
// after them. The second thread does the system's work of mapping and unmapping the pages
// beside the job; on one processor that work costs the job as much as copying the bytes out
// with reads, and more in the misses of its own first touches, so there the file is read.
// A file that shrinks while it is mapped cannot give the bytes it had: that is raised as
// Failure ("cannot read 'x': the file shrank while it was read") at the next block or at the
// end, never passed on as the end of the input, and the bytes of the block being read when it
// happened are not the file's. Where a file cannot be mapped (a device, a file system without
// mappings, a file whose size reads 0, as some system files), it is read, and so are pipes
// and terminals: one read at a time, so that what a pipe hands over is seen at once.
class Input : public vek::platform::TStream {
 public:
  explicit Input(const std::string& path, const std::string& label = {});
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // "standard input", or the path as given.
  const std::string& Name() const { return name_; }

  // The next piece of the input (up to BlockSize() bytes, never empty) in `data`; false at the end.
  // The piece stays valid until the next call.
  bool Next(std::string_view& data);

  // Calls fn(const uint8_t* p, size_t n) for every piece up to the end.
  template <class Fn>
  void ForEachBlock(Fn fn) {
    std::string_view piece;
    while (Next(piece)) fn(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
  }

  // Everything left, as one string (for the jobs whose routine needs the whole input).
  std::string ReadAll();
  // Everything left, into the memory that room(n) gives for at least n bytes (the bytes so
  // far kept in it); `got` is how many there were. A file's bytes are read straight there.
  void ReadAll(std::function<uint8_t*(size_t)> room, size_t& got);

  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, vek::platform::TSeekOrigin Origin) override;
  // The file's size where it is known (a regular file), else the bytes read so far.
  int64_t GetSize() override;
  const uint8_t* ReadWindow(int64_t& Count) override;
  void Skip(int64_t Count) override;

 private:
  bool Fill();  // reads the next block when the current one is used up; false at the end
  // The next block into [0, end_) of block_: from the file's window, else one read into buf_;
  // raises Failure on a read error.
  void ReadBlock();
  // The next block from the window that holds it (taking the next window when needed); false
  // once the mapped part is over or a window cannot be had (reading goes on from there).
  bool MapBlock();
  // Makes view_ the window that holds the block at base_; false when it cannot be had.
  bool NextWindow();
  // Ends mapping: reading goes on from the end of the last block.
  void EndMapping();
  // Raises the Failure of a file that could not give the bytes mapped.
  [[noreturn]] void Unreadable();
  // One read straight from the file: the count, or raises Failure.
  size_t ReadOnce(char* p, size_t n);

  std::string name_;
  const size_t block_size_ = BlockSize();
  vek::platform::THandle file_ = vek::platform::kInvalidHandle;
  bool own_ = false;
  bool eof_ = false;
  bool mapping_ = false;                // a regular file, mapped up to its size at the start
  std::unique_ptr<WindowAhead> ahead_;  // maps the windows
  const vek::platform::TFileWindow* view_ = nullptr;  // the current window, one of its
  std::unique_ptr<char[]> buf_;                       // for reads; made at the first
  const char* block_ = "";    // the current block: a piece of the window, or buf_
  size_t beg_ = 0, end_ = 0;  // the unread part of the block
  int64_t base_ = 0;          // input offset of the block's first byte
  int64_t size_ = -1;
  Progress bar_;
};

// The whole of FILE, or of standard input when `path` is empty or "-", as bytes.
std::string ReadInput(const std::string& path);

}  // namespace vektool

#endif  // VEKTOOL_INPUT_H_
