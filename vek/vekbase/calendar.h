// Vocabulary tables for labelling date and time axes and writing small numbers as words, in the
// four languages of TLanguage (the first index). Entries are Windows-1252 bytes ("ä" is 0xE4)
// with a fixed capacity: MonthShort 4, MonthLong 10, WeekDayShort 3, WeekDayLong 10,
// NumWords 6. Months run January first and weekdays Monday first, both from index 0; NumWords
// holds the words for 0 to 12 at their own index. Two entries are stored as they stand on
// purpose: the French February is "février " with a trailing blank, the Spanish May "mai".
#ifndef VEK_VEKBASE_CALENDAR_H_
#define VEK_VEKBASE_CALENDAR_H_

#include <array>
#include <string_view>

#include "vek/platform/export.h"
#include "vek/vekbase/types.h"

namespace Vekbase {

template <size_t N>
using TVocabulary = std::array<std::array<std::string_view, N>, 4>;

extern VEK_API const TVocabulary<12> MonthShort;
extern VEK_API const TVocabulary<12> MonthLong;
extern VEK_API const TVocabulary<7> WeekDayShort;
extern VEK_API const TVocabulary<7> WeekDayLong;
extern VEK_API const TVocabulary<13> NumWords;

// Capacities of the entries, in bytes.
inline constexpr size_t kMonthShortCapacity = 4;
inline constexpr size_t kMonthLongCapacity = 10;
inline constexpr size_t kWeekDayShortCapacity = 3;
inline constexpr size_t kWeekDayLongCapacity = 10;
inline constexpr size_t kNumWordsCapacity = 6;

}  // namespace Vekbase

#endif  // VEK_VEKBASE_CALENDAR_H_
