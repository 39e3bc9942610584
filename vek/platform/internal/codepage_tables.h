// What the host files of the code-page conversions share; not part of the library's interface.
#ifndef VEK_PLATFORM_INTERNAL_CODEPAGE_TABLES_H_
#define VEK_PLATFORM_INTERNAL_CODEPAGE_TABLES_H_

#include <cstddef>

namespace vek::platform::internal {

// One conversion as a pair of byte tables.
struct CodePageTables {
  unsigned char to_oem[256];
  unsigned char to_ansi[256];
};

// Converts `n` bytes from `src` to `dst` through `table` (the two may be the same buffer).
inline void ApplyTable(const unsigned char (&table)[256], const char* src, char* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    dst[i] = static_cast<char>(table[static_cast<unsigned char>(src[i])]);
  }
}

}  // namespace vek::platform::internal

#endif  // VEK_PLATFORM_INTERNAL_CODEPAGE_TABLES_H_
