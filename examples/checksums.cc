// The CRC-32 of a file, then a buffer written as ASCII85 text and read back.
//
//   checksums FILE
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <string>

#include "vek/dstruct/ascii85.h"
#include "vek/dstruct/crc.h"
#include "vek/platform/stream.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: checksums FILE\n";
    return 2;
  }
  // The standard CRC-32 of IEEE 802.3; 0 when the file cannot be read. The routine gives the
  // 32 bits as a signed number.
  uint32_t crc = static_cast<uint32_t>(Dstruct::CalcCRC32ofFile(argv[1]));
  std::cout << "CRC-32 " << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << crc
            << std::dec << "  " << argv[1] << "\n";

  // The encoder reads from the input stream's position, so the buffer is written and the
  // position set back to its start. Four zero bytes in a row become "z".
  const std::string buffer("vekbase!\0\0\0\0CRC!", 16);
  vek::platform::TMemoryStream bytes, text, back;
  bytes.WriteBuffer(buffer.data(), static_cast<int32_t>(buffer.size()));
  bytes.SetPosition(0);
  Dstruct::EncodeASCII85(bytes, text);
  std::cout << "ASCII85 " << text.View() << "\n";

  text.SetPosition(0);
  int32_t result = Dstruct::DecodeASCII85(text, back);  // 0: every character was valid
  std::cout << "decoded " << back.GetSize() << " bytes, result " << result << ", "
            << (back.View() == buffer ? "same" : "different") << " bytes\n";
  return 0;
}
