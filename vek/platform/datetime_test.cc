/*
 * Checks the calendar functions, the formatter, the reader and the local clock, mostly with tables
 * that hold each input beside its expected result. Outside the clock test, values are compared for
 * exact equality; this works because days are whole numbers and expected times come from the same
 * EncodeDate and EncodeTime arithmetic. Fixed values pin the conversions, while the calendar sweep
 * and the write-and-read test show that one direction undoes the other. Only the clock test
 * depends on the current time.
 */
#include "vek/platform/datetime.h"

#include <cmath>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

#include "vek/platform/exception.h"

namespace vek::platform {
namespace {

struct Ymd {
  int y, m, d;
};

TEST(DateCalendar, EncodesKnownDaysAndRejectsDaysThatDoNotExist) {
  const struct {
    Ymd date;
    double value;
  } known[] = {
      {{1899, 12, 30}, 0},       {{1900, 1, 1}, 2},       {{2000, 1, 1}, 36526},
      {{2000, 2, 29}, 36585},    {{1899, 12, 29}, -1},    {{1, 1, 1}, -693593},
      {{9999, 12, 31}, 2958465}, {{2026, 12, 22}, 46378},
  };
  for (const auto& k : known) {
    EXPECT_EQ(EncodeDate(k.date.y, k.date.m, k.date.d), k.value) << k.date.y << "-" << k.date.m;
    uint16_t y, m, d;
    DecodeDate(k.value, y, m, d);
    EXPECT_EQ(y, k.date.y);
    EXPECT_EQ(m, k.date.m);
    EXPECT_EQ(d, k.date.d);
  }
  // 2001 fails as an ordinary year and 1900 by the century rule; the others step just outside the
  // range of a year, month or day.
  const Ymd invalid[] = {{2001, 2, 29}, {1900, 2, 29}, {0, 1, 1},    {10000, 1, 1},
                         {2000, 13, 1}, {2000, 4, 31}, {2000, 0, 1}, {2000, 1, 0}};
  for (const Ymd& i : invalid) {
    // The 42 must survive, which shows that a refused date leaves the result alone.
    TDateTime r = 42;
    EXPECT_FALSE(TryEncodeDate(i.y, i.m, i.d, r)) << i.y << "-" << i.m << "-" << i.d;
    EXPECT_EQ(r, 42);
    EXPECT_THROW(EncodeDate(i.y, i.m, i.d), EConvertError);
  }
}

TEST(DateCalendar, EveryDayDecodesBackAndWeekdaysRunInOrder) {
  // The starting weekday comes from the code under test, so the loop proves only the order; the
  // two fixed dates after it pin the actual names.
  int expected_dow = DayOfWeek(-693593);
  // Steps of 3 run through the calendar from its first day to 2958463, over a million conversions
  // each way. The ASSERT forms stop at the first wrong day.
  for (int64_t day = -693593; day <= 2958465; day += 3) {
    uint16_t y, m, d;
    DecodeDate(static_cast<double>(day), y, m, d);
    TDateTime back = 0;
    ASSERT_TRUE(TryEncodeDate(y, m, d, back)) << day;
    ASSERT_EQ(back, static_cast<double>(day));
    ASSERT_EQ(DayOfWeek(static_cast<double>(day)), expected_dow) << day;
    // Moves three weekdays on within 1 to 7: Friday, 6, gives 8 % 7 + 1 = 2, Monday.
    expected_dow = (expected_dow + 2) % 7 + 1;
  }
  EXPECT_EQ(DayOfWeek(0), 7);                         // a Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 22)), 3);  // a Tuesday
}

TEST(DateCalendar, TimesRoundToTheMillisecondAndValuesOutsideTheCalendarDecodeToZero) {
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);

  // The negative rows show the fraction counting forward: -0.5 is noon on 1899-12-30 itself. The
  // last two are the nearest whole days outside the calendar on either side.
  struct Case {
    double value;
    Ymd date;
    int h, n, s, z;
  } cases[] = {
      {EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 45), {2026, 3, 7}, 14, 5, 9, 45},
      {-1.25, {1899, 12, 29}, 6, 0, 0, 0},
      {-0.5, {1899, 12, 30}, 12, 0, 0, 0},
      // A hair before midnight rounds up into the next day, never to 24:00:00.
      {1.0 - 1e-10, {1899, 12, 31}, 0, 0, 0, 0},
      {-1.0 + 1e-10, {1899, 12, 29}, 0, 0, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}, 0, 0, 0, 0},
      {1e300, {0, 0, 0}, 0, 0, 0, 0},
      {-693594.0, {0, 0, 0}, 0, 0, 0, 0},
      {2958466.0, {0, 0, 0}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    uint16_t y, m, d, h, n, s, z;
    DecodeDate(c.value, y, m, d);
    DecodeTime(c.value, h, n, s, z);
    // The extra parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ((Ymd{y, m, d}.y), c.date.y) << c.value;
    EXPECT_EQ(m, c.date.m) << c.value;
    EXPECT_EQ(d, c.date.d) << c.value;
    EXPECT_EQ(h, c.h) << c.value;
    EXPECT_EQ(n, c.n) << c.value;
    EXPECT_EQ(s, c.s) << c.value;
    EXPECT_EQ(z, c.z) << c.value;
  }
}

// The day, month, minute and second have one digit, so padded and plain forms differ, and the hour
// is past noon, so the 12-hour and 24-hour clocks differ.
TEST(FormatDateTime, Specifiers) {
  // Saturday, 7 March 2026, 14:05:09.045.
  const TDateTime t = EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 45);
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"d/m/yy", "7/3/26"},
      {"dd.mm.yyyy", "07.03.2026"},
      {"DD-MM-YYYY", "07-03-2026"},
      {"y yyy", "26 2026"},
      {"ddd dddd", "Sat Saturday"},
      {"mmm mmmm MMMMM", "Mar March March"},
      {"h:n:s.z", "14:5:9.45"},
      {"hh:nn:ss.zzz", "14:05:09.045"},
      {"hh:mm", "14:05"},  // m right after h is the minute
      {"hh 'x' m", "14 x 5"},
      {"h:mm am/pm", "2:05 pm"},
      {"h:mm AM/PM", "2:05 PM"},
      {"h Am/Pm", "2 Pm"},
      {"h a/p", "2 p"},
      {"hh A/P", "02 P"},
      {"hh ampm", "02 PM"},
      {"h h am/pm", "14 2 pm"},   // only the h right before the marker goes to 12 hours
      {"h 'am/pm'", "14 am/pm"},  // quoted text is no marker
      {"'day' d \"of\" mmmm", "day 7 of March"},
      {"'it''s'", "its"},
      {"'unclosed", "unclosed"},
      {"ddddd", "03/07/2026"},
      {"dddddd", "Saturday, March 7, 2026"},
      {"t", "14:05"},
      {"tt", "14:05:09"},
      {"c", "03/07/2026 14:05:09"},
      {"", "03/07/2026 14:05:09"},
      {"[x] a #", "[x] a #"},  // letters without a meaning and other bytes are copied
      {"d\x01\xff", "7\x01\xff"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, t), c.text) << c.format;
}

TEST(FormatDateTime, ClockEdgesSettingsAndValuesOutsideTheCalendar) {
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(12, 30, 0, 0)), "12 pm");
  // The hour is cut, not rounded, so the last millisecond before noon is still 11 am.
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(11, 59, 59, 999)), "11 am");
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2026, 3, 7)), "03/07/2026");  // midnight: no time
  // Before 1899-12-30 the fraction still counts forward into the day.
  EXPECT_EQ(FormatDateTime("c", EncodeDate(5, 1, 2) - 0.5), "01/02/0005 12:00:00");

  TFormatSettings german = DefaultFormatSettings;
  german.DateSeparator = '.';
  german.TimeSeparator = '-';
  // The '/' here stands for DateSeparator, so the output has dots.
  german.ShortDateFormat = "dd/mm/yyyy";
  EXPECT_EQ(FormatDateTime("ddddd hh:nn", EncodeDate(2026, 3, 7) + 0.75, german),
            "07.03.2026 18-00");

  // Formats that name themselves end after two levels.
  TFormatSettings loop = DefaultFormatSettings;
  loop.ShortDateFormat = "<c>";
  loop.LongTimeFormat = "tt";
  // Value 0 is midnight, so only the date format runs: it opens at level 1 and again at level 2,
  // where the inner c writes nothing.
  EXPECT_EQ(FormatDateTime("c", 0, loop), "<<>>");
  EXPECT_EQ(FormatDateTime("[tt]", 0.5, loop), "[]");

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Month and weekday 0 have no name and write nothing, so only the space, the bar and the padded
  // year 0 remain.
  EXPECT_EQ(FormatDateTime("dddd mmmm|yyyy", nan), " |0000");
}

TEST(DateTimeToStr, WritesTheFixedFormAndReadsItBack) {
  // No value has milliseconds, since the "c" format does not write them and they would be lost on
  // the way back. Year 1 is written with four digits, which keeps the reader from moving it into
  // the current century.
  const TDateTime values[] = {
      0,
      0.25,
      EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 0),
      EncodeDate(1, 1, 1),
      EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 0),
      EncodeDate(1850, 6, 1) - EncodeTime(7, 8, 9, 0),  // before 1899-12-30
  };
  for (TDateTime v : values) {
    const std::string s = DateTimeToStr(v);
    EXPECT_EQ(StrToDateTime(s), v) << s;
  }
  EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 0)), "03/07/2026 14:05:09");
  EXPECT_EQ(DateToStr(EncodeDate(2026, 3, 7) + 0.5), "03/07/2026");
  EXPECT_EQ(TimeToStr(EncodeDate(2026, 3, 7) + 0.5), "12:00:00");
}

TEST(StrToDateTime, ReadsDatesTimesAndBothAndRejectsTheRest) {
  const struct {
    const char* text;
    double value;
  } good[] = {
      {"1/2/2003", EncodeDate(2003, 1, 2)},
      {"  01/02/2003   03:04  ", EncodeDate(2003, 1, 2) + EncodeTime(3, 4, 0, 0)},
      {"01/02/2003 3:04 pm", EncodeDate(2003, 1, 2) + EncodeTime(15, 4, 0, 0)},
      {"12:00 AM", 0},
      {"12:30:01 PM", EncodeTime(12, 30, 1, 0)},
      {"3:04:05.5", EncodeTime(3, 4, 5, 500)},
      {"23:59:59.999", EncodeTime(23, 59, 59, 999)},
  };
  for (const auto& g : good) EXPECT_EQ(StrToDateTime(g.text), g.value) << g.text;

  // "13:00 PM" and "0:10 am" break the 1 to 12 range that a marker demands. "3:04:" and "3:04."
  // fail because a separator, once taken, needs digits after it.
  const char* bad[] = {"",           "   ",   "13/01/2000", "2/30/2000", "1/2",
                       "12:60",      "24:00", "1/2/2003 x", "13:00 PM",  "0:10 am",
                       "1/2/2003/4", "3:04:", "3:04.",      "abc",       "1/2/2003 3"};
  for (const char* b : bad) {
    // The 7 must survive each failed read.
    TDateTime v = 7;
    EXPECT_FALSE(TryStrToDateTime(b, v)) << b;
    EXPECT_EQ(v, 7) << b;
  }
  try {
    StrToDateTime("soon");
    // Reached only when nothing was thrown.
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'soon' is not a valid date and time");
  }
}

TEST(LocalClock, NowIsTheLocalTimeOfDay) {
  const std::time_t before = std::time(nullptr);
  const TDateTime now = Now();
  const std::time_t after = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &before);
#else
  localtime_r(&before, &tm);
#endif
  const TDateTime expected = EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
                             EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, 0);
  // The extra second covers the fraction that time() drops: with readings of 10 before and 11
  // after, Now may be almost 2 seconds past the expected value.
  const double slack = static_cast<double>(after - before + 1) / 86400;
  // time() reads the kernel's coarse clock, which can run a tick ahead of the precise one just
  // after a second begins: allow 50 ms below.
  EXPECT_GE(now, expected - 0.05 / 86400);
  EXPECT_LE(now, expected + slack);
  EXPECT_EQ(Date(), std::trunc(Date()));
  EXPECT_GE(Time(), 0);
  EXPECT_LT(Time(), 1);
}

}  // namespace
}  // namespace vek::platform
