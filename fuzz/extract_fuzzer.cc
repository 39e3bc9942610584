// Runs a program taken from the fuzzer's data over an input taken from the rest of it, with a
// bound on the lines executed. The data is split at its first NUL byte: program text before
// it (one command a line), input after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vek/platform/stream.h"
#include "vek/platform/stringlist.h"
#include "vek/streams/extract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t split = all.find('\0');
  const std::string_view program_text = all.substr(0, split);
  const std::string_view input =
      split == std::string_view::npos ? std::string_view() : all.substr(split + 1);

  vek::platform::TStringList program;
  program.SetText(program_text);
  vek::platform::TStringStream in{std::string(input)};
  vek::platform::TMemoryStream out;
  Streams::ClearExtractMarks();
  Streams::ExtractFromStream(in, out, program, 2000);
  return 0;
}
