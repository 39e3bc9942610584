// vektool strff|formatdata VALUE WIDTH DECIMALS, timestring SECONDS STYLE, booltostr 0|1 FORM:
// the routine's result and a newline.
#include <limits>
#include <memory>
#include <string>

#include "tools/vektool/args.h"
#include "tools/vektool/charset.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/platform/numconv.h"
#include "vek/platform/strutil.h"
#include "vek/stringl/format.h"

namespace {

using vek::platform::Extended;

// A subcommand with positional arguments taken as text (so that negative numbers are
// arguments, not options) and converted by `run`.
void AddJob(CLI::App& app, std::vector<std::string> arg_names,
            std::string (*run)(const std::vector<std::string>&)) {
  auto* cmd = &app;
  // The vector gets its full size here and must not grow later: each option keeps a reference to
  // its element. Shared ownership keeps those strings alive after this function returns, since
  // parsing fills them only then.
  auto args = std::make_shared<std::vector<std::string>>(arg_names.size());
  // Positionals are filled in the order they are added, so the index in `arg_names` is the index
  // `run` reads: with VALUE, WIDTH, DECIMALS, a[2] is DECIMALS.
  for (size_t i = 0; i < arg_names.size(); ++i) {
    cmd->add_option(arg_names[i], (*args)[i])->required();
  }
  // `run` is a plain function pointer, so copying it is enough, but the lambdas passed in cannot
  // capture anything.
  cmd->callback([args, run] { vektool::WriteText(run(*args) + "\n"); });
}

}  // namespace

void vektool::SetupStrff(CLI::App& app) {
  AddJob(app, {"VALUE", "WIDTH", "DECIMALS"}, [](const std::vector<std::string>& a) {
    return Stringl::strff(vektool::ReadNumber("VALUE", a[0]), vektool::ReadInteger("WIDTH", a[1]),
                          vektool::ReadInteger("DECIMALS", a[2]));
  });
}

void vektool::SetupFormatdata(CLI::App& app) {
  AddJob(app, {"VALUE", "WIDTH", "DECIMALS"}, [](const std::vector<std::string>& a) {
    // Unlike in strff, the number is narrowed to double before it is formatted.
    return Stringl::FormatData(static_cast<double>(vektool::ReadNumber("VALUE", a[0])),
                               vektool::ReadInteger("WIDTH", a[1]),
                               vektool::ReadInteger("DECIMALS", a[2]));
  });
}

void vektool::SetupTimestring(CLI::App& app) {
  AddJob(app, {"SECONDS", "STYLE"}, [](const std::vector<std::string>& a) {
    // The bounds are the range of uint8_t; without them the cast would turn 256 into style 0.
    return Stringl::TimeString(static_cast<double>(vektool::ReadNumber("SECONDS", a[0])),
                               static_cast<uint8_t>(vektool::ReadInteger("STYLE", a[1], 0, 255)));
  });
}

void vektool::SetupBooltostr(CLI::App& app) {
  AddJob(app, {"FLAG", "FORM"}, [](const std::vector<std::string>& a) {
    return Stringl::BoolToStr(vektool::ReadInteger("FLAG", a[0], 0, 1) != 0,
                              vektool::ReadInteger("FORM", a[1]));
  });
}
