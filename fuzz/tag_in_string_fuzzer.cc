// ReadNextTagInString, ReadLnString and ParseQuotedName on any bytes: the readers always move
// on, stay inside the text and end; the parser accepts every byte in every state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vek/stringl/parse.h"

// Makes three passes over the text after the first byte: tag by tag, line by line, then one byte
// at a time through the quoted-name parser. The first byte supplies both the line mode and the
// parser's starting state, so 13 gives mode 6 and state 1. Aborting when a position stands still
// keeps the two reading loops finite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t mode = data[0] % 7;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Positions count from 1, so a three-byte text ends at 4, and an empty one at 1, which skips the
  // tag loop.
  const int32_t end = static_cast<int32_t>(text.size()) + 1;
  static const std::vector<std::string> kTags = {"a", "b", "/a", "item", ""};

  int32_t pos = 1;
  std::string attributes, contents;
  while (pos < end) {
    int32_t before = pos;
    int32_t ix = Stringl::ReadNextTagInString(text, pos, kTags, attributes, contents);
    if (pos <= before || pos > end || ix < 0 || ix >= static_cast<int32_t>(kTags.size())) {
      std::abort();
    }
    if (attributes.size() + contents.size() > text.size()) std::abort();
  }

  pos = 1;
  bool eot = false;
  while (!eot) {
    int32_t before = pos;
    std::string line = Stringl::ReadLnString(text, pos, eot, mode);
    // Only the call that sets eot may leave pos unmoved.
    if (pos > end + 1 || (!eot && pos <= before) || line.size() > text.size()) std::abort();
  }

  std::string name;
  Stringl::TQuotedStrState state = static_cast<Stringl::TQuotedStrState>(data[0] % 6);
  for (char c : text) {
    if (Stringl::ParseQuotedName(c, '"', name, state)) name.clear();
    if (state > Stringl::vsNormal || name.size() > text.size()) std::abort();
  }
  return 0;
}
