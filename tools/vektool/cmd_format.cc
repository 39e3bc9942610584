// vektool strff|formatdata VALUE WIDTH DECIMALS, timestring SECONDS STYLE, booltostr 0|1 FORM:
// the routine's result and a newline.
#include <limits>
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/platform/numconv.h"
#include "vek/platform/strutil.h"
#include "vek/stringl/format.h"

namespace {

using vek::platform::Extended;

// A subcommand with positional arguments taken as text (so that negative numbers are
// arguments, not options) and converted by `run`.
void AddJob(CLI::App& app, const char* name, const char* help,
            std::vector<std::string> arg_names,
            std::string (*run)(const std::vector<std::string>&)) {
  auto* cmd = vektool::Describe(app, name, help);
  auto args = std::make_shared<std::vector<std::string>>(arg_names.size());
  for (size_t i = 0; i < arg_names.size(); ++i) {
    cmd->add_option(arg_names[i], (*args)[i])->required();
  }
  cmd->callback([args, run] { vektool::WriteText(run(*args) + "\n"); });
}

}  // namespace

VEKTOOL_COMMAND(strff) {
  AddJob(app, "strff", "Format a number in a field (negative WIDTH pads with zeros; DECIMALS "
                       "-2 compact scientific, other negative values scientific)",
         {"VALUE", "WIDTH", "DECIMALS"}, [](const std::vector<std::string>& a) {
           return Stringl::strff(vektool::ReadNumber("VALUE", a[0]), vektool::ReadInteger("WIDTH", a[1]), vektool::ReadInteger("DECIMALS", a[2]));
         });
}

VEKTOOL_COMMAND(formatdata) {
  AddJob(app, "formatdata", "Format a number fixed or, out of range, scientifically",
         {"VALUE", "WIDTH", "DECIMALS"}, [](const std::vector<std::string>& a) {
           return Stringl::FormatData(static_cast<double>(vektool::ReadNumber("VALUE", a[0])),
                                      vektool::ReadInteger("WIDTH", a[1]), vektool::ReadInteger("DECIMALS", a[2]));
         });
}

VEKTOOL_COMMAND(timestring) {
  AddJob(app, "timestring", "Write a duration in seconds as clock text in STYLE 0-5",
         {"SECONDS", "STYLE"}, [](const std::vector<std::string>& a) {
           return Stringl::TimeString(static_cast<double>(vektool::ReadNumber("SECONDS", a[0])),
                                      static_cast<uint8_t>(vektool::ReadInteger("STYLE", a[1], 0, 255)));
         });
}

VEKTOOL_COMMAND(booltostr) {
  AddJob(app, "booltostr", "Spell a Boolean (0 or 1) in FORM 0-5",
         {"FLAG", "FORM"}, [](const std::vector<std::string>& a) {
           return Stringl::BoolToStr(vektool::ReadInteger("FLAG", a[0], 0, 1) != 0, vektool::ReadInteger("FORM", a[1]));
         });
}
