// vektool color: the colour conversions of Vekcolors on the command line.
//
// Colours are read as decimal or 0x hexadecimal (or a colour identifier such as clWindow) and
// printed as 0x and eight upper-case hexadecimal digits; doubles are printed with %.6g;
// several results share one line, separated by one space.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/platform/graphics.h"
#include "vek/vekcolors/vekcolors.h"

namespace {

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

// A sub-job's words with the names its usage gives them ("R G B"), read by the tool's one
// rule for numbers and colours.
struct Words {
  std::vector<std::string> text, names;
  double Num(size_t i) const { return static_cast<double>(vektool::ReadNumber(names[i], text[i])); }
  int32_t Int(size_t i) const { return vektool::ReadInteger(names[i], text[i]); }
  uint8_t Byte(size_t i) const {
    return static_cast<uint8_t>(vektool::ReadInteger(names[i], text[i], 0, 255));
  }
  TColor Color(size_t i) const { return vektool::ReadColor(names[i], text[i]); }
};

struct Op {
  const char* name;
  const char* args;
  const char* help;
  std::string (*run)(const Words& a);
};

const Op kOps[] = {
    {"invert", "C", "complement with red and blue exchanged",
     [](const auto& a) { return Hex(Vekcolors::InvertColor(a.Color(0))); }},
    {"reverse", "C", "red and blue exchanged",
     [](const auto& a) { return Hex(Vekcolors::ReverseRGBColor(a.Color(0))); }},
    {"interpolate", "A B F", "the colour a fraction F of the way from A to B",
     [](const auto& a) {
       return Hex(Vekcolors::InterpolateColor(a.Color(0), a.Color(1), a.Num(2)));
     }},
    {"rgb2hsi", "R G B", "components to H S I",
     [](const auto& a) {
       double h, s, i;
       Vekcolors::RGBtoHSI(a.Int(0), a.Int(1), a.Int(2), h, s, i);
       return Num(h) + " " + Num(s) + " " + Num(i);
     }},
    {"hsi2rgb", "H S I", "H S I to components",
     [](const auto& a) {
       int32_t r, g, b;
       Vekcolors::HSItoRGB(a.Num(0), a.Num(1), a.Num(2), r, g, b);
       return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
     }},
    {"rgb2cmy", "R G B", "components (0 … 255) to C M Y",
     [](const auto& a) {
       double c, m, y;
       Vekcolors::RGBtoCMY(a.Byte(0), a.Byte(1), a.Byte(2), c, m, y);
       return Num(c) + " " + Num(m) + " " + Num(y);
     }},
    {"cmy2rgb", "C M Y", "C M Y to components",
     [](const auto& a) {
       uint8_t r, g, b;
       Vekcolors::CMYtoRGB(a.Num(0), a.Num(1), a.Num(2), r, g, b);
       return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
     }},
    {"cmy2cmyk", "C M Y", "C M Y to C M Y K",
     [](const auto& a) {
       double c = a.Num(0), m = a.Num(1), y = a.Num(2), k;
       Vekcolors::CMYtoCMYK(c, m, y, k);
       return Num(c) + " " + Num(m) + " " + Num(y) + " " + Num(k);
     }},
    {"cmyk2cmy", "C M Y K", "C M Y K to C M Y",
     [](const auto& a) {
       double c = a.Num(0), m = a.Num(1), y = a.Num(2);
       Vekcolors::CMYKtoCMY(c, m, y, a.Num(3));
       return Num(c) + " " + Num(m) + " " + Num(y);
     }},
};

// The names of an operation's words: "R G B" gives R, G and B.
std::vector<std::string> ArgNames(const char* args) {
  std::vector<std::string> names(1);
  for (const char* p = args; *p; ++p) {
    if (*p == ' ')
      names.emplace_back();
    else
      names.back().push_back(*p);
  }
  return names;
}

}  // namespace

void vektool::SetupColor(CLI::App& app) {
  auto* cmd = &app;
  cmd->require_subcommand(1);
  for (const Op& op : kOps) {
    auto* sub = cmd->add_subcommand(op.name, op.help);
    auto words = std::make_shared<Words>();
    words->names = ArgNames(op.args);
    sub->add_option("ARGS", words->text, op.args)
        ->required()
        ->expected(static_cast<int>(words->names.size()));
    sub->callback([words, &op] { vektool::WriteOut(op.run(*words) + "\n"); });
  }
  auto* names =
      cmd->add_subcommand("names", "The 47 predefined colours, one \"name 0xXXXXXXXX\" a line");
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
