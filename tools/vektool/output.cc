#include "tools/vektool/output.h"

#include <algorithm>

#include "tools/vektool/command.h"
#include "vek/platform/stdhandles.h"

namespace vektool {
namespace {

namespace p = vek::platform;

const std::string kStdout = "standard output";

// What Output streams left behind, for the next write to standard output.
std::string& Held() {
  static std::string held;
  return held;
}

bool g_closed = false;

[[noreturn]] void Lost(const std::string& name) {
  throw Failure("cannot write " + name + ": " + p::OSErrorText(p::LastOSError()));
}

void Put(std::string_view bytes) {
  if (g_closed) throw Failure("cannot write " + kStdout + ": it is closed");
  WriteAllTo(p::StdHandle(p::TStdStream::Output), kStdout, bytes);
}

void PutHeld() {
  std::string& held = Held();
  if (held.empty()) return;
  std::string bytes;
  bytes.swap(held);  // gone whether or not the write succeeds: it is reported once
  Put(bytes);
}

}  // namespace

void WriteAllTo(p::THandle file, const std::string& name, std::string_view bytes) {
  while (!bytes.empty()) {
    const int32_t n = static_cast<int32_t>(std::min<size_t>(bytes.size(), size_t{1} << 30));
    if (p::FileWrite(file, bytes.data(), n) != n) Lost(name);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void WriteOut(std::string_view bytes) {
  PutHeld();
  if (!bytes.empty()) Put(bytes);
}

void FinishOutput() {
  if (g_closed) return;
  PutHeld();
  g_closed = true;
  if (!p::FileClose(p::StdHandle(p::TStdStream::Output))) Lost(kStdout);
}

Output::~Output() {
  // Never written from here: a destructor cannot report the failure. During an unwind the
  // job fails already; its output so far still goes out before the message.
  if (buf_.empty() || sink_) return;
  std::string& held = Held();
  if (held.empty())
    held.swap(buf_);
  else
    held.append(buf_);
}

void Output::Add(std::string_view bytes) {
  written_ += static_cast<int64_t>(bytes.size());
  // A large piece with nothing collected before it goes out as it is, without a copy.
  if (buf_.empty() && bytes.size() >= kDirectAt) return Put(bytes);
  if (buf_.size() + bytes.size() > kFlushAt) {
    Flush();
    if (bytes.size() >= kDirectAt) return Put(bytes);
  }
  buf_.append(bytes);
}

void Output::Flush() {
  struct Emptied {  // whether or not the write succeeds: a failure is reported once
    std::string& s;
    ~Emptied() { s.clear(); }
  } emptied{buf_};
  if (sink_ && buf_.empty()) return;
  Put(buf_);
}

int32_t Output::Write(const void* Buffer, int32_t Count) {
  if (Count <= 0) return 0;
  Add(std::string_view(static_cast<const char*>(Buffer), static_cast<size_t>(Count)));
  return Count;
}

}  // namespace vektool
