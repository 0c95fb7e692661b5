#pragma once
// Local date-time values and the clock every date routine reads.
//
// A date-time value is a double counting days since 1899-12-30 00:00 (the OLE automation date);
// its fraction is the time of day. Values are local time; no time zone is stored. Before
// 1899-12-30 the whole part counts days back and the fraction still counts forward from midnight
// (-1.25 is 1899-12-29 06:00), as OLE dates do.
//
// Now() and Today() read the machine's clock, or the fixed moment a test has set with
// SetTestClock(). Every routine that needs "now" goes through them, so tests can pin the date.

// A calendar date and a 24-hour time of day.
struct CivilDateTime {
    int year = 1899;
    int month = 12;  // 1 to 12
    int day = 30;    // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const CivilDateTime&) const = default;
};

// The date-time value of a calendar moment. Parts out of range carry over as calendar arithmetic
// would (month 13 is January of the next year, day 0 the last day of the month before).
double MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                    int millisecond = 0);
double MakeDateTime(const CivilDateTime& parts);

// Splits a date-time value into its calendar parts, rounded to the millisecond. False (and `out`
// unchanged) for a value outside the years 100 to 9999 or one that is not a number.
bool SplitDateTime(double value, CivilDateTime& out);

// True when year, month and day name a day of the Gregorian calendar (years 100 to 9999).
bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);  // 0 for a month outside 1 to 12

// The current local date-time (the test clock when one is set).
double Now();
// Today at 00:00:00 local time (the test clock's day when one is set).
double Today();

// Makes Now() return `value` (and Today() its day) on every thread until ClearTestClock().
void SetTestClock(double value);
void ClearTestClock();
