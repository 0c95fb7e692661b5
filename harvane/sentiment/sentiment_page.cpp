#include "harvane/sentiment/sentiment_page.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/sentiment/sentiment_index.h"
#include "harvane/sentiment/trading_days.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

namespace {

QPointer<SentimentPage>& CurrentPage() {
    static QPointer<SentimentPage> page;
    return page;
}

void SetStatusLabel(const std::string& text) {
    if (auto* label = statusLabelObjects[0].As<KitLabel>()) {
        label->SetText(text);
    } else if (auto* plain = statusLabelObjects[0].As<QLabel>()) {
        plain->setText(ToQ(text));
    }
}

std::atomic<std::uint64_t> moodLoadGeneration{0};
// Days picked on the mood chart so far: a chart load begun before a pick leaves the picked day selected.
std::atomic<std::uint64_t> moodDayPicks{0};

// The trading days come once, at start-up, maybe before their feed listed the chart's newest days, or not
// at all: the chart's days newer than the list's newest go in front, so that the chart's range steps.
// In one step under the days' guard: a day another load put in front meanwhile stays.
void PutNewerChartDaysInFront() {
    PutTradingDaysInFront(moodDayList.Get());
}

}  // namespace

SentimentPage::SentimentPage(QWidget* parent) : QWidget(parent), badges_(4) {
    setObjectName(QStringLiteral("SentimentPage"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    // Mode tabs, date range and legend on one row.
    auto* top = new QHBoxLayout;
    moodTabs_ = Named(new KitTabs(this), "选择夹EX1");
    moodTabs_->AddTab("连板梯队");
    moodTabs_->AddTab("涨停类型");
    moodTabs_->AddTab("日期");
    moodTabs_->setFixedHeight(moodTabs_->tabBar()->sizeHint().height() + 2);
    top->addWidget(moodTabs_);
    startDay_ = Named(new KitMultiButton(KitMultiButton::Style::Date, this), "多功能按钮_开始时间");
    endDay_ = Named(new KitMultiButton(KitMultiButton::Style::Date, this), "多功能按钮_结束时间");
    top->addWidget(startDay_);
    top->addWidget(new QLabel(QStringLiteral("—"), this));
    top->addWidget(endDay_);
    legendHolder_ = new QWidget(this);
    auto* legendLayout = new QHBoxLayout(legendHolder_);
    legendLayout->setContentsMargins(0, 0, 0, 0);
    legend_ = Named(new KitToolBar(legendHolder_), "工具条EX1");
    legend_->SetPressOnClick(false);
    legendLayout->addWidget(legend_);
    top->addWidget(legendHolder_, 1);
    root->addLayout(top);

    // Each chart's least height shows the five figures of its value axis whole; together they leave the
    // window's least height room for a frame on a 1280 x 720 screen with a task bar.
    constexpr int kLeastChartHeight = 128;
    moodChart_ = Named(new CurveChart(this), "曲线图Ex1");
    moodChart_->setMinimumHeight(kLeastChartHeight);
    moodChart_->SetLegendVisible(false);
    root->addWidget(moodChart_, 3);

    // The sentiment-index chart and the boxes of its four series.
    auto* sentimentBoxes = new QHBoxLayout;
    const char* const kBoxes[4][2] = {{"选择框_大肉情绪", "大肉情绪"},
                                      {"选择框_大面情绪", "大面情绪"},
                                      {"选择框_短线情绪", "短线情绪"},
                                      {"选择框_指数情绪", "指数情绪"}};
    for (int s = 0; s < 4; ++s) {
        auto* box = Named(new KitCheckBox(kBoxes[s][1], this), kBoxes[s][0]);
        SentimentHistoryTicks()[std::size_t(s)] = false;
        // The loads read the boxes from their workers through this mirror; a user's click also writes
        // the key and reloads.
        connect(box, &QCheckBox::toggled, this,
                [s](bool on) { SentimentHistoryTicks()[std::size_t(s)] = on; });
        connect(box, &QCheckBox::clicked, this, [s](bool on) { SaveSentimentSeriesOption(s, on); });
        sentimentBoxes->addWidget(box);
    }
    sentimentBoxes->addStretch(1);
    root->addLayout(sentimentBoxes);
    sentimentChart_ = Named(new CurveChart(this), "曲线图_短线情绪");
    sentimentChart_->setMinimumHeight(kLeastChartHeight);
    sentimentChart_->SetLegendVisible(false);
    connect(sentimentChart_, &CurveChart::PointHovered, this,
            [](int, int point, bool entered) { ShowSentimentChartTip(point, entered); });
    root->addWidget(sentimentChart_, 2);

    ladderTabs_ = Named(new KitTabs(this), "选择夹_连板标识");
    for (const std::string& title : LadderTabTitles(0)) ladderTabs_->AddTab(title);
    ladderTabs_->setFixedHeight(ladderTabs_->tabBar()->sizeHint().height() + 2);
    // The caption on the left, as wide as the widest caption of both chart modes ("换手板" is three
    // characters), and each tab's count badge in its right part.
    const QFontMetrics captionMetrics(ladderTabs_->tabBar()->font());
    int captionWidth = 0;
    for (int mode : {0, 1})
        for (const std::string& title : LadderTabTitles(mode))
            captionWidth = std::max(captionWidth, captionMetrics.horizontalAdvance(ToQ(title)));
    ladderTabs_->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { min-width: %1px; max-width: %1px; padding: 4px 24px 4px 4px; }")
            .arg(captionWidth + 2));
    PlaceBadges();
    root->addWidget(ladderTabs_);

    ladderArea_ = new QWidget(this);
    ladderArea_->setObjectName(QStringLiteral("SentimentLadderArea"));
    ladderLayout_ = new QVBoxLayout(ladderArea_);
    ladderLayout_->setContentsMargins(0, 0, 0, 0);
    root->addWidget(ladderArea_, 3);

    calendar_ = Named(new KitCalendar(this), "日历框EX1");
    calendar_->hide();

    connect(endDay_, &KitMultiButton::PartClicked, this, [this](int part) { StepMoodChartDay(part); });
    connect(moodTabs_, &KitTabs::TabChanged, this, [this](int tab) { SwitchMoodChartTab(tab); });

    ladderTabObject.Bind(ladderTabs_);
    CurrentPage() = this;
}

SentimentPage::~SentimentPage() = default;

void SentimentPage::PlaceBadges() {
    // Badge boxes are tab elements 0-3 and their numbers elements 4-7, at the top right of each tab.
    ladderTabs_->ensurePolished();
    ladderTabs_->tabBar()->ensurePolished();
    QFont badgeFont = font();
    badgeFont.setPointSize(8);
    for (int k = 0; k < 4; ++k) {
        const QRect tab = ladderTabs_->tabBar()->tabRect(k);
        const QRect box(tab.right() - 23, tab.top() + 2, 20, 13);
        ladderTabs_->DefineElement(k, KitTabs::ElementKind::ColorBlock, box);
        ladderTabs_->DefineElement(4 + k, KitTabs::ElementKind::Text, box, badgeFont);
        SetLadderBadge(k, badges_[static_cast<size_t>(k)]);
    }
}

void SentimentPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PlaceBadges();
}

SentimentPage* SentimentPage::Current() {
    return CurrentPage().data();
}

void SentimentPage::SetCalendar(KitCalendar* calendar) {
    if (calendar_ && calendar_->parent() == this && calendar_ != calendar) delete calendar_.data();
    calendar_ = calendar;
}

void SentimentPage::ClearLegendAndLabels() {
    ResetLegend();
    moodChart_->SetXLabels({});
}

void SentimentPage::ResetLegend() {
    // The toolbar is made anew: it has no way to drop its buttons.
    auto* fresh = Named(new KitToolBar(legendHolder_), "工具条EX1");
    fresh->SetPressOnClick(false);
    legendHolder_->layout()->replaceWidget(legend_, fresh);
    delete legend_;
    legend_ = fresh;
}

void SentimentPage::RebuildLegend(const std::vector<MoodSeries>& series, std::uint32_t buttonColor) {
    ResetLegend();
    for (const MoodSeries& s : series) {
        const int b = legend_->AddButton(s.name, 0, s.color);
        if (QToolButton* button = legend_->Button(b)) {
            const QColor c = ArgbColor(buttonColor);
            button->setStyleSheet(
                QStringLiteral("QToolButton { background-color: rgba(%1,%2,%3,%4); color: #202020; }")
                    .arg(c.red())
                    .arg(c.green())
                    .arg(c.blue())
                    .arg(c.alpha()));
        }
    }
}

std::vector<std::pair<std::string, std::uint32_t>> SentimentPage::LegendEntries() const {
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (int i = 0; i < legend_->ButtonCount(); ++i)
        entries.emplace_back(legend_->Caption(i), legend_->Swatch(i));
    return entries;
}

void SentimentPage::SetLadderBadge(int tab, const MoodBadge& badge) {
    if (tab < 0 || tab > 3) return;
    badges_[static_cast<size_t>(tab)] = badge;
    ladderTabs_->SetElementColor(tab, badge.boxColor);
    ladderTabs_->SetElementText(4 + tab, badge.text, badge.textColor);
}

MoodBadge SentimentPage::LadderBadge(int tab) const {
    if (tab < 0 || tab > 3) return {};
    return badges_[static_cast<size_t>(tab)];
}

void SentimentPage::ShowMoodChartFailed(const std::string& day) {
    // Lines, figures and counts of an earlier load would pass for this one: no line, no value range and
    // no badge stays.
    ClearLegendAndLabels();
    moodChart_->ClearSeries();
    seriesLabels_.clear();
    ShowValueFigures(*moodChart_, false);
    for (int k = 0; k < 4; ++k) SetLadderBadge(k, MoodBadge{});
    SetEmptyViewNote(moodChart_, FailedLoadNote(day));
}

void SentimentPage::ApplyMoodChart(const MoodChartModel& m, bool selectsNewestDay) {
    SetEmptyViewNote(moodChart_, m.days.empty() ? std::string(kNoDataNote) : std::string());
    if (!m.firstDay.empty()) startDay_->SetCaption(m.firstDay);
    if (!m.newestDay.empty()) {
        endDay_->SetCaption(m.newestDay);
        if (selectsNewestDay) SetStatusLabel(m.newestDay);
        if (calendar_) calendar_->SetDateBound(LastDayOfMonthText(m.newestDay));
        emit NewestDayShown(ToQ(m.newestDay));
    }
    if (m.drawsSeries) {
        moodChart_->ClearSeries();
        for (const MoodSeries& s : m.series) {
            const int index = moodChart_->AddSeries(s.name, s.color);
            std::vector<std::optional<double>> points;
            for (const MoodCount& v : s.values)
                points.push_back(v ? std::optional<double>(*v) : std::nullopt);
            moodChart_->SetSparsePoints(index, points);
        }
        seriesLabels_ = m.xLabels;
    } else if (m.xLabels != seriesLabels_) {
        // The other modes keep the lines drawn before, but only over the same days: a line of other days
        // would stand over these days' labels.
        moodChart_->ClearSeries();
        seriesLabels_.clear();
        ShowValueFigures(*moodChart_, false);
    }
    moodChart_->SetXLabelText(m.xLabels);
    if (m.drawsSeries) {
        moodChart_->SetYRange(0, m.axisMaximum);
        // A chart without a point (an answer without days) shows no value range beside its note.
        ShowValueFigures(*moodChart_, m.anyPoint);
    }
    if (m.setsBadges)
        for (int k = 0; k < 4; ++k) SetLadderBadge(k, m.badges[static_cast<size_t>(k)]);
    if (m.drawsSeries) RebuildLegend(m.series, m.legendButtonColor);
}

void SentimentPage::StepMoodChartDay(int part) {
    if (part == KitMultiButton::kCalendarPart) {
        emit EndDayCalendarRequested();
        return;
    }
    if (part != KitMultiButton::kPreviousPart && part != KitMultiButton::kNextPart) return;
    const std::string start = startDay_->Caption();
    const std::string end = endDay_->Caption();
    PutNewerChartDaysInFront();
    MoodDayStep step;
    if (part == KitMultiButton::kPreviousPart) {
        step = StepMoodDayBack(tradingDaysText.Get(), start, end);
    } else {
        // Forward goes as far as the latest trading date: the chart's load makes the end it draws the
        // trading date, also a day stepped back to, and a step back would otherwise never come forward.
        const std::string latest = LatestTradingDate();
        if (end == latest) return;
        step = StepMoodDayForward(tradingDaysText.Get(), start, end, latest);
        // In front under the days' guard: a day another load put there meanwhile stays.
        if (step.prependedTradingDate) PutTradingDayInFront(latest);
    }
    if (!step.go) return;
    endDay_->SetCaption(step.newDay);
    const int tab = moodTabs_->Current();
    // A later trigger while the chart was asked (another step, a mode switch, a day picked) has the ladder
    // and the label: this step leaves them.
    if (tab >= 0 && tab <= 2 &&
        !LoadMarketMoodChart(tab, CompactDay(step.newDay), std::to_string(step.dayCount)))
        return;
    emit LadderReloadRequested();
    SetStatusLabel(endDay_->Caption());
}

void SentimentPage::SwitchMoodChartTab(int tab) {
    const std::string today = FormatDateTime(Now(), 3, 1);
    const std::string days = MoodDayCountText();
    if (tab < 0 || tab > 2) return;
    if (tab != 2 && tab != ladderTabsMode_) {
        for (int k = 0; k < 4; ++k) SetLadderBadge(k, MoodBadge{});
        ladderTabsMode_ = tab;
    }
    // The captions go with the tab shown, the ladder with the newest trigger: a later one while the chart
    // was asked (another switch, a step, a day picked) has the ladder.
    const std::vector<std::string> titles = LadderTabTitles(tab);
    for (size_t k = 0; k < titles.size(); ++k) ladderTabs_->SetCaption(static_cast<int>(k), titles[k]);
    if (!LoadMarketMoodChart(tab, today, days)) return;
    if (tab == 0) emit LadderReloadRequested();
    if (tab == 1) emit LadderListClearRequested();
}

void CountMoodDayPick() {
    ++moodDayPicks;
}

bool LoadMarketMoodChart(int mode, const std::string& date, const std::string& dayCount) {
    const std::uint64_t generation = ++moodLoadGeneration;
    const std::uint64_t picks = moodDayPicks.load();
    const std::string answer = FetchMarketMoodFeed(date, dayCount);
    if (generation != moodLoadGeneration.load()) return false;  // a newer load has begun meanwhile
    moodFeedText.Set(answer);

    moodDayList.Set({});
    moodDayLeaderNames.Set({});

    std::optional<std::vector<MoodDay>> days;
    moodFeedReader.Update([&](JsonReader& reader) {
        if (reader.ParseJsonText(answer)) days = ReadMarketMoodAnswer(reader);
    });
    auto clearPage = [failed = !days, day = ReformatDateText(date, 1)] {
        SentimentPage* page = SentimentPage::Current();
        if (!page) return;
        if (failed)
            page->ShowMoodChartFailed(day);
        else
            page->ClearLegendAndLabels();
    };
    if (IsWindowThread())
        clearPage();
    else
        RunOnWindowThread(clearPage);
    // A day picked meanwhile stays selected, and the caller leaves the ladder to that pick.
    const bool picked = moodDayPicks.load() != picks;
    if (!days) return !picked;

    MoodChartModel model = BuildMoodChart(mode, *days);
    moodDayList.Set(model.days);
    moodDayLeaderNames.Set(model.heightTexts);
    if (!model.newestDay.empty()) {
        if (!picked) selectedMoodDay.Set(model.newestDay);
        currentTradingDate.Set(model.newestDay);
        // The chart's days after the newest trading day known are trading days learned: in front of
        // the trading days, for every stepper and reader of the latest trading date.
        PutTradingDaysInFront(model.days);
    }
    auto apply = [model = std::move(model), picked] {
        if (SentimentPage* page = SentimentPage::Current()) page->ApplyMoodChart(model, !picked);
    };
    if (IsWindowThread())
        apply();
    else
        RunOnWindowThread(std::move(apply));
    return !picked;
}
