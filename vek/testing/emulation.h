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

// The death-test style: "threadsafe" runs the test program again for each death test, which
// a host cannot do for a cross build's program by itself; under the emulator the test forks
// without starting the program again.
#ifdef VEK_TOOL_EMULATOR
inline constexpr bool kEmulated = true;
inline constexpr const char* kDeathTestStyle = "fast";
#else
inline constexpr bool kEmulated = false;
inline constexpr const char* kDeathTestStyle = "threadsafe";
#endif

}  // namespace vek::testing

#endif  // VEK_TESTING_EMULATION_H_
