#include "vek/testing/tool.h"

#include <cstdlib>
#include <stdexcept>

#include "vek/testing/tempdir.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace vek::testing {
namespace {

// Quotes one argument for the shell that std::system runs.
std::string Quote(const std::string& s) {
#ifdef _WIN32
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '\\';
    q += c;
  }
  return q + "\"";
#else
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
#endif
}

}  // namespace

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input) {
  TempDir dir;
  std::string in = dir.Write("stdin", input);
  std::string out = dir.File("stdout");
  std::string err = dir.File("stderr");
  std::string cmd = Quote(program);
  for (const std::string& a : args) cmd.append(" ").append(Quote(a));
  cmd.append(" <").append(Quote(in)).append(" >").append(Quote(out));
  cmd.append(" 2>").append(Quote(err));
#ifdef _WIN32
  cmd = "\"" + cmd + "\"";
#endif
  int status = std::system(cmd.c_str());
  ToolResult r;
#ifdef _WIN32
  r.exit_code = status;
#else
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
  r.out = TempDir::Read(out);
  r.err = TempDir::Read(err);
  return r;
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
  return RunProgram(path, args, input);
}

}  // namespace vek::testing
