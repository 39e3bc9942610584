// vektool color: the colour conversions of Vekcolors on the command line.
//
// Colours are read as decimal or 0x hexadecimal (or a colour identifier such as clWindow) and
// printed as 0x and eight upper-case hexadecimal digits; doubles are printed with %.6g;
// several results share one line, separated by one space.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tools/vektool/colorarg.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "vek/platform/graphics.h"
#include "vek/vekcolors/vekcolors.h"

namespace {

using vektool::ParseColorArg;

using vek::platform::TColor;

std::string Hex(TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(c));
  return buf;
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

double ParseDouble(const std::string& text) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') throw vektool::Failure("invalid number \"" + text + "\"");
  return v;
}

long long ParseInt(const std::string& text, long long lo, long long hi, const char* what) {
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi)
    throw vektool::Failure("invalid " + std::string(what) + " \"" + text + "\" (" +
                           std::to_string(lo) + " … " + std::to_string(hi) + ")");
  return v;
}

int32_t ParseInt32(const std::string& t) { return static_cast<int32_t>(ParseInt(t, INT32_MIN, INT32_MAX, "integer")); }
uint8_t ParseByte(const std::string& t) { return static_cast<uint8_t>(ParseInt(t, 0, 255, "component")); }

struct Op {
  const char* name;
  const char* args;
  const char* help;
  std::string (*run)(const std::vector<std::string>& a);
};

const Op kOps[] = {
    {"invert", "C", "complement with red and blue exchanged",
     [](const auto& a) { return Hex(Vekcolors::InvertColor(ParseColorArg(a[0]))); }},
    {"reverse", "C", "red and blue exchanged",
     [](const auto& a) { return Hex(Vekcolors::ReverseRGBColor(ParseColorArg(a[0]))); }},
    {"interpolate", "A B F", "the colour a fraction F of the way from A to B",
     [](const auto& a) {
       return Hex(Vekcolors::InterpolateColor(ParseColorArg(a[0]), ParseColorArg(a[1]), ParseDouble(a[2])));
     }},
    {"rgb2hsi", "R G B", "components to H S I",
     [](const auto& a) {
       double h, s, i;
       Vekcolors::RGBtoHSI(ParseInt32(a[0]), ParseInt32(a[1]), ParseInt32(a[2]), h, s, i);
       return Num(h) + " " + Num(s) + " " + Num(i);
     }},
    {"hsi2rgb", "H S I", "H S I to components",
     [](const auto& a) {
       int32_t r, g, b;
       Vekcolors::HSItoRGB(ParseDouble(a[0]), ParseDouble(a[1]), ParseDouble(a[2]), r, g, b);
       return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
     }},
    {"rgb2cmy", "R G B", "components (0 … 255) to C M Y",
     [](const auto& a) {
       double c, m, y;
       Vekcolors::RGBtoCMY(ParseByte(a[0]), ParseByte(a[1]), ParseByte(a[2]), c, m, y);
       return Num(c) + " " + Num(m) + " " + Num(y);
     }},
    {"cmy2rgb", "C M Y", "C M Y to components",
     [](const auto& a) {
       uint8_t r, g, b;
       Vekcolors::CMYtoRGB(ParseDouble(a[0]), ParseDouble(a[1]), ParseDouble(a[2]), r, g, b);
       return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
     }},
    {"cmy2cmyk", "C M Y", "C M Y to C M Y K",
     [](const auto& a) {
       double c = ParseDouble(a[0]), m = ParseDouble(a[1]), y = ParseDouble(a[2]), k;
       Vekcolors::CMYtoCMYK(c, m, y, k);
       return Num(c) + " " + Num(m) + " " + Num(y) + " " + Num(k);
     }},
    {"cmyk2cmy", "C M Y K", "C M Y K to C M Y",
     [](const auto& a) {
       double c = ParseDouble(a[0]), m = ParseDouble(a[1]), y = ParseDouble(a[2]);
       Vekcolors::CMYKtoCMY(c, m, y, ParseDouble(a[3]));
       return Num(c) + " " + Num(m) + " " + Num(y);
     }},
};

size_t ArgCount(const char* args) {
  size_t n = 1;
  for (const char* p = args; *p; ++p) n += *p == ' ';
  return n;
}

}  // namespace

VEKTOOL_COMMAND(color) {
  auto* cmd = vektool::Describe(app, "color", "Colour conversions (invert, reverse, interpolate, "
                                          "rgb2hsi, hsi2rgb, rgb2cmy, cmy2rgb, cmy2cmyk, "
                                          "cmyk2cmy) and the predefined colours (names)");
  cmd->require_subcommand(1);
  for (const Op& op : kOps) {
    auto* sub = cmd->add_subcommand(op.name, op.help);
    auto args = std::make_shared<std::vector<std::string>>();
    sub->add_option("ARGS", *args, op.args)->required()->expected(static_cast<int>(ArgCount(op.args)));
    // Negative numbers are values here, not options.
    sub->positionals_at_end(false);
    sub->allow_extras(false);
    sub->callback([args, &op] { vektool::WriteOut(op.run(*args) + "\n"); });
  }
  auto* names = cmd->add_subcommand("names", "The 47 predefined colours, one \"name 0xXXXXXXXX\" a line");
  names->callback([] {
    std::string out;
    for (TColor c : Vekcolors::PredefinedColors) {
      std::string name;
      vek::platform::ColorToIdent(c, name);
      out += name + " " + Hex(c) + "\n";
    }
    vektool::WriteOut(out);
  });
}
