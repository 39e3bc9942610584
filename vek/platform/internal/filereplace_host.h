// What the hosts' halves of filereplace.h share: the name a signal handler removes.
#ifndef VEK_PLATFORM_INTERNAL_FILEREPLACE_HOST_H_
#define VEK_PLATFORM_INTERNAL_FILEREPLACE_HOST_H_

#include <atomic>
#include <string>

namespace vek::platform::internal::filereplace_host {

// The host's spelling of the file to remove, in memory a signal handler may read; written
// only while `Armed` is false.
inline char Doomed[4096];
inline std::atomic<bool> Armed{false};

// A dot, six random letters or digits and ".tmp": what a new file's name adds to the old one's.
std::string NewSuffix();

// The new file's library name beside `FileName`: the name with `suffix` added, its last
// part cut where needed so that it stays within the 255 bytes a directory entry may have.
std::string BesideName(const std::string& FileName, const std::string& suffix);

// Installs the host's handlers once, leaving ignored signals ignored.
void InstallHandlers();

}  // namespace vek::platform::internal::filereplace_host

#endif  // VEK_PLATFORM_INTERNAL_FILEREPLACE_HOST_H_
