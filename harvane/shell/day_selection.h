#pragma once
// Day selection on the main window: the four date buttons share one calendar, 日历框EX1, a child of
// the main window laid over the pages. The calendar part of a button opens the calendar just under it
// (or closes it when it is open); a picked day goes to the button that opened it (mainCalendarOwner);
// the previous and next parts step a day one trading day through tradingDaysText. The mood chart and
// the ladder follow the chart's range.
//
//   多功能按钮_开始时间  first day of the mood chart's range   owner 1
//   多功能按钮_结束时间  last day of the range, the ladder's day  owner 2 (its steps: SentimentPage)
//   多功能按钮_涨停时间  the day of the daily-review list's rows  owner 5 (a pick or step keeps it)
//   多功能按钮_时间选择  the day of the themes page              owner 6
#include <string>

class QWidget;
class KitCalendar;

enum CalendarOwner {
    kMoodStartOwner = 1,
    kMoodEndOwner = 2,
    kLimitUpDayOwner = 5,
    kThemeDayOwner = 6,
};

// The bound the calendar gets when the user turns to another month or year.
inline constexpr const char* kOpenCalendarBound = "3000-12-31";

// Makes the shared calendar (a hidden child of `window`, handed to the sentiment page) and connects
// the date buttons and the calendar. Controls that are not there are skipped.
void ConnectDaySelection(QWidget& window);
// The shared calendar of `window` (nullptr before ConnectDaySelection).
KitCalendar* DayCalendar(QWidget& window);

// Open the calendar just under their button: date bound = the last day of the month of the button's
// day, date = its caption, and the owner.
void ShowMoodStartCalendar(QWidget& window);
void ShowMoodEndCalendar(QWidget& window);
void ShowThemeDayCalendar(QWidget& window);
// Only the place and the owner.
void ShowLimitUpDayCalendar(QWidget& window);

// Parts of 多功能按钮_开始时间: 1 the calendar, 2 one trading day earlier, 3 one later (the chart
// and the ladder are redrawn for the new range).
void StepMoodStartDay(QWidget& window, int part);
// Parts of 多功能按钮_涨停时间: 1 the calendar; the steps leave the caption on the day of the
// daily-review list's rows (no load of the list can bring another day), nothing is reloaded.
void StepLimitUpDay(QWidget& window, int part);

// A day picked on the calendar ("yyyy-MM-dd"): closes the calendar and applies the day to the button
// of mainCalendarOwner. A start or end day that is no trading day, or that would leave the range
// without a day, changes nothing else; 多功能按钮_涨停时间 keeps its caption.
void ApplyPickedDay(QWidget& window, const std::string& day);
// The user turned the calendar to another month or year: no upper bound until a button opens it again.
void ResetCalendarBound(QWidget& window);
// The pointer entered a date button: the calendar closes.
void HideDayCalendar(QWidget& window);
