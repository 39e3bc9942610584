/*
 * Turns the platform exception of a failed open into Failure with the same text, so callers meet
 * vektool's own error type.
 */
#include "tools/vektool/filestreams.h"

#include "tools/vektool/command.h"

namespace vektool {

std::unique_ptr<vek::platform::TFileStream> OpenInputFile(const std::string& path) {
  try {
    return std::make_unique<vek::platform::TFileStream>(
        path, vek::platform::fmOpenRead | vek::platform::fmShareDenyNone);
  } catch (const vek::platform::Exception& e) {
    throw Failure(e.what());
  }
}

}  // namespace vektool
