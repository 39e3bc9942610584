// Dates and times of the host layer: the TDateTime calendar (days since 1899-12-30, the
// fraction being the time of day), the local clock, and the format language of FormatDateTime.
//
// The calendar is the proleptic Gregorian one for the years 1 to 9999. A negative value counts
// days before 1899-12-30 with its fraction still meaning the time of that day: -1.25 is
// 1899-12-29 06:00. Times are kept to the millisecond (a fraction is rounded to the nearest
// millisecond when it is decoded).
//
// The host settings (names of months and days, the date and time formats and separators) are
// fixed English ones, the same on every host, so that a format gives the same text wherever the
// program runs and DateTimeToStr always reads back through StrToDateTime.
#ifndef VEK_PLATFORM_DATETIME_H_
#define VEK_PLATFORM_DATETIME_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "vek/platform/types.h"

namespace vek::platform {

// The settings the format language takes its names, formats and separators from.
struct TFormatSettings {
  char DateSeparator;
  char TimeSeparator;
  std::string_view ShortDateFormat;
  std::string_view LongDateFormat;
  std::string_view ShortTimeFormat;
  std::string_view LongTimeFormat;
  std::string_view TimeAMString;
  std::string_view TimePMString;
  std::array<std::string_view, 12> ShortMonthNames;  // January first
  std::array<std::string_view, 12> LongMonthNames;
  std::array<std::string_view, 7> ShortDayNames;  // Sunday first
  std::array<std::string_view, 7> LongDayNames;
};

// The host settings: English names, month/day/year dates, a 24-hour clock.
inline constexpr TFormatSettings DefaultFormatSettings{
    '/',
    ':',
    "mm/dd/yyyy",
    "dddd, mmmm d, yyyy",
    "hh:nn",
    "hh:nn:ss",
    "AM",
    "PM",
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
};

// The date Year-Month-Day as a whole number of days; false (and `Result` untouched) when the
// date does not exist or lies outside the years 1 to 9999.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
// As TryEncodeDate; raises EConvertError for a date that does not exist.
TDateTime EncodeDate(int Year, int Month, int Day);
// The time of day as a fraction of a day; false for hours above 23, minutes or seconds above 59
// or milliseconds above 999 (or below 0).
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result);
// As TryEncodeTime; raises EConvertError for a time that does not exist.
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);

// The calendar date of `DateTime`. A value outside the years 1 to 9999 (or not a number)
// yields 0, 0, 0.
void DecodeDate(TDateTime DateTime, uint16_t& Year, uint16_t& Month, uint16_t& Day);
// The time of day of `DateTime`, rounded to the millisecond; 0, 0, 0, 0 for a value outside the
// calendar.
void DecodeTime(TDateTime DateTime, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec);
// The day of the week, 1 for Sunday to 7 for Saturday; 0 outside the calendar.
int DayOfWeek(TDateTime DateTime);

// The local date and time now, to the millisecond.
TDateTime Now();
// Today's local date (midnight).
TDateTime Date();
// The local time of day now (no date part).
TDateTime Time();

// `DateTime` formatted by `Format`. Specifiers (letters in either case):
//   d dd        day of the month, without / with a leading zero
//   ddd dddd    short / long day name
//   ddddd       the date in ShortDateFormat; dddddd the date in LongDateFormat
//   m mm        month, without / with a leading zero (minutes right after an h specifier)
//   mmm mmmm    short / long month name
//   yy yyyy     year in two / four digits
//   h hh        hour, without / with a leading zero (12-hour clock when an am/pm, a/p or ampm
//               specifier follows before the next h)
//   n nn        minute;  s ss  second;  z zzz  millisecond without / with leading zeros
//   am/pm a/p   "am"/"pm" or "a"/"p", in the letter case the format writes them in
//   ampm        TimeAMString or TimePMString
//   t tt        the time in ShortTimeFormat / LongTimeFormat
//   c           the date in ShortDateFormat and, unless the time is exactly midnight, a space and
//               the time in LongTimeFormat
//   /  :        DateSeparator, TimeSeparator
//   '...' "..." the enclosed text as it stands (an unclosed quote runs to the end)
// Every other character is copied. An empty format means "c". Formats named by c, ddddd,
// dddddd, t and tt are expanded at most two levels deep.
std::string FormatDateTime(std::string_view Format, TDateTime DateTime,
                           const TFormatSettings& Settings = DefaultFormatSettings);

// The value in the fixed form "mm/dd/yyyy hh:nn:ss" (the "c" format: no time at midnight).
std::string DateTimeToStr(TDateTime DateTime);
// The date alone ("mm/dd/yyyy"), the time alone ("hh:nn:ss").
std::string DateToStr(TDateTime DateTime);
std::string TimeToStr(TDateTime DateTime);

// Reads a date, a time, or a date followed by spaces and a time. The date is month/day/year
// with '/' between the fields, the time hours:minutes[:seconds[.milliseconds]] optionally
// followed by AM or PM (either case). A year of one or two digits is taken in the current
// century. Leading and trailing spaces are ignored. False for anything else.
bool TryStrToDateTime(std::string_view S, TDateTime& Value);
// As TryStrToDateTime; raises EConvertError "'S' is not a valid date and time".
TDateTime StrToDateTime(std::string_view S);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_DATETIME_H_
