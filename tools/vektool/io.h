// Input and output helpers shared by vektool's jobs.
#ifndef VEKTOOL_IO_H_
#define VEKTOOL_IO_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace vektool {

// The whole of FILE, or of standard input when `path` is empty or "-", as bytes. Raises
// Failure naming the file when it cannot be read.
std::string ReadInput(const std::string& path);
// Writes bytes to standard output (binary on every host).
void WriteOut(std::string_view bytes);
// Writes bytes to the file at `path`, or to standard output when it is empty or "-".
void WriteOutput(const std::string& path, std::string_view bytes);
// Whether standard error is a terminal (progress is shown only then).
bool StderrIsTerminal();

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

}  // namespace vektool

#endif  // VEKTOOL_IO_H_
