// Input and output for vektool's jobs: the one way every job reads its input (a file, or
// standard input for "-" or no name), in blocks and in bounded memory, and writes its output.
#ifndef VEKTOOL_IO_H_
#define VEKTOOL_IO_H_

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vek/platform/stream.h"

namespace vektool {

// Whether `path` names standard input ("" or "-").
bool IsStdin(const std::string& path);

// The size of the blocks the jobs read: 64 KiB, or the number of bytes the environment
// variable VEKTOOL_BLOCK_SIZE gives (1 to 16 MiB; for tests that every streaming job gives the
// same bytes whatever the block size).
size_t BlockSize();

// A progress bar on standard error, drawn only when it is a terminal: "label [####    ]  42%".
class Progress {
 public:
  explicit Progress(std::string label);
  ~Progress();
  // Shows `percent` (0…100); redraws only when the shown figure changes.
  void Update(int percent);
  // Ends the bar with a line break (also done by the destructor).
  void Done();

 private:
  std::string label_;
  int shown_ = -1;
  bool active_;
};

// An input file, or standard input, read front to back in blocks of BlockSize() bytes. As a
// stream it offers read windows of its block, so the library's scanners take the bytes
// straight from it; Seek moves within the current block only (backwards, or forwards by
// reading), which is all a front-to-back reader needs. Every failure raises Failure naming the
// input ("cannot open 'x': …", "cannot read 'x': …"). A file's progress is shown on a
// terminal under `label` (nothing when the label is empty).
//
// A regular file is read ahead on a second thread, a few blocks deep, so that copying block
// k+1 out of the file runs while the job works on block k; a read error met ahead is raised
// when the job reaches the place where it happened. A pipe or terminal is read on the job's
// own thread, one read at a time: such a read may wait without end, and a job that stops
// early must not have to wait for it.
class ReadAhead;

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
  // One read of up to block_size_ bytes into buf_ (or, reading ahead, the next block handed over),
  // into [0, end_); raises Failure on a read error.
  void ReadBlock();

  std::string name_;
  const size_t block_size_ = BlockSize();
  std::FILE* file_ = nullptr;
  bool own_ = false;
  bool eof_ = false;
  bool regular_ = false;  // a regular file: read ahead once the first block is asked for
  std::unique_ptr<ReadAhead> ahead_;
  std::unique_ptr<char[]> buf_;
  const char* block_ = nullptr;  // the current block: buf_, or one the reader handed over
  size_t beg_ = 0, end_ = 0;  // the unread part of the block
  int64_t base_ = 0;          // input offset of the block's first byte
  int64_t size_ = -1;
  Progress bar_;
};

// The whole of FILE, or of standard input when `path` is empty or "-", as bytes.
std::string ReadInput(const std::string& path);

// Writes bytes to standard output (binary on every host).
void WriteOut(std::string_view bytes);
// Writes bytes to the file at `path`, or to standard output when it is empty or "-". A file
// is written whole or not at all: the bytes go to a new file beside it that then takes its
// place.
void WriteOutput(const std::string& path, std::string_view bytes);

// Standard output as a stream, collected and written in large blocks (Flush, or at the end);
// a piece of kDirectAt bytes or more is written at once, behind what was collected before it.
class Output : public vek::platform::TStream {
 public:
  Output() { buf_.reserve(kFlushAt + (1 << 16)); }
  ~Output() override;
  void Add(std::string_view bytes);
  void Add(const uint8_t* p, size_t n) {
    Add(std::string_view(reinterpret_cast<const char*>(p), n));
  }
  void Flush();

  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t, vek::platform::TSeekOrigin) override { return written_; }

 private:
  static constexpr size_t kFlushAt = size_t{1} << 20;
  // Pieces from this size on are written straight from the caller's memory.
  static constexpr size_t kDirectAt = size_t{1} << 16;
  std::string buf_;
  int64_t written_ = 0;
};

// Whether standard error is a terminal (progress is shown only then).
bool StderrIsTerminal();

}  // namespace vektool

#endif  // VEKTOOL_IO_H_
