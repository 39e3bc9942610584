/*
 * Turns the words of a command line into numbers, integers and colours, and declares and walks a
 * job's inputs. The three readers follow one path: parse the word, check it, and hand a bad one to
 * a helper that throws Failure and does not return, so a value comes back only after it has
 * passed. The input loop catches that same Failure for each input, so one bad input does not stop
 * the rest.
 */
#include "tools/vektool/args.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "tools/vektool/command.h"
#include "vek/platform/numconv.h"
#include "vek/platform/strutil.h"

namespace vektool {
namespace {

[[noreturn]] void Refuse(const std::string& name, const std::string& text,
                         const std::string& what) {
  throw Failure(name + ": '" + text + "' is not " + what);
}

}  // namespace

vek::platform::Extended ReadNumber(const std::string& name, const std::string& text) {
  using Limits = std::numeric_limits<vek::platform::Extended>;
  std::string word = vek::platform::LowerCase(text);
  const bool minus = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
  if (word == "nan") return Limits::quiet_NaN();
  if (word == "inf" || word == "infinity") return minus ? -Limits::infinity() : Limits::infinity();
  vek::platform::Extended v;
  // The parser gets the original text, not the stripped word, so "-3.5" keeps its sign.
  if (!vek::platform::TryStrToFloat(text, v)) Refuse(name, text, "a number");
  return v;
}

int32_t ReadInteger(const std::string& name, const std::string& text, int32_t lo, int32_t hi) {
  int32_t v;
  // v has no value until the parse succeeds, so the parse stands first and || skips the range
  // tests after a failure.
  if (!vek::platform::TryStrToInt(text, v) || v < lo || v > hi)
    Refuse(name, text, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

vek::platform::TColor ReadColor(const std::string& name, const std::string& text) {
  vek::platform::TColor c;
  if (vek::platform::IdentToColor(text, c)) return c;
  // strtoll sets errno on overflow but does not clear it, so an old error would make a good number
  // fail below.
  errno = 0;
  char* end = nullptr;
  // A bare "0x" is too short to count as hexadecimal; the decimal parse then stops at the x and
  // the word is refused.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const long long v =
      hex ? std::strtoll(text.c_str() + 2, &end, 16) : std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || end == nullptr || *end != '\0' || errno != 0 || (hex && text[2] == '-') ||
      v > 0xFFFFFFFFLL || v < INT32_MIN)
    Refuse(name, text, "a colour (decimal, 0x hexadecimal or a name like clRed)");
  return static_cast<vek::platform::TColor>(v);
}

CLI::Option* AddInputFile(CLI::App& job, std::string& file, const std::string& what) {
  return job.add_option("FILE", file, what + " (standard input when absent or -)");
}

CLI::Option* AddInputFiles(CLI::App& job, std::vector<std::string>& files,
                           const std::string& more) {
  return job.add_option("FILE", files, "input files (standard input when none, or for -)" + more);
}

bool ForEachInput(const std::vector<std::string>& files,
                  const std::function<bool(const std::string& name)>& fn) {
  static const std::vector<std::string> kStandardInput{"-"};
  bool all = true;
  for (const std::string& name : files.empty() ? kStandardInput : files) {
    try {
      // Stopping early is not a failure: the result still tells only whether an input raised one.
      if (!fn(name)) break;
    } catch (const Failure& f) {
      ReportError(f.what());
      all = false;
    }
  }
  return all;
}

}  // namespace vektool
