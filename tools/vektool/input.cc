#include "tools/vektool/input.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "tools/vektool/command.h"
#include "tools/vektool/readahead.h"
#include "vek/platform/stdhandles.h"

namespace vektool {
namespace {

namespace p = vek::platform;

// The reader thread hands over at least this many bytes at a time (whole blocks, at least
// one), so that small blocks do not cost a hand-over each.
constexpr size_t kChunk = size_t{1} << 16;

std::string Reason(int err) { return err != 0 ? p::OSErrorText(err) : "read error"; }

}  // namespace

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
    regular_ = true;
    size_ = info.Size;
  }
}

Input::~Input() {
  ahead_.reset();  // the reader stops before its file closes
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
  if (regular_ && !ahead_) {
    regular_ = false;  // asked once
    if (ReadAheadPays()) {
      try {
        const size_t chunk = std::max(block_size_, kChunk / block_size_ * block_size_);
        ahead_ = std::make_unique<ReadAhead>(file_, chunk);
      } catch (const std::system_error&) {  // no thread to be had: read on this one
      }
    }
  }
  if (!ahead_) {
    // One read: a pipe hands over what it has at once, so that a line that arrives is seen
    // (and, in grep, written) without waiting for a whole block.
    block_ = buf_.get();
    end_ = ReadOnce(buf_.get(), block_size_);
    return;
  }
  if (chunk_at_ == chunk_end_) {
    ReadAhead::Block b = ahead_->Take();
    if (b.n <= 0) {
      block_ = buf_.get();
      end_ = 0;
      if (b.n < 0) throw Failure("cannot read '" + name_ + "': " + Reason(b.err));
      return;
    }
    chunk_ = b.data;
    chunk_at_ = 0;
    chunk_end_ = static_cast<size_t>(b.n);
  }
  block_ = chunk_ + chunk_at_;
  end_ = std::min(block_size_, chunk_end_ - chunk_at_);
  chunk_at_ += end_;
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
    if (beg_ == end_ && !eof_ && !ahead_ && static_cast<size_t>(Count - done) >= block_size_) {
      // A large read goes straight to the caller's memory, past the block (unless blocks
      // are being read ahead: then the file's position is theirs).
      regular_ = false;  // nor will they be: the file's position is the caller's now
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

bool Input::MapWhole(std::string_view& all) {
  if (!regular_ || ahead_ || size_ <= 0 || base_ != 0 || end_ != 0 ||
      static_cast<uint64_t>(size_) > SIZE_MAX)
    return false;
  if (!whole_.Map(file_, 0, static_cast<size_t>(size_))) return false;
  all = std::string_view(reinterpret_cast<const char*>(whole_.Data()), whole_.Size());
  return true;
}

void Input::CheckMapped() {
  if (whole_.Size() == 0) return;
  if (whole_.Faulted() || p::FileSizeOf(file_) < static_cast<int64_t>(whole_.Size()))
    throw Failure("cannot read '" + name_ + "': the file shrank while it was read");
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
