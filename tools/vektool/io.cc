#include "tools/vektool/io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "tools/vektool/command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define VEK_ISATTY _isatty
#define VEK_FILENO _fileno
#define VEK_READ _read
#else
#include <unistd.h>
#define VEK_ISATTY isatty
#define VEK_FILENO fileno
#define VEK_READ ::read
#endif

namespace vektool {
namespace {

void BinaryStdio() {
#ifdef _WIN32
  static bool done = [] {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    return true;
  }();
  (void)done;
#endif
}

std::string Reason(int err) { return err != 0 ? std::strerror(err) : "read error"; }

// One read of up to n bytes, again when a signal broke it off: the count, or -1 with errno set.
long ReadOnce(int fd, char* p, size_t n) {
  for (;;) {
    long got = VEK_READ(fd, p, static_cast<unsigned>(n));
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

// Reads a file ahead of its consumer into a ring of kSlots blocks: the reader thread fills
// the free ones in order while the consumer holds the one it works on. Each block carries
// what its one read returned (bytes, 0 at the end, or the read's errno), and the reader stops
// after an end or an error, so nothing is read past the place the consumer is told about.
class ReadAhead {
 public:
  struct Block {
    const char* data;
    long n;   // bytes; 0 at the end; -1 for an error
    int err;  // the error's errno
  };

  ReadAhead(int fd, size_t size) : fd_(fd), size_(size) {
    for (Slot& s : slots_) s.buf.reset(new char[size]);
    thread_ = std::thread([this] { Run(); });
  }

  // Stops the reader, which is at most inside one read of a regular file, and waits for it.
  ~ReadAhead() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

  // Gives the block taken before back to the reader and waits for the next one. After the
  // end or an error, every further call returns that same end or error.
  Block Take() {
    std::unique_lock<std::mutex> lock(mu_);
    if (last_) return {nullptr, last_n_, last_err_};
    const size_t want = ++taken_;
    cv_.notify_all();
    if (filled_ < want) {
      // A block takes the reader some microseconds; waiting that long awake is cheaper than
      // being put to sleep and woken for every block.
      lock.unlock();
      for (int i = 0; i < kSpins && filled_.load(std::memory_order_acquire) < want; ++i)
        std::this_thread::yield();
      lock.lock();
      cv_.wait(lock, [this, want] { return filled_ >= want; });
    }
    const Slot& s = slots_[(taken_ - 1) % kSlots];
    if (s.n <= 0) {
      last_ = true;
      last_n_ = s.n;
      last_err_ = s.err;
    }
    return {s.buf.get(), s.n, s.err};
  }

 private:
  static constexpr size_t kSlots = 3;
  static constexpr int kSpins = 200;
  struct Slot {
    std::unique_ptr<char[]> buf;
    long n = 0;
    int err = 0;
  };

  void Run() {
    for (;;) {
      size_t k;
      {
        std::unique_lock<std::mutex> lock(mu_);
        // The consumer holds block taken_ - 1; those before it are free again.
        cv_.wait(lock, [this] { return stop_ || filled_ - (taken_ > 0 ? taken_ - 1 : 0) < kSlots; });
        if (stop_) return;
        k = filled_ % kSlots;
      }
      Slot& s = slots_[k];  // the reader's own until it is counted as filled
      s.n = ReadOnce(fd_, s.buf.get(), size_);
      s.err = s.n < 0 ? errno : 0;
      {
        std::lock_guard<std::mutex> lock(mu_);
        ++filled_;
      }
      cv_.notify_all();
      if (s.n <= 0) return;
    }
  }

  const int fd_;
  const size_t size_;
  Slot slots_[kSlots];
  std::mutex mu_;
  std::condition_variable cv_;
  // Both change under mu_ only; filled_ is also watched without it.
  std::atomic<size_t> filled_{0};  // blocks read so far
  size_t taken_ = 0;               // blocks handed to the consumer
  bool stop_ = false;
  bool last_ = false;  // the end or an error has been handed over
  long last_n_ = 0;
  int last_err_ = 0;
  std::thread thread_;  // last: it starts once the rest is in place
};

bool IsStdin(const std::string& path) { return path.empty() || path == "-"; }

size_t BlockSize() {
  static const size_t size = [] {
    constexpr size_t kDefault = size_t{1} << 16, kMost = size_t{1} << 24;
    const char* text = std::getenv("VEKTOOL_BLOCK_SIZE");
    if (text == nullptr || *text == '\0') return kDefault;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (*end != '\0' || n == 0 || n > kMost) return kDefault;
    return static_cast<size_t>(n);
  }();
  return size;
}

Input::Input(const std::string& path, const std::string& label)
    : name_(IsStdin(path) ? "standard input" : path),
      buf_(new char[block_size_]),
      block_(buf_.get()),
      bar_(IsStdin(path) ? std::string() : label) {
  BinaryStdio();
  if (IsStdin(path)) {
    file_ = stdin;
    return;
  }
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) throw Failure("cannot open '" + path + "': " + Reason(errno));
  own_ = true;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    regular_ = true;
    auto n = std::filesystem::file_size(path, ec);
    if (!ec) size_ = static_cast<int64_t>(n);
  }
}

Input::~Input() {
  ahead_.reset();  // the reader stops before its file closes
  if (own_) std::fclose(file_);
}

bool Input::Fill() {
  if (beg_ < end_) return true;
  if (eof_) return false;
  base_ += static_cast<int64_t>(end_);
  beg_ = end_ = 0;
  ReadBlock();
  if (size_ > 0) bar_.Update(static_cast<int>((base_ + static_cast<int64_t>(end_)) * 100 / size_));
  if (end_ == 0) {
    eof_ = true;
    return false;
  }
  return true;
}

void Input::ReadBlock() {
  if (regular_ && !ahead_) {
    try {
      ahead_ = std::make_unique<ReadAhead>(VEK_FILENO(file_), block_size_);
    } catch (const std::system_error&) {  // no thread to be had: read on this one
      regular_ = false;
    }
  }
  long n;
  int err = 0;
  if (ahead_) {
    ReadAhead::Block b = ahead_->Take();
    block_ = b.data;
    n = b.n;
    err = b.err;
  } else {
    // One read: a pipe hands over what it has at once, so that a line that arrives is seen
    // (and, in grep, written) without waiting for a whole block.
    block_ = buf_.get();
    n = ReadOnce(VEK_FILENO(file_), buf_.get(), block_size_);
    if (n < 0) err = errno;
  }
  if (n < 0 || block_ == nullptr) {
    block_ = buf_.get();
    if (n < 0) throw Failure("cannot read '" + name_ + "': " + Reason(err));
  }
  end_ = static_cast<size_t>(n);
}

bool Input::Next(std::string_view& data) {
  if (!Fill()) return false;
  data = std::string_view(block_ + beg_, end_ - beg_);
  beg_ = end_;
  return true;
}

std::string Input::ReadAll() {
  std::string all;
  size_t got = 0;
  ReadAll(
      [&all](size_t n) {
        if (n > all.size()) all.resize(std::max(n, std::min(all.size() * 2, n + (size_t{1} << 30))));
        return reinterpret_cast<uint8_t*>(all.data());
      },
      got);
  all.resize(got);
  return all;
}

int32_t Input::Read(void* Buffer, int32_t Count) {
  int32_t done = 0;
  while (done < Count) {
    if (beg_ == end_ && !eof_ && !ahead_ && static_cast<size_t>(Count - done) >= block_size_) {
      // A large read goes straight to the caller's memory, past the block (unless blocks
      // are being read ahead: then the file's position is theirs).
      base_ += static_cast<int64_t>(end_);
      beg_ = end_ = 0;
      auto n = ReadOnce(VEK_FILENO(file_), static_cast<char*>(Buffer) + done,
                        static_cast<size_t>(Count - done));
      if (n < 0) throw Failure("cannot read '" + name_ + "': " + Reason(errno));
      if (n == 0) {
        eof_ = true;
        break;
      }
      base_ += n;
      done += static_cast<int32_t>(n);
      continue;
    }
    if (!Fill()) break;
    size_t n = std::min(end_ - beg_, static_cast<size_t>(Count - done));
    std::memcpy(static_cast<char*>(Buffer) + done, block_ + beg_, n);
    beg_ += n;
    done += static_cast<int32_t>(n);
  }
  return done;
}

void Input::ReadAll(std::function<uint8_t*(size_t)> room, size_t& got) {
  got = 0;
  if (size_ > 0) {  // a file: straight into place, in pieces the 32-bit count can carry
    uint8_t* p = room(static_cast<size_t>(size_));
    while (got < static_cast<size_t>(size_)) {
      int32_t n = Read(p + got, static_cast<int32_t>(std::min<size_t>(size_ - got, 1u << 30)));
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    if (got < static_cast<size_t>(size_)) return;  // it shrank meanwhile
  }
  std::string_view piece;
  while (Next(piece)) {  // standard input, or what a file grew by
    uint8_t* p = room(got + piece.size());
    std::memcpy(p + got, piece.data(), piece.size());
    got += piece.size();
  }
}

int32_t Input::Write(const void*, int32_t) { return 0; }

int64_t Input::Seek(int64_t Offset, vek::platform::TSeekOrigin Origin) {
  const int64_t pos = base_ + static_cast<int64_t>(beg_);
  int64_t target = Origin == vek::platform::soBeginning ? Offset
                   : Origin == vek::platform::soCurrent ? pos + Offset
                                                        : GetSize() + Offset;
  if (target == pos) return pos;
  if (target >= base_ && target <= base_ + static_cast<int64_t>(end_)) {
    beg_ = static_cast<size_t>(target - base_);
    return target;
  }
  if (target > pos) {  // forwards: read and drop
    while (base_ + static_cast<int64_t>(end_) < target && Fill()) beg_ = end_;
    if (base_ + static_cast<int64_t>(end_) >= target) beg_ = static_cast<size_t>(target - base_);
    return base_ + static_cast<int64_t>(beg_);
  }
  throw Failure("cannot go back in '" + name_ + "'");
}

int64_t Input::GetSize() { return size_ >= 0 ? size_ : base_ + static_cast<int64_t>(end_); }

const uint8_t* Input::ReadWindow(int64_t& Count) {
  if (!Fill()) {
    Count = 0;
    return reinterpret_cast<const uint8_t*>(block_);
  }
  Count = static_cast<int64_t>(end_ - beg_);
  return reinterpret_cast<const uint8_t*>(block_ + beg_);
}

void Input::Skip(int64_t Count) { beg_ = std::min(end_, beg_ + static_cast<size_t>(Count)); }

std::string ReadInput(const std::string& path) { return Input(path).ReadAll(); }

void WriteOut(std::string_view bytes) {
  BinaryStdio();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    throw Failure("cannot write standard output");
}

void WriteOutput(const std::string& path, std::string_view bytes) {
  if (IsStdin(path)) return WriteOut(bytes);
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (f == nullptr) throw Failure("cannot create '" + path + "': " + std::strerror(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(part, path, ec);
  if (!ok || ec) {
    std::remove(part.c_str());
    throw Failure("cannot write '" + path + "'");
  }
}

Output::~Output() {
  try {
    Flush();
  } catch (...) {
  }
}

void Output::Add(std::string_view bytes) {
  // A large piece with nothing collected before it goes out as it is, without a copy.
  if (buf_.empty() && bytes.size() >= kDirectAt) return WriteOut(bytes);
  if (buf_.size() + bytes.size() > kFlushAt) {
    Flush();
    if (bytes.size() >= kDirectAt) return WriteOut(bytes);
  }
  buf_.append(bytes);
}

void Output::Flush() {
  WriteOut(buf_);
  buf_.clear();
}

int32_t Output::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  Add(std::string_view(static_cast<const char*>(Buffer), static_cast<size_t>(Count)));
  written_ += Count;
  return Count;
}

bool StderrIsTerminal() { return VEK_ISATTY(VEK_FILENO(stderr)) != 0; }

Progress::Progress(std::string label)
    : label_(std::move(label)), active_(!label_.empty() && StderrIsTerminal()) {}

Progress::~Progress() { Done(); }

void Progress::Update(int percent) {
  if (!active_) return;
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  if (percent == shown_) return;
  shown_ = percent;
  constexpr int kWidth = 30;
  int filled = percent * kWidth / 100;
  std::fprintf(stderr, "\r%s [%s%s] %3d%%", label_.c_str(), std::string(filled, '#').c_str(),
               std::string(kWidth - filled, ' ').c_str(), percent);
  std::fflush(stderr);
}

void Progress::Done() {
  if (active_ && shown_ >= 0) std::fputc('\n', stderr);
  active_ = false;
}

}  // namespace vektool
