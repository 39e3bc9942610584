// The part of filereplace.h that every host shares.
#include "vek/platform/filereplace.h"

#include <cstring>

#include "vek/platform/cryptrandom.h"
#include "vek/platform/internal/filereplace_host.h"
#include "vek/platform/paths.h"

namespace vek::platform {

// The index stays within 0 to 35, since sizeof also counts the closing NUL; the result has 11
// bytes, a dot, six characters and ".tmp".
std::string internal::filereplace_host::NewSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) suffix += kLetters[CryptRandomBelow(sizeof kLetters - 1)];
  return suffix + ".tmp";
}

std::string internal::filereplace_host::BesideName(const std::string& FileName,
                                                   const std::string& suffix) {
  constexpr size_t kEntryMost = 255;
  const std::string folder = ExtractFilePath(FileName);
  const std::string name = FileName.substr(folder.size());
  // Only the last part is cut, never the folder: an 11-byte suffix leaves 244 bytes of the name.
  // The suffix must not exceed 255 bytes, or the unsigned subtraction wraps.
  return folder + name.substr(0, kEntryMost - suffix.size()) + suffix;
}

void RemoveOnSignal(const std::string& FileName) {
  namespace h = internal::filereplace_host;
  // Disarmed before Doomed changes and armed again only once the whole name is in it; an empty or
  // overlong name leaves it disarmed.
  h::Armed.store(false);
  if (FileName.empty()) return;
  const std::string n = NativePath(FileName);
  if (n.empty() || n.size() >= sizeof h::Doomed) return;
  h::InstallHandlers();
  std::memcpy(h::Doomed, n.c_str(), n.size() + 1);
  h::Armed.store(true);
}

}  // namespace vek::platform
