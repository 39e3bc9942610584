#include "tools/vektool/input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "tools/vektool/command.h"
#include "tools/vektool/readahead.h"
#include "vek/platform/stdhandles.h"

namespace vektool {
namespace {

namespace p = vek::platform;

std::string Reason(int err) { return err != 0 ? p::OSErrorText(err) : "read error"; }

// A size in bytes from the environment variable `name`: `fallback` when unset, not a number,
// 0 or above `most`.
size_t SizeFromEnv(const char* name, size_t fallback, size_t most) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text, &end, 10);
  if (*end != '\0' || n == 0 || n > most) return fallback;
  return static_cast<size_t>(n);
}

}  // namespace

bool IsStdin(const std::string& path) { return path.empty() || path == "-"; }

size_t BlockSize() {
  static const size_t size = SizeFromEnv("VEKTOOL_BLOCK_SIZE", size_t{1} << 16, size_t{1} << 24);
  return size;
}

size_t WindowSize() {
  static const size_t size = [] {
    const size_t n = SizeFromEnv("VEKTOOL_WINDOW_SIZE", size_t{1} << 24, size_t{1} << 30);
    const size_t page = p::TFileWindow::Granularity();
    return (n + page - 1) / page * page;
  }();
  return size;
}

Input::Input(const std::string& path, const std::string& label)
    : name_(IsStdin(path) ? "standard input" : path), bar_(IsStdin(path) ? std::string() : label) {
  if (IsStdin(path)) {
    file_ = p::StdHandle(p::TStdStream::Input);
    if (file_ == p::kInvalidHandle) eof_ = true;  // started without one: nothing to read
    return;
  }
  int err = 0;
  file_ = p::FileOpen(path, p::fmOpenRead | p::fmShareDenyNone, &err);
  if (file_ == p::kInvalidHandle) throw Failure("cannot open '" + path + "': " + Reason(err));
  own_ = true;
  p::TFileInfo info;
  if (p::FileGetInfo(file_, info) && info.Regular) {
    size_ = info.Size;
    mapping_ = size_ > 0 && ReadAheadPays();
  }
}

Input::~Input() {
  view_ = nullptr;
  ahead_.reset();  // the mapping thread stops before its file closes
  if (own_) p::FileClose(file_);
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

size_t Input::ReadOnce(char* to, size_t n) {
  const int32_t got = p::FileRead(file_, to, static_cast<int32_t>(std::min<size_t>(n, 1u << 30)));
  if (got < 0) throw Failure("cannot read '" + name_ + "': " + Reason(p::LastOSError()));
  return static_cast<size_t>(got);
}

void Input::ReadBlock() {
  if (mapping_ && MapBlock()) return;
  // One read: a pipe hands over what it has at once, so that a line that arrives is seen
  // (and, in grep, written) without waiting for a whole block.
  if (!buf_) buf_.reset(new char[block_size_]);
  block_ = buf_.get();
  end_ = ReadOnce(buf_.get(), block_size_);
}

bool Input::MapBlock() {
  // Checked at every block: a block that met a page the file no longer had is the last.
  if (view_ != nullptr && view_->Faulted()) Unreadable();
  if (base_ >= size_) {
    // The bytes handed out were the file's only if it still holds them all: a file shortened
    // within the last page of the window raises no fault.
    const int64_t now = p::FileSizeOf(file_);
    if (now >= 0 && now < size_) Unreadable();
    EndMapping();
    return false;
  }
  if ((view_ == nullptr || !Holds(*view_, base_, size_, block_size_)) && !NextWindow()) {
    EndMapping();
    return false;
  }
  block_ = reinterpret_cast<const char*>(view_->Data()) + (base_ - view_->Offset());
  end_ = static_cast<size_t>(std::min<int64_t>(block_size_, size_ - base_));
  return true;
}

bool Input::NextWindow() {
  if (!ahead_) {
    try {
      ahead_ = std::make_unique<WindowAhead>(file_, size_, block_size_, WindowSize());
    } catch (const std::system_error&) {  // no thread to be had: read on this one
      return false;
    }
  }
  view_ = ahead_->Take();
  return view_ != nullptr && Holds(*view_, base_, size_, block_size_);
}

void Input::EndMapping() {
  mapping_ = false;
  view_ = nullptr;
  ahead_.reset();
  if (p::FileSeek(file_, base_, 0) != base_)
    throw Failure("cannot read '" + name_ + "': " + Reason(p::LastOSError()));
}

void Input::Unreadable() {
  const int64_t now = p::FileSizeOf(file_);
  mapping_ = false;
  view_ = nullptr;
  ahead_.reset();
  block_ = "";
  eof_ = true;
  throw Failure("cannot read '" + name_ + "': " +
                (now >= 0 && now < size_ ? "the file shrank while it was read"
                                         : "a part of it could not be read"));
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
        if (n > all.size())
          all.resize(std::max(n, std::min(all.size() * 2, n + (size_t{1} << 30))));
        return reinterpret_cast<uint8_t*>(all.data());
      },
      got);
  all.resize(got);
  return all;
}

int32_t Input::Read(void* Buffer, int32_t Count) {
  int32_t done = 0;
  while (done < Count) {
    if (beg_ == end_ && !eof_ && !mapping_ && static_cast<size_t>(Count - done) >= block_size_) {
      // A large read goes straight to the caller's memory, past the block.
      base_ += static_cast<int64_t>(end_);
      beg_ = end_ = 0;
      const size_t n =
          ReadOnce(static_cast<char*>(Buffer) + done, static_cast<size_t>(Count - done));
      if (n == 0) {
        eof_ = true;
        break;
      }
      base_ += static_cast<int64_t>(n);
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

}  // namespace vektool
