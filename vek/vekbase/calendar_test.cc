/*
 * Guards the vocabulary tables against slips in editing: every entry must be filled and within its
 * capacity, chosen entries must keep their exact bytes, and the short names must keep their
 * lengths. Lengths are counted in Windows-1252 bytes.
 */
#include "vek/vekbase/calendar.h"

#include <gtest/gtest.h>

namespace Vekbase {
namespace {

template <size_t N>
void ExpectWithinCapacity(const TVocabulary<N>& t, size_t capacity) {
  for (const auto& row : t)
    for (std::string_view w : row) {
      // A row with too few words still compiles and leaves empty views at its end; this catches
      // them.
      EXPECT_FALSE(w.empty());
      EXPECT_LE(w.size(), capacity) << w;
    }
}

TEST(Calendar, EntriesFitTheirCapacity) {
  ExpectWithinCapacity(MonthShort, kMonthShortCapacity);
  ExpectWithinCapacity(MonthLong, kMonthLongCapacity);
  ExpectWithinCapacity(WeekDayShort, kWeekDayShortCapacity);
  ExpectWithinCapacity(WeekDayLong, kWeekDayLongCapacity);
  ExpectWithinCapacity(NumWords, kNumWordsCapacity);
}

TEST(Calendar, TheUnusualEntriesStandAsStored) {
  EXPECT_EQ(MonthLong[lgFrench][1], "f\xe9vrier ");
  EXPECT_EQ(MonthLong[lgSpanish][4], "mai");
  EXPECT_EQ(NumWords[lgFrench][1], "celui");
  EXPECT_EQ(MonthShort[lgGerman][0], "J\xe4n");
  EXPECT_EQ(MonthShort[lgFrench][7], "ao\xfb");
  // Octal here because b, a and d are hexadecimal digits, which a \x escape would take in.
  EXPECT_EQ(WeekDayLong[lgSpanish][5], "s\341bado");
  EXPECT_EQ(NumWords[lgGerman][12], "zw\xf6lf");
  EXPECT_EQ(MonthLong[lgEnglish][11], "December");
  EXPECT_EQ(WeekDayShort[lgEnglish][0], "Mon");
}

TEST(Calendar, EntryLengths) {
  for (int lg = 0; lg < 4; ++lg) {
    for (int m = 0; m < 12; ++m) {
      size_t want = (lg == lgFrench && m == 5) ? 4 : 3;  // only the French June has four
      EXPECT_EQ(MonthShort[lg][m].size(), want) << lg << " " << m;
    }
    for (int d = 0; d < 7; ++d) EXPECT_EQ(WeekDayShort[lg][d].size(), lg == lgGerman ? 2u : 3u);
  }
}

}  // namespace
}  // namespace Vekbase
