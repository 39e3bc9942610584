#include "vek/testing/tool.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "vek/testing/tempdir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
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
  if (h[0] != INVALID_HANDLE_VALUE && h[1] != INVALID_HANDLE_VALUE &&
      h[2] != INVALID_HANDLE_VALUE) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = h[0];
    si.hStdOutput = h[1];
    si.hStdError = h[2];
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                       &pi)) {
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

// Runs the program with its standard output to `out_path`, or collected when it is empty; on
// POSIX after the words of `launcher` (env and an emulator, or nothing).
ToolResult RunWithOutput(const std::string& launcher, const std::string& program,
                         const std::vector<std::string>& args, const std::string& input,
                         const std::string& out_path) {
  TempDir dir;
  std::string in = dir.Write("stdin", input);
  std::string out = out_path.empty() ? dir.File("stdout") : out_path;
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
  if (out_path.empty()) r.out = TempDir::Read(out);
  r.err = TempDir::Read(err);
  return r;
}

std::string VektoolPath() {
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
  return path;
}

// The tool in `locale` (the tests' C locale unless one asks for another, so that the text
// jobs pass bytes whatever the machine's LANG), its output to `out_path` or collected.
ToolResult RunInLocale(const std::string& locale, const std::vector<std::string>& args,
                       const std::string& input, const std::string& out_path) {
#ifdef _WIN32
  (void)locale;
  return RunWithOutput({}, VektoolPath(), args, input, out_path);
#else
  std::string launcher = "/usr/bin/env " + Quote("LC_ALL=" + locale);
#ifdef VEK_TOOL_EMULATOR
  launcher += " " VEK_TOOL_EMULATOR;
#endif
  return RunWithOutput(launcher, VektoolPath(), args, input, out_path);
#endif
}

}  // namespace

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input) {
  return RunWithOutput({}, program, args, input, {});
}

std::vector<std::string> VektoolCommand() {
  std::vector<std::string> words;
#ifdef VEK_TOOL_EMULATOR
  std::istringstream emulator(VEK_TOOL_EMULATOR);
  for (std::string word; emulator >> word;) words.push_back(word);
#endif
  words.push_back(VektoolPath());
  return words;
}

ToolResult RunVektool(const std::vector<std::string>& args, const std::string& input) {
  return RunInLocale("C", args, input, {});
}

ToolResult RunVektoolInLocale(const std::string& locale, const std::vector<std::string>& args,
                              const std::string& input) {
  return RunInLocale(locale, args, input, {});
}

ToolResult RunVektoolTo(const std::vector<std::string>& args, const std::string& out_path,
                        const std::string& input) {
  return RunInLocale("C", args, input, out_path);
}

#ifndef _WIN32

int RunVektoolStopped(const std::vector<std::string>& args, const std::function<bool()>& ready,
                      const std::function<void(int pid)>& while_stopped,
                      const std::string& errors_to) {
  std::vector<std::string> argv_text = VektoolCommand();
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child: nothing in, nothing out, the signals' own actions.
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    if (!errors_to.empty()) {
      const int err = open(errors_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
    }
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(sig, SIG_DFL);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  bool done = false;
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;  // ended before it was ready
    if (ready()) {
      // A stop is delivered when the child next runs: wait until it has stopped, since until
      // then it may still finish its work and take away what ready() saw.
      kill(pid, SIGSTOP);
      if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) break;  // it ended
      if (ready()) {
        while_stopped(pid);
        done = true;
      }
      kill(pid, SIGCONT);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  if (!done) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunVektoolSignalled(const std::vector<std::string>& args, const std::function<bool()>& ready,
                        int signal) {
  return RunVektoolStopped(args, ready, [signal](int pid) { kill(pid, signal); });
}

bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

#endif

}  // namespace vek::testing
