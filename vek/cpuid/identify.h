// Processor identification: the identification instruction's vendor text, signature and its
// fields, feature words and their descriptions, brand index and name, serial number, the
// processor count and the floating-point division flaw.
//
// Every query runs the instruction afresh; nothing is cached. A query raises EVEKCpuIdError
// with "Cannot acquire CPU information (CPUID not supported)" on a processor without the
// instruction (every processor that is not x86), and with "CPUID: execution level not
// supported" when the processor does not offer the level the query needs.
#ifndef VEK_CPUID_IDENTIFY_H_
#define VEK_CPUID_IDENTIFY_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "vek/platform/export.h"

namespace Cpuid {

// The features of the standard feature word, each by the number of its bit; cpuft_3dnow is
// bit 31 of the extended feature word.
enum TCPUFeatures : uint8_t {
  cpuft_fpu,
  cpuft_vme,
  cpuft_de,
  cpuft_pse,
  cpuft_tsc,
  cpuft_msr,
  cpuft_pae,
  cpuft_mce,
  cpuft_cx8,
  cpuft_apic,
  cpuft_sepamd,
  cpuft_sep,
  cpuft_mtrr,
  cpuft_pge,
  cpuft_mca,
  cpuft_cmov,
  cpuft_pat,
  cpuft_pse36,
  cpuft_serial,
  cpuft_clflush,
  cpuft_reserved1,
  cpuft_dts,
  cpuft_acpi,
  cpuft_mmx,
  cpuft_xsr,
  cpuft_simd,
  cpuft_simd2,
  cpuft_ss,
  cpuft_reserved2,
  cpuft_tm,
  cpuft_ia64,
  cpuft_3dnow
};

// One description per feature, in ordinal order.
extern VEK_API const std::array<std::string_view, 32> CPUFeatureNames;

// Whether the identification instruction is available. Never raises.
bool CPU_IDSupport();
// The number of processors the operating system reports. Never raises.
int32_t CPU_Count();
// The 12 characters of the vendor text (EBX, EDX, ECX of level 0); zero bytes are kept.
std::string CPU_VendorString();
// Level 1: EAX (the signature), EDX (the standard feature word), low byte of EBX (brand index).
uint32_t CPU_Signature();
uint32_t CPU_FeatureSet();
int32_t CPU_BrandID();
// Level 0x80000001 EDX.
uint32_t CPU_ExtendedFeatureSet();
// Fields of the signature: type bits 12-13 (overdrive when 1), family 8-11, extended family
// 20-27, model 4-7, extended model 16-19, stepping 0-3.
int32_t CPU_Type();
bool CPU_OverDrive();
int32_t CPU_Family();
int32_t CPU_ExFamily();
int32_t CPU_Model();
int32_t CPU_ExModel();
int32_t CPU_Stepping();
// Whether (4195835 / 3145727) * 3145727 - 4195835 differs from 0. Never raises.
bool CPU_FDIVBugPresent();
// 24 upper-case hexadecimal digits: level-1 EAX, then level-3 EDX and ECX.
std::string CPU_SerialNumber();
// The brand name of levels 0x80000002 to 0x80000004 with codes 0 to 32 trimmed from both
// ends; "unknown" when a control character is left inside.
std::string CPU_MarketName();

}  // namespace Cpuid

#endif  // VEK_CPUID_IDENTIFY_H_
