#include "vek/testing/tool.h"

#include <cstdlib>
#include <stdexcept>

#include "vek/testing/tempdir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace vek::testing {
namespace {

#ifdef _WIN32

// One argument as the C run-time of the started program splits its command line: in double
// quotes, with the backslashes before a quote doubled.
std::string QuoteArg(const std::string& a) {
  if (!a.empty() && a.find_first_of(" \t\n\v\"") == std::string::npos) return a;
  std::string q = "\"";
  for (size_t i = 0;; ++i) {
    size_t slashes = 0;
    while (i < a.size() && a[i] == '\\') ++i, ++slashes;
    if (i == a.size()) {
      q.append(slashes * 2, '\\');
      break;
    }
    q.append(a[i] == '"' ? slashes * 2 + 1 : slashes, '\\');
    q += a[i];
  }
  return q + "\"";
}

// A handle the started program inherits: `path` opened for reading or created for writing.
HANDLE Inheritable(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, write ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the program directly (no command interpreter in between, which would cost a second
// process start and read '%' and '^' in the arguments) and waits for it. -1 when it could not be
// started.
int RunOnce(const std::string& cmdline, const std::string& in, const std::string& out,
            const std::string& err) {
  std::string cmd = cmdline;
  HANDLE h[3] = {Inheritable(in, false), Inheritable(out, true), Inheritable(err, true)};
  int code = -1;
  if (h[0] != INVALID_HANDLE_VALUE && h[1] != INVALID_HANDLE_VALUE && h[2] != INVALID_HANDLE_VALUE) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = h[0];
    si.hStdOutput = h[1];
    si.hStdError = h[2];
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
      WaitForSingleObject(pi.hProcess, INFINITE);
      DWORD exit = 0;
      if (GetExitCodeProcess(pi.hProcess, &exit)) code = static_cast<int>(exit);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
  }
  for (HANDLE x : h)
    if (x != INVALID_HANDLE_VALUE) CloseHandle(x);
  return code;
}

// Under an emulator a process start now and then fails for a moment: try a few times before
// reporting the failure in the program's standard error.
int Run(const std::string& program, const std::vector<std::string>& args, const std::string& in,
        const std::string& out, const std::string& err) {
  std::string cmd = QuoteArg(program);
  for (const std::string& a : args) cmd.append(" ").append(QuoteArg(a));
  for (int attempt = 0; attempt < 5; ++attempt) {
    int code = RunOnce(cmd, in, out, err);
    if (code != -1) return code;
    DWORD why = GetLastError();
    Sleep(200);
    if (attempt == 4) {
      HANDLE e = Inheritable(err, true);
      std::string text = "could not start " + program + " (error " + std::to_string(why) + ")";
      DWORD n = 0;
      if (e != INVALID_HANDLE_VALUE) {
        WriteFile(e, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
        CloseHandle(e);
      }
    }
  }
  return -1;
}

#else

// Quotes one argument for the shell that std::system runs.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

#endif

}  // namespace

namespace {

// Runs `program`, on POSIX after the words of `launcher` (an emulator, or nothing).
ToolResult Start(const std::string& launcher, const std::string& program,
                 const std::vector<std::string>& args, const std::string& input) {
  TempDir dir;
  std::string in = dir.Write("stdin", input);
  std::string out = dir.File("stdout");
  std::string err = dir.File("stderr");
  ToolResult r;
#ifdef _WIN32
  (void)launcher;  // Wine starts a cross build's programs by itself
  r.exit_code = Run(program, args, in, out, err);
#else
  std::string cmd = launcher.empty() ? Quote(program) : launcher + " " + Quote(program);
  for (const std::string& a : args) cmd.append(" ").append(Quote(a));
  cmd.append(" <").append(Quote(in)).append(" >").append(Quote(out));
  cmd.append(" 2>").append(Quote(err));
  int status = std::system(cmd.c_str());
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
  r.out = TempDir::Read(out);
  r.err = TempDir::Read(err);
  return r;
}

}  // namespace

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input) {
  return Start({}, program, args, input);
}

ToolResult RunVektool(const std::vector<std::string>& args, const std::string& input) {
  std::string path = VEKTOOL_PATH;
  if (path.empty()) throw std::runtime_error("vektool was not built");
#ifdef _WIN32
  // A cross build runs under Wine, where the build's POSIX path lies on drive Z:.
  if (path[0] == '/') {
    path = "Z:" + path;
    for (char& c : path)
      if (c == '/') c = '\\';
  }
#endif
#ifdef VEK_TOOL_EMULATOR
  return Start(VEK_TOOL_EMULATOR, path, args, input);
#else
  return Start({}, path, args, input);
#endif
}

}  // namespace vek::testing
