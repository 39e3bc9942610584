// Runs vektool as a separate process for black-box tests.
#ifndef VEK_TESTING_TOOL_H_
#define VEK_TESTING_TOOL_H_

#include <string>
#include <vector>

namespace vek::testing {

struct ToolResult {
  int exit_code = -1;
  std::string out;  // standard output, bytes as written
  std::string err;  // standard error
};

// Runs the built vektool with `args` (each passed as one argument, whatever it holds), feeding
// `input` to its standard input. On POSIX hosts it runs in the C locale, so that its text is
// bytes whatever the test's environment holds; on Windows it has no console, which has the
// same effect.
ToolResult RunVektool(const std::vector<std::string>& args, const std::string& input = {});

// The same in the locale `locale` (LC_ALL) on POSIX hosts; on Windows as RunVektool.
ToolResult RunVektoolInLocale(const std::string& locale, const std::vector<std::string>& args,
                              const std::string& input = {});

// Runs any program by path the same way.
ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = {});

}  // namespace vek::testing

#endif  // VEK_TESTING_TOOL_H_
