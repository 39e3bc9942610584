/*
 * Converts between TDateTime values, calendar fields and text. DecodeDate, DecodeTime, DayOfWeek
 * and FormatDateTime all go through Decode, which splits a value into day and millisecond and
 * turns the day into a date; a value outside the calendar comes out as zeros, not as an error.
 * Formatter walks a format string over those fields and calls itself for formats that name other
 * formats. Reading goes the other way: a Cursor feeds ReadDate and ReadTime, which end in the
 * TryEncode functions, so text and numbers meet the same range checks.
 */
#include "vek/platform/datetime.h"

#include <cmath>
#include <cstdio>

#include "vek/platform/exception.h"
#include "vek/platform/strutil.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace vek::platform {
namespace {

constexpr int64_t kMSecsPerDay = 86400000;

// Days from 0001-01-01 (day 1) of the proleptic Gregorian calendar, counted the usual way
// through March-based years so that the leap day falls at the end of the year.
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  // Subtracting 399 first makes the division round down for negative years, which keeps yoe within
  // 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The 153 formula gives the days before a month in a year that starts in March: March 2 / 5 = 0,
  // April 155 / 5 = 31, May 308 / 5 = 61.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

struct Civil {
  int64_t y;
  int m, d;
};

constexpr Civil CivilFromDays(int64_t z) {
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days, so that the last day of a leap cycle stays in its year.
  // Day 1460 is a 29 February: 1460 - 1 = 1459, and 1459 / 365 is 3, where 1460 / 365 would give
  // 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March, so 10 and 11 are January and February, which belong to the next calendar
  // year.
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// DaysFromCivil counts from 0000-03-01, which makes 0001-01-01 day 306; the offset cancels out in
// each difference from kEpoch.
constexpr int64_t kEpoch = DaysFromCivil(1899, 12, 30);
constexpr int64_t kFirstDay = DaysFromCivil(1, 1, 1) - kEpoch;      // -693593
constexpr int64_t kLastDay = DaysFromCivil(9999, 12, 31) - kEpoch;  // 2958465
static_assert(kFirstDay == -693593 && kLastDay == 2958465);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A value split into its day (relative to 1899-12-30) and its time in milliseconds; false when
// the value lies outside the calendar.
struct Split {
  int64_t day;
  int64_t msec;
};

bool SplitValue(TDateTime v, Split& s) {
  // The finite test must come first: a NaN fails both comparisons and would reach the integer
  // cast. The lower bound lies a day below kFirstDay because a value such as -693593.75 is still
  // the first day, at 18:00.
  if (!std::isfinite(v) || v <= static_cast<double>(kFirstDay) - 1 ||
      v >= static_cast<double>(kLastDay) + 1)
    return false;
  const double whole = std::trunc(v);
  int64_t day = static_cast<int64_t>(whole);
  // Truncation and the absolute fraction make the time count forward on negative days too: -1.25
  // gives day -1 and 21600000 ms, which is 06:00.
  int64_t msec = std::llround(std::fabs(v - whole) * kMSecsPerDay);
  if (msec >= kMSecsPerDay) {  // rounded up to the next midnight, in the value's direction
    msec = 0;
    day += v < 0 ? -1 : 1;
  }
  // Checked again because the carry above can step from the last day to 2958466.
  if (day < kFirstDay || day > kLastDay) return false;
  s = {day, msec};
  return true;
}

struct Fields {
  int year = 0, month = 0, day = 0, dow = 0;  // dow 1 = Sunday
  int hour = 0, min = 0, sec = 0, msec = 0;
};

// The zeros in a fresh Fields are the result for a value outside the calendar. For the weekday,
// day 0 gives (-1 + 7) % 7 + 1 = 7, Saturday; adding 7 keeps days before 1899-12-30 from giving a
// negative remainder.
Fields Decode(TDateTime v) {
  Fields f;
  Split s;
  if (!SplitValue(v, s)) return f;
  const Civil c = CivilFromDays(s.day + kEpoch);
  f.year = static_cast<int>(c.y);
  f.month = c.m;
  f.day = c.d;
  // 1899-12-30 was a Saturday.
  f.dow = static_cast<int>(((s.day - 1) % 7 + 7) % 7) + 1;
  f.hour = static_cast<int>(s.msec / 3600000);
  f.min = static_cast<int>(s.msec / 60000 % 60);
  f.sec = static_cast<int>(s.msec / 1000 % 60);
  f.msec = static_cast<int>(s.msec % 1000);
  return f;
}

// ---------------------------------------------------------------------------------------------
// The formatter.

void AppendNumber(std::string& out, int value, int digits) {
  char buf[16];
  // `digits` is a minimum width: 7 with 2 digits prints 07, while 14 with 1 digit still prints 14.
  const int n = std::snprintf(buf, sizeof buf, "%0*d", digits, value);
  out.append(buf, static_cast<size_t>(n));
}

// `at` must not exceed s.size(), or the unsigned subtraction wraps round and the length test
// passes.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
  return s.size() - at >= word.size() && SameTextAscii(s.substr(at, word.size()), word);
}

// Whether an am/pm, a/p or ampm specifier follows `from` before the next h (quoted text
// skipped): then the h specifier at hand uses the 12-hour clock.
bool TwelveHourClock(std::string_view f, size_t from) {
  for (size_t i = from; i < f.size(); ++i) {
    const char c = f[i];
    if (c == '\'' || c == '"') {
      const size_t close = f.find(c, i + 1);
      // An unclosed quote makes the rest of the format plain text, so no marker can follow.
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == 'h' || c == 'H') {
      return false;
    } else if (c == 'a' || c == 'A') {
      if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") ||
          StartsWithNoCase(f, i, "ampm"))
        return true;
    }
  }
  return false;
}

// Holds references only, so the fields, settings and output string must outlive it. Nested formats
// append to the same output.
class Formatter {
 public:
  Formatter(const Fields& f, const TFormatSettings& s, std::string& out)
      : f_(f), s_(s), out_(out) {}

  void Append(std::string_view fmt, int level) {
    char last = 0;  // the last specifier letter, upper case
    size_t i = 0;
    while (i < fmt.size()) {
      const char c = fmt[i];
      const char u = UpperAscii(c);
      if (c == '\'' || c == '"') {
        // Two quotes in a row close one run and open the next, so 'it''s' gives its. After an
        // unclosed quote, i ends one past the size and the loop stops.
        size_t close = fmt.find(c, i + 1);
        if (close == std::string_view::npos) close = fmt.size();
        out_.append(fmt.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      if (c == '/') {
        out_ += s_.DateSeparator;
        ++i;
        continue;
      }
      if (c == ':') {
        out_ += s_.TimeSeparator;
        ++i;
        continue;
      }
      if (u < 'A' || u > 'Z') {
        out_ += c;
        ++i;
        continue;
      }
      size_t count = 1;
      while (i + count < fmt.size() && UpperAscii(fmt[i + count]) == u) ++count;
      char token = u;
      // Separators and quoted text leave `last` alone, so the m in "hh:mm" is the minute. It is
      // then stored as N, so a further m is the month again.
      if (token == 'M' && last == 'H') token = 'N';
      last = token;
      i = Specifier(fmt, i, count, token, level);
    }
  }

 private:
  // Writes the specifier `token` that starts at `at` with `count` letters; returns where the
  // format continues.
  size_t Specifier(std::string_view fmt, size_t at, size_t count, char token, int level) {
    const size_t next = at + count;
    switch (token) {
      case 'Y':
        if (count <= 2)
          AppendNumber(out_, f_.year % 100, 2);
        else
          AppendNumber(out_, f_.year, 4);
        return next;
      case 'M':
        if (count <= 2)
          AppendNumber(out_, f_.month, static_cast<int>(count));
        else
          AppendName(count == 3 ? s_.ShortMonthNames : s_.LongMonthNames, f_.month);
        return next;
      case 'D':
        if (count <= 2)
          AppendNumber(out_, f_.day, static_cast<int>(count));
        else if (count <= 4)
          AppendName(count == 3 ? s_.ShortDayNames : s_.LongDayNames, f_.dow);
        else
          Nested(count == 5 ? s_.ShortDateFormat : s_.LongDateFormat, level);
        return next;
      case 'H': {
        int h = f_.hour;
        if (TwelveHourClock(fmt, next)) {
          // Hours 0 and 12 both show as 12, and 14 shows as 2.
          h %= 12;
          if (h == 0) h = 12;
        }
        AppendNumber(out_, h, count >= 2 ? 2 : 1);
        return next;
      }
      case 'N':
        AppendNumber(out_, f_.min, count >= 2 ? 2 : 1);
        return next;
      case 'S':
        AppendNumber(out_, f_.sec, count >= 2 ? 2 : 1);
        return next;
      case 'Z':
        AppendNumber(out_, f_.msec, count >= 3 ? 3 : 1);
        return next;
      case 'T':
        Nested(count == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, level);
        return next;
      case 'C':
        Nested(s_.ShortDateFormat, level);
        // Milliseconds count as well: a time of 00:00:00.045 is not midnight and prints 00:00:00
        // with the default settings.
        if (f_.hour != 0 || f_.min != 0 || f_.sec != 0 || f_.msec != 0) {
          out_ += ' ';
          Nested(s_.LongTimeFormat, level);
        }
        return next;
      case 'A':
        // The length of the letter run is not used here. In "aa/p" the first a is copied and
        // scanning resumes at "a/p".
        return AmPm(fmt, at);
      default:
        out_.append(fmt.substr(at, count));
        return next;
    }
  }

  // The am/pm, a/p and ampm specifiers; an "a" that starts none of them is copied.
  size_t AmPm(std::string_view fmt, size_t at) {
    const bool pm = f_.hour >= 12;
    if (StartsWithNoCase(fmt, at, "am/pm")) {
      out_.append(fmt.substr(pm ? at + 3 : at, 2));
      return at + 5;
    }
    if (StartsWithNoCase(fmt, at, "a/p")) {
      out_ += fmt[pm ? at + 2 : at];
      return at + 3;
    }
    if (StartsWithNoCase(fmt, at, "ampm")) {
      out_.append(pm ? s_.TimePMString : s_.TimeAMString);
      return at + 4;
    }
    out_ += fmt[at];
    return at + 1;
  }

  template <size_t N>
  void AppendName(const std::array<std::string_view, N>& names, int index) {
    // Index 0, which a value outside the calendar yields, writes nothing.
    if (index >= 1 && index <= static_cast<int>(N)) out_.append(names[index - 1]);
  }

  void Nested(std::string_view fmt, int level) {
    // The caller's format runs at level 0 and nested ones at 1 and 2; anything deeper is dropped,
    // which ends formats that name themselves.
    if (level < 2) Append(fmt, level + 1);
  }

  const Fields& f_;
  const TFormatSettings& s_;
  std::string& out_;
};

// ---------------------------------------------------------------------------------------------
// The reader.

struct Cursor {
  std::string_view s;
  // Number and Take move this forward even when the read as a whole fails later, so callers that
  // try another reading must save and restore it.
  size_t i = 0;

  bool AtEnd() const { return i >= s.size(); }
  void SkipSpaces() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  bool Take(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Up to `max_digits` decimal digits; false when there is none.
  bool Number(int& value, int& digits, int max_digits) {
    value = 0;
    digits = 0;
    // Digits beyond the limit are left for the next read, and the limit keeps `value` far from
    // overflow.
    while (i < s.size() && digits < max_digits && s[i] >= '0' && s[i] <= '9') {
      value = value * 10 + (s[i] - '0');
      ++i;
      ++digits;
    }
    return digits > 0;
  }
};

int CurrentCentury() {
  uint16_t y, m, d;
  DecodeDate(Now(), y, m, d);
  return y / 100 * 100;
}

bool ReadDate(Cursor& c, TDateTime& value) {
  int month, day, year, nd;
  if (!c.Number(month, nd, 2) || !c.Take('/') || !c.Number(day, nd, 2) || !c.Take('/') ||
      !c.Number(year, nd, 4))
    return false;
  // `nd` now holds the digit count of the year, not its size: "5" becomes 2005 in this century,
  // while "0005" stays year 5. That lets DateTimeToStr output for early years read back unchanged.
  if (nd <= 2) year += CurrentCentury();
  return TryEncodeDate(year, month, day, value);
}

bool ReadTime(Cursor& c, TDateTime& value) {
  int hour, min, sec = 0, msec = 0, nd;
  if (!c.Number(hour, nd, 2) || !c.Take(':') || !c.Number(min, nd, 2)) return false;
  if (c.Take(':') && !c.Number(sec, nd, 2)) return false;
  if (c.Take('.')) {
    if (!c.Number(msec, nd, 3)) return false;
    while (nd++ < 3) msec *= 10;  // ".5" is half a second
  }
  const size_t before = c.i;
  c.SkipSpaces();
  const std::string_view rest = c.s.substr(c.i);
  const bool am = rest.size() >= 2 && SameTextAscii(rest.substr(0, 2), "AM");
  const bool pm = rest.size() >= 2 && SameTextAscii(rest.substr(0, 2), "PM");
  if (am || pm) {
    if (hour < 1 || hour > 12) return false;
    // The remainder turns 12 into 0, so 12 AM is hour 0, 12 PM is 12 and 3 PM is 15.
    hour = hour % 12 + (pm ? 12 : 0);
    c.i += 2;
  } else {
    c.i = before;
  }
  return TryEncodeTime(hour, min, sec, msec, value);
}

}  // namespace

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result) {
  // The month test must stand before DaysInMonth, which uses the month as a table index.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
      Day > DaysInMonth(Year, Month))
    return false;
  Result = static_cast<TDateTime>(DaysFromCivil(Year, Month, Day) - kEpoch);
  return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
  TDateTime r;
  if (!TryEncodeDate(Year, Month, Day, r)) throw EConvertError("Invalid argument to date encode");
  return r;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result) {
  if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
    return false;
  const int64_t ms = ((Hour * 60 + Min) * 60 + Sec) * 1000LL + MSec;
  // One division of an exact count: 12:00 gives exactly 0.5, and 23:59:59.999 stays below 1.
  Result = static_cast<double>(ms) / kMSecsPerDay;
  return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
  TDateTime r;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, r))
    throw EConvertError("Invalid argument to time encode");
  return r;
}

// The whole value is decoded, so a time that rounds up to midnight moves the date here as well as
// in DecodeTime.
void DecodeDate(TDateTime DateTime, uint16_t& Year, uint16_t& Month, uint16_t& Day) {
  const Fields f = Decode(DateTime);
  Year = static_cast<uint16_t>(f.year);
  Month = static_cast<uint16_t>(f.month);
  Day = static_cast<uint16_t>(f.day);
}

void DecodeTime(TDateTime DateTime, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec) {
  const Fields f = Decode(DateTime);
  Hour = static_cast<uint16_t>(f.hour);
  Min = static_cast<uint16_t>(f.min);
  Sec = static_cast<uint16_t>(f.sec);
  MSec = static_cast<uint16_t>(f.msec);
}

int DayOfWeek(TDateTime DateTime) { return Decode(DateTime).dow; }

TDateTime Now() {
#ifdef _WIN32
  SYSTEMTIME st;
  GetLocalTime(&st);
  return EncodeDate(st.wYear, st.wMonth, st.wDay) +
         EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
#else
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  const time_t secs = ts.tv_sec;
  // On failure the result is 0, which reads as 1899-12-30 00:00.
  if (localtime_r(&secs, &tm) == nullptr) return 0;
  // A leap second (tm_sec 60) is shown as the last millisecond-exact second of its minute.
  const int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  // Nanoseconds are cut, not rounded, so the milliseconds never exceed the 999 that EncodeTime
  // accepts.
  return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
         EncodeTime(tm.tm_hour, tm.tm_min, sec, static_cast<int>(ts.tv_nsec / 1000000));
#endif
}

TDateTime Date() { return std::trunc(Now()); }

// One clock reading serves both terms. Separate calls of Date and Time read the clock twice and
// can fall on either side of midnight; Now gives both parts from one moment.
TDateTime Time() {
  const TDateTime n = Now();
  return n - std::trunc(n);
}

std::string FormatDateTime(std::string_view Format, TDateTime DateTime,
                           const TFormatSettings& Settings) {
  const Fields f = Decode(DateTime);
  std::string out;
  Formatter(f, Settings, out).Append(Format.empty() ? std::string_view("c") : Format, 0);
  return out;
}

std::string DateTimeToStr(TDateTime DateTime) { return FormatDateTime("c", DateTime); }
std::string DateToStr(TDateTime DateTime) { return FormatDateTime("ddddd", DateTime); }
std::string TimeToStr(TDateTime DateTime) { return FormatDateTime("tt", DateTime); }

bool TryStrToDateTime(std::string_view S, TDateTime& Value) {
  Cursor c{S};
  c.SkipSpaces();
  TDateTime date = 0, time = 0;
  const size_t start = c.i;
  const bool has_date = ReadDate(c, date);
  // A failed date may have consumed text: "12:30" loses its 12 as a month before the missing '/'
  // is noticed.
  if (!has_date) c.i = start;
  c.SkipSpaces();
  const size_t time_start = c.i;
  const bool has_time = ReadTime(c, time);
  // Without this step back, "1/2/2003 3" would be accepted as a date alone, because the failed
  // time had already consumed the 3.
  if (!has_time) c.i = time_start;
  c.SkipSpaces();
  if (!c.AtEnd() || (!has_date && !has_time)) return false;
  // Before 1899-12-30 the fraction still counts forward into the day.
  Value = date < 0 ? date - time : date + time;
  return true;
}

TDateTime StrToDateTime(std::string_view S) {
  TDateTime v;
  if (!TryStrToDateTime(S, v))
    throw EConvertError("'" + std::string(S) + "' is not a valid date and time");
  return v;
}

}  // namespace vek::platform
