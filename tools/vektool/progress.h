// The progress bar a long job draws on standard error.
#ifndef VEKTOOL_PROGRESS_H_
#define VEKTOOL_PROGRESS_H_

#include <string>

namespace vektool {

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

#endif  // VEKTOOL_PROGRESS_H_
