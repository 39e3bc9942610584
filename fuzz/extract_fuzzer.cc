// Runs a program taken from the fuzzer's data over an input taken from the rest of it, with a
// bound on the lines executed. The data is split at its first NUL byte: program text before
// it (one command a line), input after it. The run goes once over the input in memory and
// once over the same bytes in a file (read through the file stream's buffer, seeking where
// the program moves back); both must write the same bytes and leave the input at the same
// place, unless the program may write the time (the outputs may then differ in it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

#include "vek/platform/filestream.h"
#include "vek/platform/stream.h"
#include "vek/platform/stringlist.h"
#include "vek/platform/strutil.h"
#include "vek/streams/extract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/extract_fuzz_" + std::to_string(getpid()) + ".bin";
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
  const bool done = Streams::ExtractFromStream(in, out, program, 2000);

  // A file that could not be written whole is no case to compare.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  const bool written = std::fwrite(input.data(), 1, input.size(), f) == input.size();
  if (std::fclose(f) != 0 || !written) return 0;
  vek::platform::TFileStream file(path, vek::platform::fmOpenRead);
  vek::platform::TMemoryStream file_out;
  Streams::ClearExtractMarks();
  const bool file_done = Streams::ExtractFromStream(file, file_out, program, 2000);
  const std::string folded = vek::platform::LowerCase(program_text);
  const bool timed =
      folded.find("date") != std::string::npos || folded.find('$') != std::string::npos;
  if (done != file_done || in.GetPosition() != file.GetPosition() ||
      (!timed && out.View() != file_out.View()))
    __builtin_trap();
  return 0;
}
