// File streams for vektool's jobs: opening an input file with a clear error, and a stream that
// shows on a progress bar how far reading has come.
#ifndef VEKTOOL_FILESTREAMS_H_
#define VEKTOOL_FILESTREAMS_H_

#include <memory>
#include <string>

#include "tools/vektool/io.h"
#include "vek/platform/filestream.h"

namespace vektool {

// Opens `path` for reading (others may read and write it meanwhile); raises Failure with the
// system's reason, naming the file, when it cannot be opened.
std::unique_ptr<vek::platform::TFileStream> OpenInputFile(const std::string& path);

// Passes every call to the stream it wraps, read windows included, and shows how far reading
// has come on a progress bar (drawn only on a terminal).
class ProgressStream : public vek::platform::TStream {
 public:
  ProgressStream(vek::platform::TStream& in, const std::string& label)
      : in_(in), size_(in.GetSize()), bar_(label) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    int32_t n = in_.Read(Buffer, Count);
    Show();
    return n;
  }
  int32_t Write(const void* Buffer, int32_t Count) override { return in_.Write(Buffer, Count); }
  int64_t Seek(int64_t Offset, vek::platform::TSeekOrigin Origin) override {
    return in_.Seek(Offset, Origin);
  }
  int64_t GetSize() override { return in_.GetSize(); }
  const uint8_t* ReadWindow(int64_t& Count) override {
    const uint8_t* w = in_.ReadWindow(Count);
    Show();
    return w;
  }
  void Skip(int64_t Count) override { in_.Skip(Count); }

 private:
  void Show() {
    if (size_ > 0) bar_.Update(static_cast<int>(in_.GetPosition() * 100 / size_));
  }
  vek::platform::TStream& in_;
  int64_t size_;
  Progress bar_;
};

}  // namespace vektool

#endif  // VEKTOOL_FILESTREAMS_H_
