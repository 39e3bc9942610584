/*
 * Keeps a byte permutation and its inverse in two module-wide tables. InitScramble rebuilds both
 * together, and Scramble and DeScramble only look bytes up in them; before the first InitScramble
 * both tables hold zeros.
 */
#include "vek/stringl/scramble.h"

#include <cstring>

#include "vek/platform/random.h"

namespace Stringl {
namespace {

// Filled by the module start-up, which runs before any dynamic initialisation can be relied
// on: plain constant-initialised arrays.
constinit uint8_t g_subst[256] = {};
constinit uint8_t g_inverse[256] = {};
constinit int32_t g_default_key = kStandardScrambleKey;

std::string Through(const uint8_t (&table)[256], std::string_view text) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<char>(table[static_cast<uint8_t>(text[i])]);
  }
  return out;
}

}  // namespace

int32_t GetScrambleDefaultKey() { return g_default_key; }

void SetScrambleDefaultKey(int32_t key) {
  g_default_key = key;
  InitScramble(key);
}

void InitScramble(int32_t key) {
  vek::platform::RandSeed = key;
  std::memset(g_subst, 0, sizeof g_subst);
  std::memset(g_inverse, 0, sizeof g_inverse);
  for (int j = 1; j <= 255; ++j) {
    int v;
    // The inverse table doubles as the record of used values: each stored j is at least 1, so 0
    // means free. This is why it must be cleared before the draws.
    do {
      v = vek::platform::Random(255) + 1;
    } while (g_inverse[v] != 0);
    g_subst[j] = static_cast<uint8_t>(v);
    g_inverse[v] = static_cast<uint8_t>(j);
  }
}

std::string Scramble(std::string_view text) { return Through(g_subst, text); }
std::string DeScramble(std::string_view text) { return Through(g_inverse, text); }

}  // namespace Stringl
