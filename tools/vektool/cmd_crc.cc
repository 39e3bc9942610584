// vektool crc16 / crc32: the CRC-16 (XMODEM, or CCITT-FALSE with --ccitt) or the CRC-32 of
// files or of standard input, as upper-case hexadecimal; with several inputs one "CRC  NAME"
// line each.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/vektool/args.h"
#include "tools/vektool/command.h"
#include "tools/vektool/io.h"
#include "tools/vektool/jobs.h"
#include "vek/dstruct/crc.h"

namespace {

std::string Hex(uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

// Prints the CRC that `crc_of` gives of every input; an input that cannot be read is named on
// standard error and the others still go through.
template <class CrcOf>
void EachInput(const std::vector<std::string>& files, const char* label, int digits, CrcOf crc_of) {
  const bool all = vektool::ForEachInput(files, [&](const std::string& name) {
    vektool::Input in(name, label);
    std::string line = Hex(crc_of(in), digits);
    if (files.size() > 1) line += "  " + name;
    vektool::WriteOut(line + "\n");
    return true;
  });
  if (!all) vektool::SetExitCode(vektool::kUsage);
}

}  // namespace

void vektool::SetupCrc16(CLI::App& app) {
  auto* cmd = &app;
  auto files = std::make_shared<std::vector<std::string>>();
  auto ccitt = std::make_shared<bool>(false);
  cmd->add_flag("--ccitt", *ccitt, "start from 0xFFFF (CRC-16/CCITT-FALSE) instead of 0");
  vektool::AddInputFiles(*cmd, *files);
  cmd->callback([files, ccitt] {
    EachInput(*files, "crc16", 4, [&](vektool::Input& in) -> uint32_t {
      uint16_t crc = *ccitt ? 0xFFFF : 0;
      in.ForEachBlock([&](const uint8_t* p, size_t n) { crc = Dstruct::UpdateCRC16(crc, p, n); });
      return crc;
    });
  });
}

void vektool::SetupCrc32(CLI::App& app) {
  auto* cmd = &app;
  auto files = std::make_shared<std::vector<std::string>>();
  vektool::AddInputFiles(*cmd, *files);
  cmd->callback([files] {
    EachInput(*files, "crc32", 8, [](vektool::Input& in) -> uint32_t {
      uint32_t crc = 0xFFFFFFFFu;
      in.ForEachBlock([&](const uint8_t* p, size_t n) { crc = Dstruct::UpdateCRC32(crc, p, n); });
      return ~crc;
    });
  });
}
