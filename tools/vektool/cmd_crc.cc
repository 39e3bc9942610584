// vektool crc16 / crc32: the CRC-16 (XMODEM, or CCITT-FALSE with --ccitt) or the CRC-32 of a
// file or of standard input, as upper-case hexadecimal and a newline.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/vektool/command.h"
#include "tools/vektool/filestreams.h"
#include "tools/vektool/io.h"
#include "vek/dstruct/crc.h"
#include "vek/platform/filestream.h"

namespace {

std::string Hex(uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X\n", digits, v);
  return buf;
}

bool FromStdin(const std::string& path) { return path.empty() || path == "-"; }

// Fails, naming the file, unless it can be opened for reading.
void CheckReadable(const std::string& path) { vektool::OpenInputFile(path); }

uint16_t Crc16OfFile(const std::string& path, uint16_t crc) {
  std::unique_ptr<vek::platform::TFileStream> stream = vektool::OpenInputFile(path);
  vek::platform::TFileStream& f = *stream;
  const int64_t size = f.GetSize();
  constexpr int32_t kBlock = 1 << 16;  // stays in the cache between read and checksum
  std::unique_ptr<uint8_t[]> buf(new uint8_t[kBlock]);
  vektool::Progress bar("crc16");
  int64_t done = 0;
  for (;;) {
    int32_t n = f.Read(buf.get(), kBlock);
    if (n < 0) throw vektool::Failure("cannot read '" + path + "'");
    if (n == 0) break;
    crc = Dstruct::UpdateCRC16(crc, buf.get(), static_cast<size_t>(n));
    done += n;
    if (size > 0) bar.Update(static_cast<int>(done * 100 / size));
  }
  return crc;
}

}  // namespace

VEKTOOL_COMMAND(crc16, 60) {
  auto* cmd = app.add_subcommand("crc16", "CRC-16 of FILE or standard input (XMODEM; "
                                          "CCITT-FALSE with --ccitt), 4 hexadecimal digits");
  auto file = std::make_shared<std::string>();
  auto ccitt = std::make_shared<bool>(false);
  cmd->add_flag("--ccitt", *ccitt, "start from 0xFFFF (CRC-16/CCITT-FALSE) instead of 0");
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([file, ccitt] {
    const uint16_t start = *ccitt ? 0xFFFF : 0;
    uint16_t crc;
    if (FromStdin(*file)) {
      std::string data = vektool::ReadInput(*file);
      crc = Dstruct::UpdateCRC16(start, data.data(), data.size());
    } else {
      CheckReadable(*file);
      crc = Crc16OfFile(*file, start);
    }
    vektool::WriteOut(Hex(crc, 4));
  });
}

VEKTOOL_COMMAND(crc32, 61) {
  auto* cmd = app.add_subcommand("crc32", "CRC-32 (IEEE 802.3) of FILE or standard input, "
                                          "8 hexadecimal digits");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "input file (standard input when absent or -)");
  cmd->callback([file] {
    uint32_t crc;
    if (FromStdin(*file)) {
      std::string data = vektool::ReadInput(*file);
      crc = ~Dstruct::UpdateCRC32(0xFFFFFFFFu, data.data(), data.size());
    } else {
      CheckReadable(*file);
      vektool::Progress bar("crc32");
      crc = static_cast<uint32_t>(
          Dstruct::CalcCRC32ofFile(*file, [&bar](int32_t percent) { bar.Update(percent); }));
    }
    vektool::WriteOut(Hex(crc, 8));
  });
}
