// Writing a job's output to a named file, whole or not at all.
#ifndef VEKTOOL_OUTFILE_H_
#define VEKTOOL_OUTFILE_H_

#include <string>
#include <string_view>

#include "tools/vektool/output.h"
#include "vek/platform/bitmap.h"
#include "vek/platform/files.h"
#include "vek/platform/stream.h"

namespace vektool {

// Writes bytes to the file `path`, or to standard output when it is empty or "-".
//
// A file is written whole or not at all: the bytes go to a new file of a name of its own
// beside it, which takes its place only once every byte is written and the file is closed;
// an existing file's permission bits pass to the new one, and on any failure, or when an
// interrupt, termination, hang-up or broken-pipe signal ends the process, the new file is
// removed and the old one stays as it was. A symbolic link is written through: the file it
// leads to is the one replaced, and the link stays. A pipe, device or socket cannot be
// replaced and is written in place.
//
// Every failure raises Failure("cannot write PATH: REASON").
void WriteOutput(const std::string& path, std::string_view bytes);

// The same, streamed: the file (its new name beside it) is created at once, bytes are added
// as the job makes them, and Commit puts the file in its place. An OutFile that ends without
// Commit (the job failed) removes what it wrote and leaves the old file as it was.
class OutFile : public vek::platform::TStream {
 public:
  explicit OutFile(const std::string& path);
  ~OutFile() override;
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void Add(std::string_view bytes) { out_.Add(bytes); }
  // Writes what is still collected, closes the file and puts it in its place.
  void Commit();

  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* Buffer, int32_t Count) override { return out_.Write(Buffer, Count); }
  int64_t Seek(int64_t Offset, vek::platform::TSeekOrigin Origin) override {
    return out_.Seek(Offset, Origin);
  }

 private:
  void DropTemporary();  // removes the new file, if there is one

  std::string path_;
  std::string name_;  // the file written: the path with its links followed
  std::string temp_;  // the new file beside it, until Commit; empty when written in place
  vek::platform::THandle file_ = vek::platform::kInvalidHandle;
  Output out_;
};

// Writes a picture to the file `path` as OutFile writes: PNG when the name ends in ".png" (any
// case), BMP otherwise.
void WritePicture(const std::string& path, const vek::platform::TBitmap& picture);

}  // namespace vektool

#endif  // VEKTOOL_OUTFILE_H_
