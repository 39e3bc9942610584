/*
 * Runs the identification queries against a substitute processor whose register answers the test
 * sets, and in the final test against the machine itself. Building a FakeCpu routes the queries to
 * it, and each test then fills in the levels it needs. The expected texts and numbers are worked
 * out from those words, while the recorded list of requested levels shows which checks came before
 * a query. The final test builds no substitute and compares the results with what the Linux kernel
 * reports, skipping itself where there is nothing to compare.
 */
#include "vek/cpuid/identify.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vek/cpuid/errors.h"
#include "vek/platform/cpu.h"

namespace Cpuid {
namespace {

using vek::platform::TCpuidRegs;

// A processor whose answers the test chooses; levels it has not been given answer zeros.
class FakeCpu : public vek::platform::TCpuServices {
 public:
  FakeCpu() { vek::platform::SetCpuServices(this); }
  // Clears the installed pointer before this object is gone. Only one FakeCpu may live at a time,
  // since a second one's destructor would also unhook the first.
  ~FakeCpu() override { vek::platform::SetCpuServices(nullptr); }

  bool CpuidAvailable() override { return available; }
  TCpuidRegs Cpuid(uint32_t level) override {
    // Records the range checks on levels 0 and 0x80000000 as well as the query itself, so tests
    // can compare the exact order.
    asked.push_back(level);
    auto it = levels.find(level);
    return it == levels.end() ? TCpuidRegs{} : it->second;
  }

  // Twelve or sixteen bytes as words, lowest byte first.
  static uint32_t Word(std::string_view s, size_t at) {
    uint32_t w = 0;
    // Going from the last byte to the first leaves s[at] in the low bits: "Genu" becomes
    // 0x756E6547. The cast stops a byte such as 0xE9 from spreading its sign over the bytes above
    // it.
    for (int i = 3; i >= 0; --i) w = (w << 8) | static_cast<uint8_t>(s[at + i]);
    return w;
  }
  // The name must hold at least 48 bytes, because Word reads without a bounds check.
  void SetBrand(const std::string& name48) {
    for (uint32_t i = 0; i < 3; ++i) {
      const size_t at = 16 * i;
      levels[0x80000002u + i] = {Word(name48, at), Word(name48, at + 4), Word(name48, at + 8),
                                 Word(name48, at + 12)};
    }
  }

  bool available = true;
  // By default standard levels up to 5 and extended levels up to 0x80000008 are on offer.
  std::map<uint32_t, TCpuidRegs> levels{{0, {5, 0, 0, 0}}, {0x80000000u, {0x80000008u, 0, 0, 0}}};
  std::vector<uint32_t> asked;
};

TEST(CpuIdentify, SignatureFields) {
  // For 0x00A20F10 the fields are stepping 0, model 1, family 15, extended model 2 and extended
  // family 0x0A, which is 10. The last two signatures are complements: one sets every field bit,
  // the other only the bits outside the fields.
  const struct {
    uint32_t signature;
    int type, family, exfamily, model, exmodel, stepping;
    bool overdrive;
  } cases[] = {
      {0x000006F6, 0, 6, 0, 15, 0, 6, false},  {0x00001632, 1, 6, 0, 3, 0, 2, true},
      {0x00A20F10, 0, 15, 10, 1, 2, 0, false}, {0x0FFF3FFF, 3, 15, 255, 15, 15, 15, false},
      {0xF000C000, 0, 0, 0, 0, 0, 0, false},  // reserved bits are ignored
  };
  FakeCpu cpu;
  for (const auto& c : cases) {
    cpu.levels[1] = {c.signature, 0, 0, 0};
    EXPECT_EQ(CPU_Signature(), c.signature);
    EXPECT_EQ(CPU_Type(), c.type) << std::hex << c.signature;
    EXPECT_EQ(CPU_OverDrive(), c.overdrive) << std::hex << c.signature;
    EXPECT_EQ(CPU_Family(), c.family) << std::hex << c.signature;
    EXPECT_EQ(CPU_ExFamily(), c.exfamily) << std::hex << c.signature;
    EXPECT_EQ(CPU_Model(), c.model) << std::hex << c.signature;
    EXPECT_EQ(CPU_ExModel(), c.exmodel) << std::hex << c.signature;
    EXPECT_EQ(CPU_Stepping(), c.stepping) << std::hex << c.signature;
  }
}

TEST(CpuIdentify, WordsAndTexts) {
  FakeCpu cpu;
  const std::string intel = "GenuineIntel";
  // The braces run EAX, EBX, ECX, EDX, but the text runs EBX, EDX, ECX, so the third piece of the
  // name stands before the second.
  cpu.levels[0] = {5, FakeCpu::Word(intel, 0), FakeCpu::Word(intel, 8), FakeCpu::Word(intel, 4)};
  cpu.levels[1] = {0x000006F6, 0x12345678, 0xAAAAAAAA, 0x0383FBFF};
  cpu.levels[0x80000001u] = {0, 0, 0, 0x80000000u};
  EXPECT_EQ(CPU_VendorString(), "GenuineIntel");
  EXPECT_EQ(CPU_FeatureSet(), 0x0383FBFFu);
  EXPECT_EQ(CPU_BrandID(), 0x78);
  EXPECT_EQ(CPU_ExtendedFeatureSet(), 0x80000000u);
  // Level 3 is within the highest level, 5, but has no entry yet, so its two words print as
  // sixteen zeros.
  EXPECT_EQ(CPU_SerialNumber(), "000006F6" + std::string(16, '0'));
  cpu.levels[3] = {0, 0, 0xdeadbeef, 0x1234abcd};
  EXPECT_EQ(CPU_SerialNumber(), "000006F61234ABCDDEADBEEF");

  // Zero bytes in the vendor words stay characters: EBX, then EDX, then ECX.
  cpu.levels[0] = {5, 0x00410000, 0, 0x42};
  EXPECT_EQ(CPU_VendorString(), std::string("\0\0A\0B\0\0\0\0\0\0\0", 12));
}

TEST(CpuIdentify, MarketNameTrimsBlanksAndZerosAndRefusesControlCharacters) {
  auto pad = [](std::string s) {
    s.resize(48, '\0');
    return s;
  };
  const struct {
    std::string words;
    std::string name;
  } cases[] = {
      {pad("       Intel(R) Pentium(R) 4 CPU 1.50GHz"), "Intel(R) Pentium(R) 4 CPU 1.50GHz"},
      {pad("AMD  Athlon \t"), "AMD  Athlon"},
      {pad("\x01\x1f AMD"), "AMD"},  // codes up to 32 go at the ends
      {pad("AMD\x01Athlon"), "unknown"},
      {pad("A\tB"), "unknown"},
      {pad("   \0  \0 "), ""},
      {std::string(48, 'x'), std::string(48, 'x')},
      {pad("Caf\xe9\x7f"), "Caf\xe9\x7f"},
  };
  // Bytes 0xE9 and 0x7F survive because the trimming compares unsigned values; as a negative char,
  // 0xE9 would count as a blank.
  FakeCpu cpu;
  for (const auto& c : cases) {
    cpu.SetBrand(c.words);
    EXPECT_EQ(CPU_MarketName(), c.name);
  }
}

TEST(CpuIdentify, LevelsAreCheckedBeforeTheyAreQueried) {
  FakeCpu cpu;
  // The extended levels pass the first, signed check without the second query.
  cpu.SetBrand(std::string(48, 'x'));
  cpu.asked.clear();
  EXPECT_EQ(CPU_MarketName(), std::string(48, 'x'));
  // Read as signed, 0x80000002 is negative and so below 5, which is why 0x80000000 is never asked
  // for.
  EXPECT_EQ(cpu.asked, (std::vector<uint32_t>{0, 0x80000002u, 0, 0x80000003u, 0, 0x80000004u}));

  // A standard level above the highest one is checked against the highest extended level.
  cpu.levels[0] = {1, 0, 0, 0};
  cpu.levels[0x80000000u] = {0, 0, 0, 0};
  cpu.asked.clear();
  try {
    CPU_SerialNumber();
    ADD_FAILURE();
  } catch (const EVEKCpuIdError& e) {
    EXPECT_STREQ(e.what(), "CPUID: execution level not supported");
  }
  // Level 1 passes and is read; level 3 exceeds both 1 and 0, so the error comes before level 3
  // itself is asked for.
  EXPECT_EQ(cpu.asked, (std::vector<uint32_t>{0, 1, 0, 0x80000000u}));
  cpu.levels[0x80000000u] = {0x80000008u, 0, 0, 0};
  EXPECT_NO_THROW(CPU_SerialNumber());
}

TEST(CpuIdentify, WithoutTheInstructionEveryQueryRaises) {
  FakeCpu cpu;
  cpu.available = false;
  EXPECT_FALSE(CPU_IDSupport());
  using Query = void (*)();
  const Query queries[] = {
      [] { CPU_VendorString(); }, [] { CPU_Signature(); },
      [] { CPU_FeatureSet(); },   [] { CPU_ExtendedFeatureSet(); },
      [] { CPU_BrandID(); },      [] { CPU_Type(); },
      [] { CPU_OverDrive(); },    [] { CPU_Family(); },
      [] { CPU_ExFamily(); },     [] { CPU_Model(); },
      [] { CPU_ExModel(); },      [] { CPU_Stepping(); },
      [] { CPU_SerialNumber(); }, [] { CPU_MarketName(); },
  };
  for (Query q : queries) {
    try {
      q();
      ADD_FAILURE() << "no error";
    } catch (const Vekbase::EVEKError& e) {
      // Catching the base class and then casting checks both the inheritance and the exact kind of
      // error.
      EXPECT_NE(dynamic_cast<const EVEKCpuIdError*>(&e), nullptr);
      EXPECT_STREQ(e.what(), "Cannot acquire CPU information (CPUID not supported)");
    }
  }
  // Availability is tested first, so not even level 0 was requested.
  EXPECT_TRUE(cpu.asked.empty());
  EXPECT_GE(CPU_Count(), 1);
  EXPECT_FALSE(CPU_FDIVBugPresent());
}

TEST(CpuIdentify, FeatureNames) {
  // The enumerators carry no explicit values, so adding or removing one would shift every later
  // bit number.
  EXPECT_EQ(cpuft_mmx, 23);
  EXPECT_EQ(cpuft_3dnow, 31);
  EXPECT_EQ(CPUFeatureNames[cpuft_fpu], "Floating Point Unit");
  EXPECT_EQ(CPUFeatureNames[cpuft_apic], "Local APIC present (multiprocesssor operation support)");
  EXPECT_EQ(CPUFeatureNames[cpuft_pse36], "36 bit Page Size Extenions");
  EXPECT_EQ(CPUFeatureNames[cpuft_3dnow], "3DNow! instructions available");
}

// The first processor's entry of the kernel's report, field by field.
std::map<std::string, std::string> KernelCpuInfo() {
  std::map<std::string, std::string> info;
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  // A blank line ends the first processor's entry. If the file cannot be opened, the map stays
  // empty and the caller skips.
  while (std::getline(in, line) && !line.empty()) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    while (!key.empty() && (key.back() == '\t' || key.back() == ' ')) key.pop_back();
    // Skips the colon and the space after it; the size check keeps substr from throwing on a line
    // that ends at the colon.
    std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
    info[key] = value;
  }
  return info;
}

bool HasFlag(const std::string& flags, const std::string& flag) {
  std::istringstream in(flags);
  std::string f;
  // Whole words are compared, so "sse" is not found inside "sse2".
  while (in >> f)
    if (f == flag) return true;
  return false;
}

TEST(CpuIdentify, AgreesWithTheKernel) {
#ifdef _WIN32
  GTEST_SKIP() << "/proc/cpuinfo is the Linux kernel's report";
#endif
#if !(defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86))
  GTEST_SKIP() << "not an x86 processor: there is no identification instruction to compare";
#endif
  auto info = KernelCpuInfo();
  if (info.count("vendor_id") == 0) GTEST_SKIP() << "no x86 entry in /proc/cpuinfo";
  ASSERT_TRUE(CPU_IDSupport());
  EXPECT_EQ(CPU_VendorString(), info["vendor_id"]);
  // The extended fields count when the base family is 15 (family) or at least 6 (model).
  int family = CPU_Family();
  if (family == 15) family += CPU_ExFamily();
  int model = CPU_Model();
  // With signature 0x00A20F10 this gives family 15 + 10 = 25 and model 1 + (2 << 4) = 33.
  if (family >= 6) model += CPU_ExModel() << 4;
  EXPECT_EQ(std::to_string(family), info["cpu family"]);
  EXPECT_EQ(std::to_string(model), info["model"]);
  EXPECT_EQ(std::to_string(CPU_Stepping()), info["stepping"]);
  EXPECT_EQ(CPU_MarketName(), info["model name"]);
  const uint32_t features = CPU_FeatureSet();
  const struct {
    const char* flag;
    TCPUFeatures bit;
  } flags[] = {{"fpu", cpuft_fpu},
               {"tsc", cpuft_tsc},
               {"mmx", cpuft_mmx},
               {"sse", cpuft_simd},
               {"sse2", cpuft_simd2}};
  for (const auto& f : flags)
    EXPECT_EQ(HasFlag(info["flags"], f.flag), ((features >> f.bit) & 1) != 0) << f.flag;
  EXPECT_FALSE(CPU_FDIVBugPresent());
  EXPECT_GE(CPU_Count(), 1);
}

}  // namespace
}  // namespace Cpuid
