/*
 * Regroups bits through an accumulator, with `pending` counting those not yet written out: the
 * encoder takes in eight and gives out six at a time, the decoder the reverse.
 */
#include "vek/stringl/uucode.h"

#include <cstdint>

namespace Stringl {
namespace {
// The length character is 32 + n, so 95 bytes reach 127, the last seven-bit code.
constexpr size_t kMaxLineBytes = 95;

char Group(uint32_t g) { return g == 0 ? '`' : static_cast<char>(32 + g); }
}  // namespace

std::string UUEncodeStr(std::string_view data) {
  const size_t n = data.size();
  if (n > kMaxLineBytes) return "";
  std::string out;
  out.reserve(1 + (8 * n + 5) / 6);
  out.push_back(static_cast<char>(32 + n));
  uint32_t acc = 0;
  int pending = 0;
  for (char ch : data) {
    acc = (acc << 8) | static_cast<uint8_t>(ch);
    pending += 8;
    while (pending >= 6) {
      pending -= 6;
      out.push_back(Group((acc >> pending) & 63));
    }
    acc &= (1u << pending) - 1;
  }
  // For "a" (97) the first group is 24, written '8'; the two bits left, 01, are shifted up to
  // 010000, which is 16, written '0'.
  if (pending > 0) out.push_back(Group((acc << (6 - pending)) & 63));
  return out;
}

std::string UUDecodeStr(std::string_view line) {
  if (line.size() < 2) return "";
  int expected = static_cast<uint8_t>(line[0]) - 32;
  if (expected <= 0) return "";
  std::string out;
  out.reserve(static_cast<size_t>(expected));
  uint32_t acc = 0;
  int pending = 0;
  for (size_t i = 1; i < line.size() && out.size() < static_cast<size_t>(expected); ++i) {
    int c = static_cast<uint8_t>(line[i]);
    if (c == '`') c = ' ';
    // Added, not masked: a code outside the alphabet spills into the neighbouring bits.
    acc = (acc << 6) + static_cast<uint32_t>(c - 32);
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      out.push_back(static_cast<char>((acc >> pending) & 0xFF));
    }
    acc &= (1u << pending) - 1;
  }
  return out;
}

}  // namespace Stringl
