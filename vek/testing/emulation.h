// The factor by which the time bounds that guard against a blow-up widen when the test
// programs run under an emulator (qemu-user for a cross build).
#ifndef VEK_TESTING_EMULATION_H_
#define VEK_TESTING_EMULATION_H_

namespace vek::testing {

#ifdef VEK_TOOL_EMULATOR
inline constexpr int kSlowdown = 20;
#else
inline constexpr int kSlowdown = 1;
#endif

}  // namespace vek::testing

#endif  // VEK_TESTING_EMULATION_H_
