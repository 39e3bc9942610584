// Runs SearchAndReplace with any pattern, template, condition and input. Nothing may crash,
// overrun or hang; a pattern that does not compile raises EVEKStringlError and nothing else;
// an input without a match comes out unchanged.
//
// Input: flags (bit 0 ignore case, bits 1-3 the condition mode, bits 4-7 the condition token),
// then three length bytes for the pattern, the template and the condition text, those three,
// and the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vek/streams/replace.h"
#include "vek/stringl/errors.h"

namespace {

void Relabel(const std::string& label, std::string& text) {
  if (!label.empty() && (label[0] & 1)) text = label + text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const bool ignore_case = data[0] & 1;
  const int32_t mode = (data[0] >> 1) & 7;
  const int32_t token = (data[0] >> 4) - 2;
  size_t at = 4;
  auto take = [&](size_t n) {
    n = std::min(n, size - at);
    std::string s(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return s;
  };
  const std::string pattern = take(data[1]);
  const std::string tmpl = take(data[2]);
  const std::string cond = take(data[3]);
  const std::string input = take(size);

  vek::platform::TMemoryStream in, out;
  if (!input.empty()) in.WriteBuffer(input.data(), static_cast<int32_t>(input.size()));
  bool found = false;
  try {
    found =
        Streams::SearchAndReplace(in, out, pattern, tmpl, ignore_case, token, mode, cond, Relabel);
  } catch (const Stringl::EVEKStringlError&) {
    if (out.GetSize() != 0) __builtin_trap();
    return 0;
  }
  if (!found && !pattern.empty()) {
    std::string result(reinterpret_cast<const char*>(out.Memory()),
                       static_cast<size_t>(out.GetSize()));
    if (result != input) __builtin_trap();
  }
  return 0;
}
