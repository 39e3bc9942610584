// Finding a literal string in a block of bytes: the scan behind TGrep's string tokens (private
// to the library).
//
// A candidate start must hold the literal's two rarest bytes (by how often bytes turn up in
// ordinary text) at their places before the whole literal is compared; on x86 with AVX2 that
// test covers 64 starts at a time. Without regard to case a letter is tested as either case.
#ifndef VEK_STRINGL_INTERNAL_GREP_LITERAL_H_
#define VEK_STRINGL_INTERNAL_GREP_LITERAL_H_

#include <cstddef>
#include <cstdint>

namespace Stringl::internal {

// A literal prepared for scanning. The bytes stay the caller's and must outlive it.
struct TLiteral {
  const uint8_t* str = nullptr;
  size_t len = 0;
  // A subject byte in A-Z matches the literal's byte in a-z; the literal itself is taken as
  // it is (an upper-case letter in it then matches nothing).
  bool fold = false;
  // The places of the two bytes the filter tests (the same place for a literal of one byte).
  size_t rare[2] = {0, 0};
};

// Prepares `str` (len >= 1 bytes) for FindLiteral.
TLiteral MakeLiteral(const uint8_t* str, size_t len, bool fold);

// Whether the literal is at `p`, which has room for it.
bool LiteralAt(const TLiteral& lit, const uint8_t* p);

// The first start in the `n` bytes at `hay` at which the whole literal occurs, or nullptr.
const uint8_t* FindLiteral(const TLiteral& lit, const uint8_t* hay, size_t n);

// FindLiteral without vector instructions: its path on processors that have none.
const uint8_t* FindLiteralScalar(const TLiteral& lit, const uint8_t* hay, size_t n);

}  // namespace Stringl::internal

#endif  // VEK_STRINGL_INTERNAL_GREP_LITERAL_H_
