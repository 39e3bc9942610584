#include "vek/cpuid/identify.h"

#include "vek/cpuid/errors.h"
#include "vek/platform/cpu.h"

namespace Cpuid {

using vek::platform::CpuServices;
using vek::platform::TCpuidRegs;

constinit const std::array<std::string_view, 32> CPUFeatureNames = {
    "Floating Point Unit",
    "V86 Mode Extensions",
    "Debug Extensions - I/O breakpoints supported",
    "Page Size Extensions (4 MB pages supported)",
    "Time Stamp Counter and RDTSC instruction are available",
    "Model Specific Registers",
    "Physical Address Extensions (36-bit address, 2MB pages)",
    "Machine Check Exception supported",
    "Compare Exchange Eight Byte instruction available",
    "Local APIC present (multiprocesssor operation support)",
    "Fast system calls (AMD only)",
    "Fast system calls",
    "Memory Type Range Registers",
    "Page Global Enable",
    "Machine Check Architecture",
    "Conditional MOVe instructions",
    "Page Attribute Table",
    "36 bit Page Size Extenions",
    "Processor Serial Number",
    "Cache Flush",
    "reserved",
    "Debug Trace Store",
    "ACPI support",
    "MultiMedia Extensions",
    "FXSAVE and FXRSTOR instructions",
    "SSE instructions",
    "SSE2 (WNI) instructions",
    "self snoop",
    "reserved",
    "Automatic clock control",
    "IA64 instructions",
    "3DNow! instructions available",
};

namespace {

// One query of `level`, after checking that the instruction exists and offers the level. The
// first check compares as signed numbers, so every extended level (0x80000000 and above)
// passes it; a standard level beyond the highest is then checked against the highest extended
// level, as unsigned numbers.
TCpuidRegs Query(uint32_t level) {
  auto& cpu = CpuServices();
  if (!cpu.CpuidAvailable())
    throw EVEKCpuIdError("Cannot acquire CPU information (CPUID not supported)");
  const uint32_t highest_standard = cpu.Cpuid(0).Eax;
  if (static_cast<int32_t>(highest_standard) < static_cast<int32_t>(level)) {
    const uint32_t highest_extended = cpu.Cpuid(0x80000000u).Eax;
    if (level > highest_extended) throw EVEKCpuIdError("CPUID: execution level not supported");
  }
  return cpu.Cpuid(level);
}

// The four characters of a word, lowest byte first; zero bytes stay.
void AppendWord(std::string& s, uint32_t w) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((w >> (8 * i)) & 0xFF);
}

void AppendHex(std::string& s, uint32_t w) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 28; shift >= 0; shift -= 4) s += kDigits[(w >> shift) & 0xF];
}

int32_t Field(int shift, uint32_t mask) {
  return static_cast<int32_t>((CPU_Signature() >> shift) & mask);
}

}  // namespace

bool CPU_IDSupport() { return CpuServices().CpuidAvailable(); }

int32_t CPU_Count() { return CpuServices().ProcessorCount(); }

std::string CPU_VendorString() {
  const TCpuidRegs r = Query(0);
  std::string s;
  AppendWord(s, r.Ebx);
  AppendWord(s, r.Edx);
  AppendWord(s, r.Ecx);
  return s;
}

uint32_t CPU_Signature() { return Query(1).Eax; }
uint32_t CPU_FeatureSet() { return Query(1).Edx; }
int32_t CPU_BrandID() { return static_cast<int32_t>(Query(1).Ebx & 0xFF); }
uint32_t CPU_ExtendedFeatureSet() { return Query(0x80000001u).Edx; }

int32_t CPU_Type() { return Field(12, 0x3); }
bool CPU_OverDrive() { return CPU_Type() == 1; }
int32_t CPU_Family() { return Field(8, 0xF); }
int32_t CPU_ExFamily() { return Field(20, 0xFF); }
int32_t CPU_Model() { return Field(4, 0xF); }
int32_t CPU_ExModel() { return Field(16, 0xF); }
int32_t CPU_Stepping() { return Field(0, 0xF); }

bool CPU_FDIVBugPresent() {
  // volatile keeps the compiler from working the sum out itself: the unit must do it.
  // Each step is stored on its own, so that no compiler fuses the multiplication and the
  // subtraction into one rounding (which leaves the quotient's rounding error behind).
  volatile double x = 4195835.0;
  volatile double y = 3145727.0;
  volatile double q = x / y;
  volatile double p = q * y;
  const double r = p - x;
  return r != 0.0;
}

std::string CPU_SerialNumber() {
  std::string s;
  AppendHex(s, Query(1).Eax);
  const TCpuidRegs r = Query(3);
  AppendHex(s, r.Edx);
  AppendHex(s, r.Ecx);
  return s;
}

std::string CPU_MarketName() {
  std::string s;
  for (uint32_t level = 0x80000002u; level <= 0x80000004u; ++level) {
    const TCpuidRegs r = Query(level);
    AppendWord(s, r.Eax);
    AppendWord(s, r.Ebx);
    AppendWord(s, r.Ecx);
    AppendWord(s, r.Edx);
  }
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t first = 0, last = s.size();
  while (first < last && blank(s[first])) ++first;
  while (last > first && blank(s[last - 1])) --last;
  s = s.substr(first, last - first);
  for (char c : s)
    if (static_cast<unsigned char>(c) < 32) return "unknown";
  return s;
}

}  // namespace Cpuid
