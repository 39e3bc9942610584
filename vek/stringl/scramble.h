// A byte scrambler that hides a text from casual reading: every byte goes through a keyed
// permutation of the values 1..255 (byte 0 never changes). Obfuscation, not encryption.
//
// The permutation of a key is drawn from the library's shared seedable random generator
// (vek/platform/random.h), so a key gives the same permutation on every host and in every
// build. The two tables are module-wide and unguarded: do not call InitScramble while another
// thread scrambles.
#ifndef VEK_STRINGL_SCRAMBLE_H_
#define VEK_STRINGL_SCRAMBLE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace Stringl {

// The key the module seeds the scrambler with at start-up, unless a program replaces it.
inline constexpr int32_t kStandardScrambleKey = 0x2F5A3C71;

// The start-up key setting. SetScrambleDefaultKey stores `key` and rebuilds the tables from
// it, so that Scramble and DeScramble use it from then on without an InitScramble of the
// program's own.
int32_t GetScrambleDefaultKey();
void SetScrambleDefaultKey(int32_t key);

// Rebuilds both tables from `key`: seeds the shared random generator with it (which changes
// the sequence the rest of the process draws), then for j = 1..255 draws v = Random(255) + 1
// until v is still unused and maps j to v.
void InitScramble(int32_t key);

// `text` with every byte replaced through the permutation (Scramble) or its inverse
// (DeScramble); the length is kept. DeScramble(Scramble(t)) == t as long as no InitScramble
// with another key came in between.
std::string Scramble(std::string_view text);
std::string DeScramble(std::string_view text);

}  // namespace Stringl

#endif  // VEK_STRINGL_SCRAMBLE_H_
