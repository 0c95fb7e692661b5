#pragma once
// The sector window's three date buttons and their shared calendar 日历框EX1: the day button
// 多功能按钮_时间 (the day of the plate lists and of the day's stocks) and the range buttons
// 多功能按钮_开始时间 and 多功能按钮_结束时间 inside 分组框EX4 (the range of the review).
#include <string>

class SectorWindow;

// Calendar owners.
inline constexpr int kDayButtonOwner = 1;
inline constexpr int kStartButtonOwner = 2;
inline constexpr int kEndButtonOwner = 3;

// Shows the calendar under the button of `owner` (limit: the last day of the button date's month; its
// date the button's), or hides it when it is shown.
void ToggleDateCalendar(SectorWindow& window, int owner);
// The day button's parts: 1 the calendar, 2 the trading day before, 3 the trading day after; then the
// current tab's list reloads for the day.
void StepSectorDate(SectorWindow& window, int part);
// The range buttons' parts (left button): the calendar, or a step of the start / end day and a review.
void PickStartDate(SectorWindow& window, int part);
void PickEndDate(SectorWindow& window, int part);
// The start button's step parts with the right button: the start day's stocks and the next trading
// day's auction.
void StepStartDate(SectorWindow& window, int part);
// A day picked in the calendar.
void ApplyCalendarDate(SectorWindow& window, const std::string& day);
// The calendar turned its page: the limit is lifted.
void ClearCalendarDateLimit(SectorWindow& window);
