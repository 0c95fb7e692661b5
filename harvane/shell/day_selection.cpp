#include "harvane/shell/day_selection.h"

#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/sentiment/mood_feed.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/sentiment/trading_days.h"
#include "harvane/shell/wiring.h"
#include "harvane/state/globals.h"
#include "harvane/themes/themes_page.h"

namespace {

constexpr const char* kWired = "daySelectionWired";
constexpr const char* kCalendarName = "日历框EX1";
constexpr const char* kStartButton = "多功能按钮_开始时间";
constexpr const char* kEndButton = "多功能按钮_结束时间";
constexpr const char* kLimitUpButton = "多功能按钮_涨停时间";
constexpr const char* kThemeDayButton = "多功能按钮_时间选择";

KitMultiButton* Button(QWidget& window, const char* name) {
    return FindControl<KitMultiButton>(window, name);
}

std::string Caption(QWidget& window, const char* name) {
    KitMultiButton* button = Button(window, name);
    return button ? button->Caption() : std::string();
}

void SetCaption(QWidget& window, const char* name, const std::string& caption) {
    if (KitMultiButton* button = Button(window, name)) button->SetCaption(caption);
}

// Shows the calendar just under `button` (left = the button's left, top = its bottom), above the pages,
// and makes `owner` the button that opened it. The calendar, or nullptr when one of them is missing.
KitCalendar* OpenCalendarUnder(QWidget& window, const char* button, int owner) {
    KitCalendar* calendar = DayCalendar(window);
    KitMultiButton* b = Button(window, button);
    if (!calendar || !b) return nullptr;
    calendar->move(b->mapTo(&window, QPoint(0, b->height())));
    calendar->raise();
    calendar->show();
    mainCalendarOwner.store(owner);
    return calendar;
}

// Opens the calendar as OpenCalendarUnder, bounded by the end of the button's month and on its day.
void OpenCalendarOnButtonDay(QWidget& window, const char* button, int owner) {
    KitCalendar* calendar = OpenCalendarUnder(window, button, owner);
    if (!calendar) return;
    const std::string day = Caption(window, button);
    calendar->SetDateBound(LastDayOfMonthText(day));
    calendar->SetDateText(day);
}

// The calendar part of a date button: closes an open calendar, otherwise opens it with `show`.
void ToggleCalendar(QWidget& window, void (*show)(QWidget&)) {
    KitCalendar* calendar = DayCalendar(window);
    if (calendar && calendar->isVisible())
        calendar->hide();
    else
        show(window);
}

// Redraws the mood chart for the range ending at `lastDay` with `days` trading days, in the mode of the
// selected tab of 选择夹EX1, then empties the ladder lists and reloads the ladder.
void RedrawMoodRange(QWidget& window, const std::string& lastDay, int days) {
    auto* tabs = FindControl<KitTabs>(window, "选择夹EX1");
    const int tab = tabs ? tabs->Current() : 0;
    // A later trigger while the chart was asked (a step, a mode switch, a day picked) has the ladder.
    if (tab >= 0 && tab <= 2 && !LoadMarketMoodChart(tab, CompactDay(lastDay), std::to_string(days))) return;
    if (auto* page = window.findChild<SentimentPage*>()) emit page->LadderReloadRequested();
}

// The trading days a range of the mood chart is counted over, CRLF lines newest first: tradingDaysText
// with the chart's days that are later than its first line put in front (the list is loaded once at
// start-up; the chart may have come to a later day since).
std::string RangeTradingDays() {
    return TradingDaysWithLaterDays(moodDayList.Get());
}

}  // namespace

KitCalendar* DayCalendar(QWidget& window) {
    return window.findChild<KitCalendar*>(QString::fromUtf8(kCalendarName), Qt::FindDirectChildrenOnly);
}

void ConnectDaySelection(QWidget& window) {
    QWidget* w = &window;
    KitCalendar* calendar = DayCalendar(window);
    if (!calendar) {
        calendar = Named(new KitCalendar(w), kCalendarName);
        calendar->resize(calendar->sizeHint());
        calendar->hide();
        if (auto* page = window.findChild<SentimentPage*>()) page->SetCalendar(calendar);
    }
    if (!calendar->property(kWired).toBool()) {
        calendar->setProperty(kWired, true);
        // The bound greys the later days but never the arrow to the next month: turning to it lifts
        // the bound.
        calendar->SetBoundKeepsNavigation(true);
        QObject::connect(calendar, &KitCalendar::DayPicked, w,
                         [w](const QString& day) { ApplyPickedDay(*w, FromQ(day)); });
        QObject::connect(calendar, &KitCalendar::PageTurned, w, [w](int, int) { ResetCalendarBound(*w); });
    }

    if (auto* start = Unwired<KitMultiButton>(window, kStartButton, kWired))
        QObject::connect(start, &KitMultiButton::PartClicked, w,
                         [w](int part) { StepMoodStartDay(*w, part); });
    if (auto* page = window.findChild<SentimentPage*>(); page && !page->property(kWired).toBool()) {
        page->setProperty(kWired, true);
        QObject::connect(page, &SentimentPage::EndDayCalendarRequested, w,
                         [w] { ToggleCalendar(*w, ShowMoodEndCalendar); });
    }
    if (auto* limitUp = Unwired<KitMultiButton>(window, kLimitUpButton, kWired))
        QObject::connect(limitUp, &KitMultiButton::PartClicked, w,
                         [w](int part) { StepLimitUpDay(*w, part); });
    if (auto* themeDay = Unwired<KitMultiButton>(window, kThemeDayButton, kWired))
        QObject::connect(themeDay, &KitMultiButton::PartClicked, w, [w](int part) {
            if (part == KitMultiButton::kCalendarPart) ToggleCalendar(*w, ShowThemeDayCalendar);
        });

    // The pointer arriving on any date button closes the calendar (leaving one never does: it may be on
    // its way to the calendar just opened).
    for (const char* name : {kStartButton, kEndButton, kLimitUpButton, kThemeDayButton})
        if (auto* button = Unwired<KitMultiButton>(window, name, "dayCalendarHideWired"))
            WatchHover(button, [w](bool entering) {
                if (entering) HideDayCalendar(*w);
            });
}

void ShowMoodStartCalendar(QWidget& window) {
    OpenCalendarOnButtonDay(window, kStartButton, kMoodStartOwner);
}

void ShowMoodEndCalendar(QWidget& window) {
    OpenCalendarOnButtonDay(window, kEndButton, kMoodEndOwner);
}

void ShowThemeDayCalendar(QWidget& window) {
    OpenCalendarOnButtonDay(window, kThemeDayButton, kThemeDayOwner);
}

void ShowLimitUpDayCalendar(QWidget& window) {
    OpenCalendarUnder(window, kLimitUpButton, kLimitUpDayOwner);
}

void StepMoodStartDay(QWidget& window, int part) {
    if (part == KitMultiButton::kCalendarPart) {
        ToggleCalendar(window, ShowMoodStartCalendar);
        return;
    }
    if (part != KitMultiButton::kPreviousPart && part != KitMultiButton::kNextPart) return;
    const std::string end = Caption(window, kEndButton);
    const std::string tradingDate = currentTradingDate.Get();
    const MoodDayStep step = StepMoodRange(RangeTradingDays(), Caption(window, kStartButton), end,
                                           RangeEdge::Start, part == KitMultiButton::kNextPart, tradingDate);
    // In front under the days' guard: a day another load put there meanwhile stays.
    if (step.prependedTradingDate) PutTradingDayInFront(tradingDate);
    if (!step.go) return;
    SetCaption(window, kStartButton, step.newDay);
    RedrawMoodRange(window, end, step.dayCount);
}

void StepLimitUpDay(QWidget& window, int part) {
    // The caption names the day of the limit-up list's rows, and no load of that list can bring another
    // day: the previous and next parts leave it there.
    if (part == KitMultiButton::kCalendarPart) ToggleCalendar(window, ShowLimitUpDayCalendar);
}

void ApplyPickedDay(QWidget& window, const std::string& day) {
    if (KitCalendar* calendar = DayCalendar(window)) calendar->hide();
    switch (mainCalendarOwner.load()) {
        case kMoodStartOwner: {
            const std::string end = Caption(window, kEndButton);
            const int days = MoodRangeDayCount(RangeTradingDays(), day, end);
            if (days < 1) return;
            SetCaption(window, kStartButton, day);
            RedrawMoodRange(window, end, days);
            break;
        }
        case kMoodEndOwner: {
            const int days = MoodRangeDayCount(RangeTradingDays(), Caption(window, kStartButton), day);
            if (days < 1) return;
            SetCaption(window, kEndButton, day);
            selectedMoodDay.Set(day);
            RedrawMoodRange(window, day, days);
            if (auto* label = FindControl<KitLabel>(window, "标签EX1"))
                label->SetText(Caption(window, kEndButton));
            break;
        }
        case kLimitUpDayOwner:
            break;  // the calendar closes; the caption stays on the day of the list's rows
        case kThemeDayOwner:
            SetCaption(window, kThemeDayButton, day);
            LayoutThemeTable();
            LimitUpPageThread(day);
            break;
        default:
            break;
    }
}

void ResetCalendarBound(QWidget& window) {
    if (KitCalendar* calendar = DayCalendar(window)) calendar->SetDateBound(kOpenCalendarBound);
}

void HideDayCalendar(QWidget& window) {
    if (KitCalendar* calendar = DayCalendar(window)) calendar->hide();
}
