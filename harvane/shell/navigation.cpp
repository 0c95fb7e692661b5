#include "harvane/shell/navigation.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QSignalBlocker>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/clock.h"
#include "common/datetime.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "common/threads.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/mining/leader_loads.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/page_actions.h"
#include "harvane/pools/stock_pool_page.h"
#include "harvane/pools/watch_page.h"
#include "harvane/sectors/hot_rank_window.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sentiment/ladder_view.h"
#include "harvane/sentiment/sentiment_index.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/shell/main_window.h"
#include "harvane/shell/page_handlers.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "harvane/themes/themes_page.h"

namespace {

constexpr const char* kQuellineRelative = "/小工具/Quelline/Quelline";
constexpr const char* kPennockRelative = "/小工具/Pennock/Pennock";

void SetBox(MainWindow& window, const char* name, bool ticked) {
    if (auto* box = window.Control<KitCheckBox>(name)) box->SetChecked(ticked);
}
void SetRadio(MainWindow& window, const char* name, bool ticked) {
    if (auto* radio = window.Control<KitRadio>(name)) radio->SetChecked(ticked);
}
void EmptyList(MainWindow& window, const char* name) {
    if (auto* list = window.Control<SuperList>(name)) list->DeleteAllRows();
}
void ShowPage(MainWindow& window, int page) {
    window.Container()->SetCurrent(page);
}

// The about window: the program's name and a picture, nothing to click.
class AboutWindow : public QDialog {
  public:
    explicit AboutWindow(QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("AboutWindow"));
        setWindowTitle(QStringLiteral("关于"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* column = new QVBoxLayout(this);
        QPixmap picture(96, 96);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0xD0, 0x30, 0x30));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(4, 4, 88, 88), 18, 18);
            p.setPen(Qt::white);
            QFont f = font();
            f.setPixelSize(44);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(4, 4, 88, 88), Qt::AlignCenter, QStringLiteral("复"));
        }
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("图片框_关于"));
        image->setPixmap(picture);
        image->setAlignment(Qt::AlignCenter);
        column->addWidget(image);
        auto* label = new KitLabel("Harvane 复盘助手\n涨停复盘、连板梯队、市场情绪与题材梳理", this);
        label->setObjectName(QStringLiteral("标签_关于"));
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        SizeWindowInScreen(*this, QSize(360, 220));
    }
};

void ShowAboutWindow(MainWindow& window) {
    static QPointer<AboutWindow> open;
    if (!open) open = new AboutWindow(&window);
    open->show();
    open->raise();
}

// Button 0: the market-mood page.
void ShowSentimentPage(MainWindow& window) {
    const std::string today = FormatDateTime(Now(), 3, 1);
    std::string dayCount = ReadSetting(settings::kMoodDayCount);
    if (auto* moodTabs = window.Control<KitTabs>("选择夹EX1")) {
        // Selecting the tab here is not a user's switch: the chart is drawn once, below, and the ladder
        // tabs take the ladder mode's captions.
        const QSignalBlocker quiet(moodTabs);
        moodTabs->SetCurrent(0);
        if (auto* ladderTabs = window.Control<KitTabs>("选择夹_连板标识")) {
            const std::vector<std::string> titles = LadderTabTitles(0);
            for (int i = 0; i < int(titles.size()) && i < ladderTabs->count(); ++i)
                ladderTabs->SetCaption(i, titles[i]);
        }
    }
    if (dayCount.empty()) dayCount = std::string(settings::kDefaultMoodDayCount);
    StartThread(LoadSentimentHistoryThread, MoodDayCount());
    // A later trigger while the chart was asked (a step, a mode switch, a day picked) has the ladder.
    if (LoadMarketMoodChart(0, today, dayCount)) {
        EmptyList(window, "超级列表框_连板");
        EmptyList(window, "超级列表框_失败");
        LeaveLadderAuction();
        StartThread(LoadLimitUpLadderThread, 0);
    }
    // The window keeps working while the chart's request waits: a page the user has gone on to
    // meanwhile stays shown.
    if (navPageIndex.load() == kSentimentPage) ShowPage(window, kSentimentPage);
}

// Button 1: the leader-mining page.
void ShowMiningPage(MainWindow& window) {
    ShowPage(window, kMiningPage);
    if (auto* sourceTabs = window.Control<KitTabs>("选择夹_题材切换")) {
        // Coming from another source, nothing of its theme stays beside the KaiPanLa grid (as on a
        // change of the tab by hand).
        if (sourceTabs->Current() != kKaiPanLaSource) {
            ClearLeaderPage();
            if (auto* themeName = window.Control<KitLabel>("标签_题材名")) themeName->SetText({});
        }
        // The program's switch: the tab's handler (a second load of the page) does not run.
        const QSignalBlocker quiet(sourceTabs);
        sourceTabs->SetCurrent(1);
        sourceTabs->setEnabled(false);
    }
    ShowMiningSourceControls(window, 1);
    if (auto* grid = window.Control<KitTable>("高级表格EX1")) {
        grid->DeleteAllRows();
        grid->DeleteAllColumns();
    }
    RestoreMiningBoxes(window, settings::kKaiPanLaSection);
    // The KaiPanLa grid, on this thread; it enables the source tabs again at its end.
    LoadMiningKaiPanLa(FormatDateTime(Now(), 1, 0));
    // Also when a newer load overtook this one (the tabs must never stay disabled).
    if (auto* sourceTabs = window.Control<KitTabs>("选择夹_题材切换")) sourceTabs->setEnabled(true);
}

// Button 2: the daily-review page.
void ShowDailyReviewPage(MainWindow& window) {
    if (auto* dayButton = window.Control<KitMultiButton>("多功能按钮_涨停时间"))
        dayButton->SetCaption(currentTradingDate.Get());
    SetBox(window, "选择框_过滤ST", IsIniTrue(ReadSetting(settings::kTdxFilterSt)));
    SetBox(window, "选择框_连板高度", IsIniTrue(ReadSetting(settings::kTdxLadderHeight)));
    const bool overwrite = IsIniTrue(ReadSetting(settings::kTdxOverwriteMarks));
    SetRadio(window, "单选框_覆盖标记", overwrite);
    SetRadio(window, "单选框_叠加标记", !overwrite);
    ShowPage(window, kDailyReviewPage);

    if (ReadSetting(settings::kReviewKeepMarkColor) == "真") {
        // A colour value that is empty or no number reads as 0, as every colour of the settings file.
        const std::uint32_t color = ReadSettingColor(settings::kReviewMarkColor);
        if (auto* multi = window.Control<KitMultiButton>("多功能按钮_颜色"))
            multi->SetColor(color);
        else if (auto* button = window.Control<KitButton>("多功能按钮_颜色"))
            button->SetColors(0, color);
    }

    const std::string source = ReadSetting(settings::kReviewDataSource);
    int chosen = 0;
    if (source.empty() || source == "开盘啦")
        chosen = 2;
    else if (source == "选股宝")
        chosen = 1;
    else if (source == "同花顺")
        chosen = 3;
    if (chosen != 0) {
        limitUpSource.store(chosen);
        SetRadio(window, "单选框_选股宝", chosen == 1);
        SetRadio(window, "单选框_开盘啦", chosen == 2);
        SetRadio(window, "单选框_同花顺", chosen == 3);
    }
    if (auto* page = qobject_cast<DailyReviewPage*>(window.Page(kDailyReviewPage)))
        page->LoadLimitUpListThread({});
}

// Button 3: the themes page.
void ShowThemesPage(MainWindow& window) {
    if (auto* groupLabel = window.Control<QWidget>("标签_群号")) groupLabel->hide();
    themeDayList.Set({});
    ShowPage(window, kThemesPage);
    LayoutThemeTable();
    LimitUpPageThread(FormatDateTime(Now(), 1, 0));

    auto* grid = window.Control<KitTable>("高级表格_题材列表");
    auto* list = window.Control<SuperList>("超级列表框_涨停列表");
    if (!grid || !list) return;
    const int gridWidth = grid->width();
    LayoutDayGrid(grid, 1);
    const int containerHeight = window.Container()->currentWidget()->height();
    int listHeight = containerHeight - list->y();
    auto* ladderBar = window.Control<KitToolBar>("工具条_梯队切换");
    if (extraFeaturesFlag.load() == 1 && ladderBar && ladderBar->Selected(2)) listHeight /= 2;
    list->resize(gridWidth, std::max(0, listHeight));
    if (auto* chart = window.Control<CurveChart>("曲线图_短线情绪_竞争"))
        chart->resize(gridWidth, chart->height());
}

// Button 4: the stock pools.
void ShowStockPoolPage(MainWindow& window) {
    ShowPage(window, kStockPoolPage);
    auto* page = qobject_cast<StockPoolPage*>(window.Page(kStockPoolPage));
    if (!page) return;
    page->SelectModeQuietly(kPoolFirstToSecondTab);
    page->ClearPoolList();
    tradeHintLabelObject.Bind(window.Control<QWidget>("标签_交易提示"));
    FirstToSecondPoolThread(*page);
    page->ClearHistoryList();
    LoadHistoryPoolFirstToSecond(*page);
}

// Button 5: the watch page.
void ShowWatchPage(MainWindow& window) {
    if (auto* page = qobject_cast<WatchPage*>(window.Page(kWatchPage))) {
        page->ClearLists();
        LoadYiDongWatchThread(*page);
        LoadDeviationWatchThread(*page);
    }
    ShowPage(window, kWatchPage);
}

}  // namespace

void OnNavToolbar(MainWindow& window, int button) {
    if (button >= 0 && button <= 5) {
        window.NavBar()->SetPressed(button);
        navPageIndex.store(button);
    }
    switch (button) {
        case kSentimentPage:
            ShowSentimentPage(window);
            break;
        case kMiningPage:
            ShowMiningPage(window);
            break;
        case kDailyReviewPage:
            ShowDailyReviewPage(window);
            break;
        case kThemesPage:
            ShowThemesPage(window);
            break;
        case kStockPoolPage:
            ShowStockPoolPage(window);
            break;
        case kWatchPage:
            ShowWatchPage(window);
            break;
        case kNavHotRank:
            ShowHotRankWindow();
            break;
        case kNavSector:
            sectorWindowOpenMode.store(2);
            OpenSectorWindow();
            break;
        case kNavQuelline:
            StartSmallProgram(QuellinePath());
            break;
        case kNavAbout:
            ShowAboutWindow(window);
            break;
        case kNavPennock:
            StartSmallProgram(PennockPath());
            break;
        default:
            break;
    }
}

bool IsIniTrue(std::optional<std::string_view> text, std::optional<int> flag, int form) {
    if (form != 2) return text.has_value() && *text == "真";
    return flag.has_value() && *flag != 0;
}

std::string QuellinePath() {
    return ProgramFolder() + kQuellineRelative + kExecutableSuffix;
}

std::string PennockPath() {
    return ProgramFolder() + kPennockRelative + kExecutableSuffix;
}

bool StartSmallProgram(const std::string& path) {
    const QString program = QString::fromUtf8(path.data(), qsizetype(path.size()));
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(program, QStringList(), info.absolutePath());
}

std::optional<unsigned> ColorFromSettingText(std::string_view text) {
    const std::string s(text);
    const char* begin = s.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (!*begin) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    if (whole < -2147483648.0 || whole > 4294967295.0) return std::nullopt;
    return unsigned(static_cast<long long>(whole) & 0xFFFFFFFFLL);
}
