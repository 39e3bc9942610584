/*
 * Defines the two public variables and the functions that give enumeration identifiers as text.
 * Each table is a function-local static, built on the first call and returned by reference, so
 * callers share it without copying.
 */
#include "vek/vekbase/types.h"

namespace Vekbase {

VEK_API int32_t ProcStat = 0;
VEK_API TMathFeedBackProc MathFeedBackProc = nullptr;

// The position is the ordinal: ylYY is 1 and finds "ylYY" at index 1. Reordering the enumeration
// means reordering its table.
const std::vector<std::string>& TYearLengthNames() {
  static const std::vector<std::string> n{"ylNone", "ylYY", "ylYYYY"};
  return n;
}
const std::vector<std::string>& TDateOrderNames() {
  static const std::vector<std::string> n{"doMMDDYY", "doDDMMYY", "doYYMMDD"};
  return n;
}
const std::vector<std::string>& TDateForTimeNames() {
  static const std::vector<std::string> n{"dtNone", "dtOnePerChart", "dtOnePerDay", "dtAllTicks"};
  return n;
}
const std::vector<std::string>& TTimeFormatNames() {
  static const std::vector<std::string> n{"tfHHMMSS", "tfHHhMM", "tfAMPM"};
  return n;
}
const std::vector<std::string>& TFrameStyleNames() {
  // Six entries for ordinals 0 to 5.
  static const std::vector<std::string> n{"fsNone",   "fsSimple",   "fsLowered",
                                          "fsRaised", "fsEmbossed", "fsEngraved"};
  return n;
}
const std::vector<std::string>& TCrossHModeNames() {
  static const std::vector<std::string> n{"chOff", "chHoriz", "chVert", "chBoth"};
  return n;
}

}  // namespace Vekbase
