#include "harvane/sectors/date_views.h"

#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/boards/cache_days.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/plate_list_view.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/selected_sectors.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/theme_list_view.h"
#include "harvane/state/globals.h"

namespace {

constexpr const char* kLiftedLimit = "3000-03-31";

const char* ButtonOf(int owner) {
    switch (owner) {
        case kStartButtonOwner:
            return "多功能按钮_开始时间";
        case kEndButtonOwner:
            return "多功能按钮_结束时间";
        default:
            return "多功能按钮_时间";
    }
}

int CurrentTab(SectorWindow& window) {
    auto* tabs = window.Control<KitTabs>("选择夹_连板标识");
    return tabs ? tabs->Current() : 0;
}

// Switches the tabs to 0 without the tab-change load (the caller decides what loads).
void ShowTabZeroQuietly(SectorWindow& window) {
    if (auto* tabs = window.Control<KitTabs>("选择夹_连板标识")) {
        const QSignalBlocker quiet(tabs);
        tabs->SetCurrent(0);
        SetThemeListTitles(window, 0);
    }
}

}  // namespace

void ToggleDateCalendar(SectorWindow& window, int owner) {
    auto* calendar = window.Control<KitCalendar>("日历框EX1");
    auto* button = window.Control<KitMultiButton>(ButtonOf(owner));
    calendarOwner.store(owner);
    if (!calendar || !button) return;
    if (calendar->isVisible()) {
        calendar->hide();
        return;
    }
    calendar->SetBoundKeepsNavigation(true);
    const std::string day = button->Caption();
    calendar->SetDateBound(SectorCalendarLimit(day));
    calendar->SetDateText(day);
    // Under the button, in the window's coordinates (the range buttons sit inside 分组框EX4).
    QPoint at = button->mapTo(&window, QPoint(0, button->height()));
    if (at.y() + calendar->height() > window.height())  // no room below: above the button
        at.setY(std::max(0, at.y() - button->height() - calendar->height()));
    calendar->move(at);
    calendar->show();
    calendar->raise();
}

void StepSectorDate(SectorWindow& window, int part) {
    CheckWindowThread("StepSectorDate");
    auto* button = window.Control<KitMultiButton>("多功能按钮_时间");
    if (!button) return;
    const std::string days = tradingDaysText.Get();
    std::string day = button->Caption();
    if (part == KitMultiButton::kCalendarPart) ToggleDateCalendar(window, kDayButtonOwner);
    if (part == KitMultiButton::kPreviousPart) day = TradingDayBefore(days, day);
    if (part == KitMultiButton::kNextPart) {
        if (day == LatestTradingDate()) return;
        day = TradingDayAfter(days, day);
    }
    button->SetCaption(day);
    // The stock list keeps the header of the day its rows are of: the load of the new day's stocks,
    // when the day's themes bring a plate, writes the new day there.
    sectorChosenDay.Set(day);
    if (CurrentTab(window) == 2) ShowTabZeroQuietly(window);
    ReloadDayPlateList(window);
    SetButtonCaption(window, "多功能按钮_开始时间", day);
    SetButtonCaption(window, "多功能按钮_结束时间", day);
}

namespace {

// A step of the start (isStart) or end day; false when nothing changed.
bool StepRange(SectorWindow& window, bool isStart, int part) {
    const std::string days = tradingDaysText.Get(), tradingDate = LatestTradingDate();
    std::string start = ButtonCaption(window, "多功能按钮_开始时间"),
                end = ButtonCaption(window, "多功能按钮_结束时间");
    std::string& day = isStart ? start : end;
    if (part == KitMultiButton::kPreviousPart) {
        day = TradingDayBefore(days, day);
    } else if (part == KitMultiButton::kNextPart) {
        if (day == tradingDate) return false;
        day = TradingDayAfter(days, day);
    } else {
        return false;
    }
    if (DayIsAfter(start, end)) std::swap(start, end);
    SetButtonCaption(window, "多功能按钮_开始时间", start);
    SetButtonCaption(window, "多功能按钮_结束时间", end);
    return true;
}

}  // namespace

void PickStartDate(SectorWindow& window, int part) {
    if (part == KitMultiButton::kCalendarPart) {
        ToggleDateCalendar(window, kStartButtonOwner);
        return;
    }
    if (StepRange(window, true, part)) {
        window.NoteStockListTrigger();
        SectorReviewThread(window, "2", "1");
    }
}

void PickEndDate(SectorWindow& window, int part) {
    if (part == KitMultiButton::kCalendarPart) {
        ToggleDateCalendar(window, kEndButtonOwner);
        return;
    }
    if (StepRange(window, false, part)) {
        window.NoteStockListTrigger();
        SectorReviewThread(window, "2", "1");
    }
}

void StepStartDate(SectorWindow& window, int part) {
    if (part != KitMultiButton::kPreviousPart && part != KitMultiButton::kNextPart) return;
    ResetTimeAxisSlider(window);
    const std::string days = tradingDaysText.Get(), tradingDate = LatestTradingDate();
    std::string start = ButtonCaption(window, "多功能按钮_开始时间");
    if (part == KitMultiButton::kNextPart) {
        if (start == tradingDate) return;
        start = TradingDayAfter(days, start);
    } else {
        start = TradingDayBefore(days, start);
    }
    SetButtonCaption(window, "多功能按钮_开始时间", start);
    window.NoteStockListTrigger();
    LoadPlateStocksThread(window, currentPlateCode.Get(), start, "1", "1", "6");
    auctionDay.Set(AuctionDayOf(days, start, tradingDate));
    LoadPlateStocksInTimeRangeThread(window, auctionDay.Get(), "0930", "6");
}

void ApplyCalendarDate(SectorWindow& window, const std::string& day) {
    CheckWindowThread("ApplyCalendarDate");
    if (DayIsAfter(day, LatestTradingDate())) {
        ShowMessageBox("选取的时间不能大于最后一个交易日", &window);
        return;
    }
    if (IsWeekend(day)) return;
    if (auto* calendar = window.Control<KitCalendar>("日历框EX1")) calendar->hide();
    switch (calendarOwner.load()) {
        case kStartButtonOwner:
            if (DayIsAfter(day, ButtonCaption(window, "多功能按钮_结束时间"))) {
                ShowMessageBox("区间统计开始时间不能大于结束时间", &window);
                return;
            }
            SetButtonCaption(window, "多功能按钮_开始时间", day);
            window.NoteStockListTrigger();
            SectorReviewThread(window, "2", "1");
            return;
        case kEndButtonOwner:
            if (DayIsAfter(ButtonCaption(window, "多功能按钮_开始时间"), day)) {
                ShowMessageBox("区间统计结束时间不能小于开始时间", &window);
                return;
            }
            SetButtonCaption(window, "多功能按钮_结束时间", day);
            window.NoteStockListTrigger();
            SectorReviewThread(window, "2", "1");
            return;
        default:
            break;
    }
    SetButtonCaption(window, "多功能按钮_时间", day);
    SetButtonCaption(window, "多功能按钮_开始时间", day);
    SetButtonCaption(window, "多功能按钮_结束时间", day);
    sectorChosenDay.Set(day);
    // On tab 2 the new day's themes show once: the switch to tab 0 loads them.
    if (CurrentTab(window) == 2) {
        if (auto* tabs = window.Control<KitTabs>("选择夹_连板标识")) tabs->SetCurrent(0);
        return;
    }
    ReloadDayPlateList(window);
}

void ClearCalendarDateLimit(SectorWindow& window) {
    if (auto* calendar = window.Control<KitCalendar>("日历框EX1")) calendar->SetDateBound(kLiftedLimit);
}
