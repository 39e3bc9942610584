#include "tools/vektool/io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/vektool/command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define VEK_ISATTY _isatty
#define VEK_FILENO _fileno
#else
#include <unistd.h>
#define VEK_ISATTY isatty
#define VEK_FILENO fileno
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
}  // namespace

namespace {
// Everything `f` still holds, read in large blocks.
bool ReadAll(std::FILE* f, std::string& data) {
  constexpr size_t kBlock = 1 << 20;
  size_t n;
  do {
    size_t at = data.size();
    data.resize(at + kBlock);
    n = std::fread(data.data() + at, 1, kBlock, f);
    data.resize(at + n);
  } while (n == kBlock);
  return !std::ferror(f);
}
}  // namespace

std::string ReadInput(const std::string& path) {
  BinaryStdio();
  std::string data;
  if (path.empty() || path == "-") {
    if (!ReadAll(stdin, data)) throw Failure("cannot read standard input");
    return data;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) throw Failure("cannot open '" + path + "': " + std::strerror(errno));
  bool ok = ReadAll(f, data);
  std::fclose(f);
  if (!ok) throw Failure("cannot read '" + path + "'");
  return data;
}

void WriteOut(std::string_view bytes) {
  BinaryStdio();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
    throw Failure("cannot write standard output");
}

void WriteOutput(const std::string& path, std::string_view bytes) {
  if (path.empty() || path == "-") return WriteOut(bytes);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw Failure("cannot create '" + path + "': " + std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw Failure("cannot write '" + path + "'");
}

bool StderrIsTerminal() { return VEK_ISATTY(VEK_FILENO(stderr)) != 0; }

Progress::Progress(std::string label) : label_(std::move(label)), active_(StderrIsTerminal()) {}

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
