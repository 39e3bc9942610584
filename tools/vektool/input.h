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

class ReadAhead;

// Whether `path` names standard input ("" or "-").
bool IsStdin(const std::string& path);

// The size of the blocks the jobs read: 64 KiB, or the number of bytes the environment
// variable VEKTOOL_BLOCK_SIZE gives (1 to 16 MiB; for tests that every streaming job gives the
// same bytes whatever the block size).
size_t BlockSize();

// An input file, or standard input, read front to back in blocks of BlockSize() bytes. As a
// stream it offers read windows of its block, so the library's scanners take the bytes
// straight from it; Seek moves within the current block only (backwards, or forwards by
// reading), which is all a front-to-back reader needs. Every failure raises Failure naming the
// input ("cannot open 'x': …", "cannot read 'x': …"). A file's progress is shown on a
// terminal under `label` (nothing when the label is empty).
//
// A regular file is read ahead on a second thread when the process may use more than one
// processor, in chunks of many blocks, so that copying the next chunk out of the file runs
// while the job works on this one; a read error met ahead is raised when the job reaches the
// place where it happened. A pipe or terminal is read on the job's own thread, one read at a
// time: such a read may wait without end, and a job that stops early must not have to wait
// for it.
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

  // The whole input in one piece of memory, for a job that needs it all at once: a regular
  // file that nothing has been read of yet is mapped whole (no copy, no memory of the
  // process's own); true with the bytes in `all`, valid while the Input lives. False where it
  // cannot be (standard input, a pipe, an empty file, a host that cannot map it): the job then
  // reads it all. Once the job is done with the bytes, CheckMapped raises Failure ("cannot
  // read 'x': the file shrank while it was read") when the file did not keep them meanwhile.
  bool MapWhole(std::string_view& all);
  void CheckMapped();

  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, vek::platform::TSeekOrigin Origin) override;
  // The file's size where it is known (a regular file), else the bytes read so far.
  int64_t GetSize() override;
  const uint8_t* ReadWindow(int64_t& Count) override;
  void Skip(int64_t Count) override;

 private:
  bool Fill();  // reads the next block when the current one is used up; false at the end
  // The next block into [0, end_) of block_: one read into buf_, or the next piece of the
  // chunk the reader handed over; raises Failure on a read error.
  void ReadBlock();
  // One read straight from the file: the count, or raises Failure.
  size_t ReadOnce(char* p, size_t n);

  std::string name_;
  const size_t block_size_ = BlockSize();
  vek::platform::THandle file_ = vek::platform::kInvalidHandle;
  bool own_ = false;
  bool eof_ = false;
  bool regular_ = false;  // a regular file: read ahead once the first block is asked for
  std::unique_ptr<ReadAhead> ahead_;
  vek::platform::TFileWindow whole_;  // the file mapped whole, for MapWhole
  const char* chunk_ = nullptr;       // the chunk the reader handed over, and what is left of it
  size_t chunk_at_ = 0, chunk_end_ = 0;
  std::unique_ptr<char[]> buf_;
  const char* block_ = nullptr;  // the current block: buf_, or a piece of the chunk
  size_t beg_ = 0, end_ = 0;     // the unread part of the block
  int64_t base_ = 0;             // input offset of the block's first byte
  int64_t size_ = -1;
  Progress bar_;
};

// The whole of FILE, or of standard input when `path` is empty or "-", as bytes.
std::string ReadInput(const std::string& path);

}  // namespace vektool

#endif  // VEKTOOL_INPUT_H_
