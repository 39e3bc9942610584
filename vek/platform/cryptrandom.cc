/*
 * Fills buffers from the operating system's random source and draws bounded numbers from it. Both
 * platform branches loop until Count reaches zero, since one call may deliver only part of it.
 * CryptRandomBelow takes its words from CryptRandomBytes, so its failures raise too.
 */
#include "vek/platform/cryptrandom.h"

#include <cerrno>

#include "vek/platform/exception.h"

#ifdef _WIN32
#include <windows.h>

#include <bcrypt.h>
#else
#include <sys/random.h>
#endif

namespace vek::platform {

void CryptRandomBytes(void* Buffer, size_t Count) {
  unsigned char* p = static_cast<unsigned char*>(Buffer);
#ifdef _WIN32
  while (Count > 0) {
    ULONG n = Count > 0x10000000 ? 0x10000000 : static_cast<ULONG>(Count);
    if (BCryptGenRandom(nullptr, p, n, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
      throw Exception("The system's random source failed");
    p += n;
    Count -= n;
  }
#else
  while (Count > 0) {
    ssize_t n = getrandom(p, Count, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Exception("The system's random source failed");
    }
    p += n;
    Count -= static_cast<size_t>(n);
  }
#endif
}

uint32_t CryptRandomBelow(uint32_t Range) {
  if (Range <= 1) return 0;
  // Values at or above the largest multiple of Range are drawn again.
  uint32_t limit = UINT32_MAX - (UINT32_MAX % Range);
  // For Range 10 the limit is 4294967290: the six highest words are redrawn.
  for (;;) {
    uint32_t v;
    CryptRandomBytes(&v, sizeof v);
    if (v < limit) return v % Range;
  }
}

}  // namespace vek::platform
