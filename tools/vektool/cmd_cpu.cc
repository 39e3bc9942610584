// vektool cpu: what the processor says about itself, one "key: value" line each.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/cpuid/cpuid.h"

namespace {

// The identifiers of TCPUFeatures, by ordinal.
constexpr std::array<std::string_view, 32> kFeatureIdents = {
    "cpuft_fpu",       "cpuft_vme",   "cpuft_de",    "cpuft_pse",       "cpuft_tsc",
    "cpuft_msr",       "cpuft_pae",   "cpuft_mce",   "cpuft_cx8",       "cpuft_apic",
    "cpuft_sepamd",    "cpuft_sep",   "cpuft_mtrr",  "cpuft_pge",       "cpuft_mca",
    "cpuft_cmov",      "cpuft_pat",   "cpuft_pse36", "cpuft_serial",    "cpuft_clflush",
    "cpuft_reserved1", "cpuft_dts",   "cpuft_acpi",  "cpuft_mmx",       "cpuft_xsr",
    "cpuft_simd",      "cpuft_simd2", "cpuft_ss",    "cpuft_reserved2", "cpuft_tm",
    "cpuft_ia64",      "cpuft_3dnow",
};

// Nine bytes are exactly eight digits and the terminator, enough for every 32-bit value; leading
// zeros are kept.
std::string Hex8(uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

void Line(std::string& out, const char* key, const std::string& value) {
  out += key;
  out += ": ";
  out += value;
  out += '\n';
}

// Joins the identifiers of the bits that are set with single blanks, using the bit number as the
// index into kFeatureIdents, so the table's order must follow the bits. The result is empty when
// no bit is set.
std::string Features() {
  std::string s;
  auto add = [&s](std::string_view id) {
    if (!s.empty()) s += ' ';
    s += id;
  };
  const uint32_t standard = Cpuid::CPU_FeatureSet();
  // Stops short of cpuft_3dnow: that bit is taken from the extended set below, and its value in
  // the standard set is ignored.
  for (int bit = 0; bit < Cpuid::cpuft_3dnow; ++bit)
    if ((standard >> bit) & 1) add(kFeatureIdents[bit]);
  if ((Cpuid::CPU_ExtendedFeatureSet() >> Cpuid::cpuft_3dnow) & 1)
    add(kFeatureIdents[Cpuid::cpuft_3dnow]);
  return s;
}

}  // namespace

void vektool::SetupCpu(CLI::App& app) {
  auto* cmd = &app;
  // The value is shared with the callback, which runs after this function has returned.
  auto speed = std::make_shared<uint32_t>(0);
  cmd->add_option("--speed", *speed, "also measure the clock over MS milliseconds")
      ->option_text("MS");
  cmd->callback([speed, cmd] {
    using namespace Cpuid;
    // Asked before the other queries, so a processor without the instruction ends in a Failure and
    // not in a partial listing.
    if (!CPU_IDSupport())
      throw vektool::Failure(
          "the processor has no identification "
          "instruction");
    // The lines are collected and written in one go at the end; an exception from a query
    // therefore leaves no half listing on standard output.
    std::string out;
    Line(out, "vendor", CPU_VendorString());
    Line(out, "signature", Hex8(CPU_Signature()));
    Line(out, "family", std::to_string(CPU_Family()));
    Line(out, "model", std::to_string(CPU_Model()));
    Line(out, "stepping", std::to_string(CPU_Stepping()));
    Line(out, "type", std::to_string(CPU_Type()));
    Line(out, "exfamily", std::to_string(CPU_ExFamily()));
    Line(out, "exmodel", std::to_string(CPU_ExModel()));
    Line(out, "brandid", std::to_string(CPU_BrandID()));
    Line(out, "market name", CPU_MarketName());
    Line(out, "serial", CPU_SerialNumber());
    Line(out, "processors", std::to_string(CPU_Count()));
    Line(out, "fdiv bug", CPU_FDIVBugPresent() ? "yes" : "no");
    Line(out, "features", Features());
    // Tests whether the option was given, not its value, so an explicit 0 still reaches CPU_Speed,
    // and without the option no time is spent measuring.
    if (cmd->count("--speed") > 0) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(CPU_Speed(*speed)));
      Line(out, "clock mhz", buf);
    }
    vektool::WriteOut(out);
  });
}
