// vektool replace: every match of a regular expression replaced by a template.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/help.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/platform/exception.h"
#include "vek/platform/numconv.h"
#include "vek/platform/stream.h"
#include "vek/streams/replace.h"
#include "vek/stringl/grep.h"

namespace {

int32_t CondNumber(const std::string& text, const char* what) {
  int32_t v = 0;
  if (!vek::platform::TryStrToInt(text, v))
    throw vektool::Failure(std::string("--cond ") + what + " '" + text + "' is not a number");
  return v;
}

}  // namespace

void vektool::SetupReplace(CLI::App& app) {
  auto* cmd = vektool::Describe(
      app,
      std::string(". The routine matches on the whole input at once: a file is searched "
                  "where it lies (mapped), standard input or a pipe is held in memory whole. The "
                  "result is written as it is made; OUT takes its new contents only when the job "
                  "succeeds. ") +
          vektool::kBytesNotCharacters + "\n\n" + vektool::kPatternLanguage + "\n" +
          vektool::kTemplateCodes);
  auto ignore_case = std::make_shared<bool>(false);
  auto cond = std::make_shared<std::vector<std::string>>();
  auto pattern = std::make_shared<std::string>();
  auto tmpl = std::make_shared<std::string>();
  auto in = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  cmd->add_flag("-i,--ignore-case", *ignore_case,
                "match (and test the condition) without "
                "regard to case");
  cmd->add_option("--cond", *cond,
                  "replace only where token TOKEN's text equals (MODE 0), differs from (1), "
                  "contains (2) or lacks (3) TEXT")
      ->expected(3)
      ->type_name("TOKEN MODE TEXT");
  cmd->add_option("PATTERN", *pattern, "the regular expression")->required();
  cmd->add_option("TEMPLATE", *tmpl, "the replacement template")->required();
  cmd->add_option("IN", *in, "input file (standard input when absent or -)");
  cmd->add_option("OUT", *out,
                  "output file (standard output when absent or -), replaced whole, keeping its "
                  "mode; a link is written through, a pipe or device in place");
  cmd->callback([=] {
    int32_t cond_token = 0, cond_mode = 0;
    std::string cond_text;
    if (!cond->empty()) {
      cond_token = CondNumber((*cond)[0], "TOKEN");
      cond_mode = CondNumber((*cond)[1], "MODE");
      cond_text = (*cond)[2];
    }
    {
      Stringl::TGrep check(nullptr);
      check.SetStopOnError(false);
      check.SetRegExp(*pattern);
      if (check.ErrorCode() != 0)
        throw vektool::Failure("pattern '" + *pattern +
                               "': " + Stringl::GrepErrorText(check.ErrorCode()));
    }
    // The pattern may match anywhere and reach any distance: the whole input is searched at
    // once. A file is searched where it lies, mapped; anything else is read into memory.
    vektool::Input src(*in);
    std::string_view subject;
    vek::platform::TMemoryStream held;
    if (!src.MapWhole(subject)) {
      size_t got = 0;
      src.ReadAll(
          [&held](size_t n) {
            if (static_cast<int64_t>(n) > held.GetSize())
              held.SetSize(std::max<int64_t>(static_cast<int64_t>(n), held.GetSize() * 2));
            return held.Memory();
          },
          got);
      held.SetSize(static_cast<int64_t>(got));
      subject = held.View();
    }
    // The result goes out as it is made: to standard output, or into OUT's new file, which
    // takes OUT's place only when the input proved whole to its end.
    vektool::OutFile result(*out);
    bool found = false;
    try {
      if (pattern->empty()) {
        result.Add(subject);  // nothing to look for: the input goes through unchanged
      } else {
        vektool::Progress progress("replace");
        found = Streams::SearchAndReplace(subject, result, *pattern, *tmpl, *ignore_case,
                                          cond_token, cond_mode, cond_text, {},
                                          [&progress](int64_t done, int64_t total) {
                                            if (total > 0)
                                              progress.Update(static_cast<int>(done * 100 / total));
                                          });
      }
    } catch (const vektool::Failure&) {
      src.CheckMapped();  // a write of mapped bytes that are gone fails as a write
      throw;
    }
    src.CheckMapped();
    result.Commit();
    vektool::SetExitCode(found ? vektool::kOk : vektool::kNothingFound);
  });
}
