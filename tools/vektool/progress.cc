/*
 * Redraws one line on standard error as a job advances, having settled once, in the constructor,
 * whether to draw at all.
 */
#include "tools/vektool/progress.h"

#include <cstdio>

#include "vek/platform/stdhandles.h"

namespace vektool {

bool StderrIsTerminal() {
  using namespace vek::platform;
  return IsTerminal(StdHandle(TStdStream::Error));
}

// An empty label also turns the bar off. The test reads label_, which is set first because it is
// declared before active_; the parameter has been moved from by then.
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
  // Rounded down: 42 percent gives 42 * 30 / 100 = 12 marks and 18 blanks, and only 100 percent
  // fills the bar.
  int filled = percent * kWidth / 100;
  std::fprintf(stderr, "\r%s [%s%s] %3d%%", label_.c_str(), std::string(filled, '#').c_str(),
               std::string(kWidth - filled, ' ').c_str(), percent);
  std::fflush(stderr);
}

void Progress::Done() {
  // No line break when nothing was drawn; clearing active_ makes a second call, such as the
  // destructor's, do nothing.
  if (active_ && shown_ >= 0) std::fputc('\n', stderr);
  active_ = false;
}

}  // namespace vektool
