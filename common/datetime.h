#pragma once
// Date and time texts: formatting date-time values (see common/clock.h), reading date texts,
// Unix timestamps in the two forms the web services use, and weekday names.
//
// Ten-digit timestamps count seconds from 1970-01-01 08:00:00 local time (the Unix epoch as seen
// from UTC+8, whatever the machine's zone); thirteen-digit ones are milliseconds read in the
// machine's own zone.
#include <string>
#include <string_view>

#include "common/clock.h"

// Clock choice of the formatting routines.
inline constexpr int kClockLocale = 0;  // the user's setting (GetLocaleClockSetting)
inline constexpr int kClock12Hour = 1;
inline constexpr int kClock24Hour = 2;

// The user's clock: 1 for a 24-hour clock, 0 for a 12-hour one. Our programs always show 24-hour times.
int GetLocaleClockSetting();

// The date-time written with a date picture and a time picture, date first.
// Date pictures: "yyyy" (four digits), "yy", "MM"/"M" month, "dd"/"d" day. Time pictures: "HH"/"H"
// 24-hour hour, "hh"/"h" 12-hour hour (12 for midnight and noon, no AM/PM marker), "mm"/"m",
// "ss"/"s". Every other character is copied as it stands; an empty picture writes nothing.
// With force24Hours, "hh" writes the 24-hour hour. Empty for a value outside the calendar.
std::string FormatVariantTime(double dateTime, std::string_view datePicture, std::string_view timePicture,
                              bool force24Hours = false);

// The date-time in one of four formats (0 "yyyy年MM月dd日 hh时mm分ss秒", 1 "yyyy-MM-dd hh:mm:ss",
// 2 "yyyy/MM/dd hh/mm/ss", 3 "yyyyMMddhhmmss"; any other counts as 0), written as one of six parts:
// 0 date and time, 1 date, 2 month-day, 3 time, 4 hours-minutes, 5 minutes-seconds (any other counts
// as 0). Clock: kClock12Hour, kClock24Hour, or anything else for the user's setting.
//   FormatDateTime(MakeDateTime(2023, 9, 30, 15, 4, 5), 1, 0) == "2023-09-30 15:04:05"
std::string FormatDateTime(double dateTime = Now(), int format = 0, int part = 0, int clock = kClockLocale);

// Reads a date text: a year of up to four digits, a month and a day of one or two digits, separated
// by "-", "/", "." or ":" (the same one twice), by "年" and "月", or by nothing ("20230930", and
// "230930" with a two-digit year); then an optional "日" and an optional time after a space
// ("9:30", "09:30:15", "9时30分"). Full-width digits and separators count as ASCII ones; blanks around
// the text are ignored. Years below 100 are read as 1930 to 2029. False (value unchanged) when the
// text names no calendar day or time, e.g. "2023-02-30".
bool ReadDateText(std::string_view text, double& value);

// The date that the text names (see ReadDateText), written by FormatDateTime as a date alone; empty when
// the text names no date. ReformatDateText("20230930", 1) == "2023-09-30".
std::string ReformatDateText(std::string_view text, int format);

// The last day of the month of the date-time, at 00:00:00; 0 for a value outside the calendar.
double LastDayOfMonth(double dateTime = Now());

// A ten-byte text is read as seconds from 1970-01-01 08:00:00 and written "yyyy-MM-dd HH:mm:ss"
// (12-hour hours only when the clock asks for them); any other text is read as milliseconds since the
// Unix epoch and written "yyyy-MM-dd HH:mm:ss" in the machine's time zone. Empty when the text holds
// no such number.
std::string TimestampToDateText(std::string_view timestamp, int clock = kClockLocale);

// Whole seconds from 1970-01-01 08:00:00 to the date-time, as decimal digits; with padToTen "0"s are
// put in front up to ten digits; with tenDigits the first ten characters are returned, otherwise the
// digits followed by "000" (milliseconds). Empty for a value outside the calendar.
//   DateTimeToTimestamp(MakeDateTime(2023, 9, 30), true) == "1696003200"
std::string DateTimeToTimestamp(double dateTime, bool tenDigits = false, bool padToTen = false);

// The text with "0"s put in front until it is `width` bytes long (unchanged when it is already).
std::string PadLeftWithZeros(std::string_view text, int width);

// "星期日" to "星期六" for Sunday to Saturday; empty for a value outside the calendar.
std::string GetWeekdayName(double dateTime = Now());

// The latest date, not after `today`, whose month and day are those of a "MM-dd" label (a chart's day
// label without its year); 0 when the text is no month and day. A label of 12-31 read on 2025-01-05 is
// 2024-12-31, 02-29 the last leap day.
double LatestDateOfMonthDay(std::string_view monthDay, double today = Now());
// The weekday name of that date; empty when the text is no month and day.
std::string MonthDayWeekdayName(std::string_view monthDay, double today = Now());
