// The Windows-1252 <-> UTF-8 conversions on any bytes: bytes -> UTF-8 -> bytes is exact, the
// UTF-8 written is valid, and decoding in pieces gives what decoding the whole gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vek/platform/utf8.h"

namespace {

using vek::platform::Utf8Error;

// Decodes `text` in pieces of `step` bytes (all at once for 0), '?' for each problem, whose
// kinds and offsets go to `log`.
std::string Decode(std::string_view text, size_t step, std::string& log) {
  vek::platform::Utf8ToCp1252Decoder d([&log](const Utf8Error& e, std::string& out) {
    log += std::to_string(static_cast<int>(e.problem)) + "@" + std::to_string(e.offset) + " ";
    out += '?';
    return true;
  });
  std::string out;
  if (step == 0) step = text.size() + 1;
  for (size_t at = 0; at < text.size(); at += step)
    if (!d.Feed(text.substr(at, step), out)) std::abort();
  if (!d.Finish(out)) std::abort();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = vek::platform::Cp1252ToUtf8(bytes);
  std::string back;
  if (!vek::platform::Utf8ToCp1252(utf8, back) || back != bytes) std::abort();

  std::string whole_log, piece_log;
  const std::string whole = Decode(bytes, 0, whole_log);
  const size_t step = size == 0 ? 1 : data[0] % 7 + 1;
  if (Decode(bytes, step, piece_log) != whole || piece_log != whole_log) std::abort();
  // A text with no problem decodes to itself when it is ASCII, and never grows.
  const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii && (!whole_log.empty() || whole != bytes)) std::abort();
  if (whole.size() > size) std::abort();
  return 0;
}
