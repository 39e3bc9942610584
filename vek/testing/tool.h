// Runs vektool as a separate process for black-box tests.
#ifndef VEK_TESTING_TOOL_H_
#define VEK_TESTING_TOOL_H_

#include <functional>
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
// The words that start the built tool: its path, after an emulator's words in a cross build
// (for tests that start it through another program: env, taskset, a shell).
std::vector<std::string> VektoolCommand();

ToolResult RunVektoolInLocale(const std::string& locale, const std::vector<std::string>& args,
                              const std::string& input = {});

// Runs any program by path the same way.
ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = {});

// Runs vektool as RunVektool does, with its standard output going to the file `out_path`
// ("/dev/full", a pipe …) instead of being collected; `out` stays empty.
ToolResult RunVektoolTo(const std::vector<std::string>& args, const std::string& out_path,
                        const std::string& input = {});

#ifndef _WIN32
// Starts vektool with `args` (standard input empty, output and errors thrown away), watches
// `ready` until it holds, and sends `signal` while it still holds: the program is stopped,
// `ready` asked again, and only then signalled and let go on. Returns the program's status as
// RunProgram gives it (128 + the signal when the signal ended it), or -1 when the program
// ended, or `ready` ceased to hold, before the signal could be sent (it ran to its end).
int RunVektoolSignalled(const std::vector<std::string>& args, const std::function<bool()>& ready,
                        int signal);

// The same with any deed in place of the signal: `while_stopped` is called with the process id
// while the program is stopped and `ready` holds. Errors go to the file `errors_to` when one
// is named.
int RunVektoolStopped(const std::vector<std::string>& args, const std::function<bool()>& ready,
                      const std::function<void(int pid)>& while_stopped,
                      const std::string& errors_to = {});

// Makes a named pipe; false on failure.
bool MakeFifo(const std::string& path);
#endif

}  // namespace vek::testing

#endif  // VEK_TESTING_TOOL_H_
