// The tag readers on arbitrary bytes: ReadNextTagInStream tag after tag to the end of the
// stream, over a memory stream and over a stream without a read window (the two must agree),
// ReadNextTagInTextFile over the same bytes in a file, and ScanStreamForXMLTag.
// Input: a tag list and a wanted name separated by NUL bytes, a NUL pair, then the markup.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "vek/platform/stream.h"
#include "vek/platform/textfile.h"
#include "vek/streams/tags.h"
#include "vek/testing/streams.h"

namespace {

using vek::platform::TStringStream;
using vek::testing::PlainStream;

// A file name of its own in the temporary directory, kept in a plain array so that the exit
// handler that removes the file never sees a destroyed string.
char g_temp_file[4096];

const char* TempFile() {
  if (g_temp_file[0] == 0) {
    std::random_device rd;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vekfuzz-tagread-" + std::to_string(rd()) + ".xml"))
                           .string();
    path.copy(g_temp_file, sizeof g_temp_file - 1);
    std::atexit([] { std::remove(g_temp_file); });
  }
  return g_temp_file;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find(std::string("\0\0", 2));
  std::string head = split == std::string::npos ? std::string() : input.substr(0, split);
  std::string markup = split == std::string::npos ? input : input.substr(split + 2);
  std::vector<std::string> list;
  for (size_t from = 0; from <= head.size() && !head.empty();) {
    size_t nul = head.find('\0', from);
    if (nul == std::string::npos) nul = head.size();
    list.push_back(head.substr(from, nul - from));
    from = nul + 1;
  }
  std::string wanted = list.empty() ? "a" : list.back();

  TStringStream mem(markup);
  PlainStream plain(markup);
  std::vector<int32_t> results;
  std::vector<std::string> texts;
  while (mem.GetPosition() < mem.GetSize()) {
    std::string a1, c1, a2, c2;
    int32_t r1 = Streams::ReadNextTagInStream(mem, list, a1, c1);
    int32_t r2 = Streams::ReadNextTagInStream(plain, list, a2, c2);
    Check(r1 == r2 && a1 == a2 && c1 == c2 && mem.GetPosition() == plain.GetPosition());
    Check(list.empty() ? r1 == 0 : (r1 >= 0 && r1 < static_cast<int32_t>(list.size())));
    Check(a1.size() <= markup.size() && c1.size() <= markup.size());
    results.push_back(r1);
    texts.push_back(a1 + '\0' + c1);
  }

  {
    std::ofstream out(TempFile(), std::ios::binary | std::ios::trunc);
    out.write(markup.data(), static_cast<std::streamsize>(markup.size()));
  }
  vek::platform::TextFile f;
  vek::platform::AssignFile(f, TempFile());
  vek::platform::Reset(f);
  for (size_t i = 0; i < results.size(); ++i) {
    std::string a, c;
    int32_t r = Streams::ReadNextTagInTextFile(f, list, a, c);
    // A text file gives Ctrl-Z at its end only where a stream gives nothing, and no tag rule
    // looks at it, so the two readers agree.
    Check(r == results[i] && a + '\0' + c == texts[i]);
  }
  Check(vek::platform::Eof(f));
  vek::platform::CloseFile(f);

  TStringStream scan(markup);
  std::string attributes, contents;
  int32_t found = Streams::ScanStreamForXMLTag(scan, wanted, attributes, contents);
  Check(found == 0 || found == -1 || found == -2);
  Check(found != -1 || (attributes.empty() && contents.empty()));
  Check(scan.GetPosition() <= scan.GetSize());
  return 0;
}
