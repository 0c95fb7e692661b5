#include "harvane/shell/settings_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/shell/main_window.h"
#include "harvane/shell/option_handlers.h"
#include "harvane/state/settings.h"
#include "support/harvane_test.h"

namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public HarvaneTest {
  protected:
    void TearDown() override {
        SetColorPickerHook({});
        HarvaneTest::TearDown();
    }
    bool SettingsFileExists() const { return fs::exists(fs::u8path(MainSettingsFile())); }
};

class SettingsWindowTest : public SettingsFileTest {
  protected:
    SettingsWindow& Open() {
        window_ = std::make_unique<SettingsWindow>();
        InitSettingsWindow(*window_);
        return *window_;
    }
    KitCheckBox* Box(const char* name) const { return window_->Control<KitCheckBox>(name); }
    KitMultiButton* Multi(const char* name) const { return window_->Control<KitMultiButton>(name); }

    std::unique_ptr<SettingsWindow> window_;
};

// The nine boxes of the window and the flag each shows and writes.
struct BoxKey {
    const char* box;
    SettingKey key;
};
const BoxKey kBoxKeys[] = {
    {"选择框_通达信", settings::kLinkTongDaXin},         {"选择框_同花顺", settings::kLinkTongHuaShun},
    {"选择框_股票行业", settings::kSectorIndustry},      {"选择框_涨停数量", settings::kSectorLimitUpCount},
    {"选择框_屏蔽ST股票", settings::kSectorHideSt},      {"选择框_显示日线", settings::kSectorShowKLine},
    {"选择框_公司资料", settings::kSectorShowProfile},   {"选择框_位置", settings::kSectorRememberPlace},
    {"选择框_标注颜色", settings::kReviewKeepMarkColor},
};

TEST_F(SettingsWindowTest, FreshInstallationShowsTheDefaultsAndWritesNothing) {
    SettingsWindow& w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("软件设置"));
    EXPECT_EQ(w.objectName(), QStringLiteral("窗口EX2"));
    EXPECT_EQ(w.size(), QSize(807, 479));
    EXPECT_EQ(w.parent(), nullptr);
    EXPECT_EQ(w.Control<KitLabel>("标签EX1")->Text(), "基础设置");
    EXPECT_EQ(w.Control<KitLabel>("标签EX8")->Text(), "参数设置完毕需要重启软件生效");
    EXPECT_EQ(w.Pages()->count(), kSettingsPageCount);
    EXPECT_EQ(w.Pages()->Current(), 0);
    EXPECT_EQ(w.Control<KitComboBox>("组合框_数据源")->CurrentText(), "开盘啦");
    EXPECT_EQ(Multi("多功能按钮_数量")->Caption(), "22");
    EXPECT_EQ(Multi("多功能按钮_股票数量")->Caption(), "50");
    EXPECT_EQ(Multi("多功能按钮_行业颜色")->Color(), 0xFF00FF00u);
    EXPECT_EQ(Multi("多功能按钮_创业板")->Color(), 0u);
    EXPECT_EQ(Multi("多功能按钮_科创板")->Color(), 0u);
    for (const BoxKey& b : kBoxKeys) {
        ASSERT_NE(Box(b.box), nullptr) << b.box;
        EXPECT_FALSE(Box(b.box)->Checked()) << b.box;
    }
    w.show();
    w.close();
    window_.reset();
    EXPECT_FALSE(SettingsFileExists());
}

TEST_F(SettingsWindowTest, PageButtonsShowTheirPageAndTitle) {
    const struct {
        const char* button;
        int page;
        const char* title;
    } cases[] = {
        {"按钮_板块梳理", 4, "板块强度"}, {"按钮_市场情绪", 1, "市场情绪"}, {"按钮_Harvane", 2, "Harvane"},
        {"按钮_每日复盘", 3, "每日复盘"}, {"按钮_板块异动", 5, "板块异动"}, {"按钮_基础设置", 0, "基础设置"},
    };
    SettingsWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        w.Control<QPushButton>(c.button)->click();
        EXPECT_EQ(w.Pages()->Current(), c.page);
        EXPECT_EQ(w.Control<KitLabel>("标签EX1")->Text(), c.title);
    }
    EXPECT_FALSE(SettingsFileExists());
}

TEST_F(SettingsWindowTest, StoredValuesShow) {
    WriteSetting(settings::kSectorIndustryColor, "-65536");
    WriteSetting(settings::kChiNextColor, "绿色");
    WriteSetting(settings::kStarMarketColor, "-16776961");
    WriteSetting(settings::kReviewDataSource, "选股宝");
    WriteSetting(settings::kMoodDayCount, "60");
    WriteSetting(settings::kSectorStockCount, "abc");
    SettingsWindow& w = Open();
    EXPECT_EQ(Multi("多功能按钮_行业颜色")->Color(), 0xFFFF0000u);
    EXPECT_EQ(Multi("多功能按钮_创业板")->Color(), 0u);  // not a number
    EXPECT_EQ(Multi("多功能按钮_科创板")->Color(), 0xFF0000FFu);
    EXPECT_EQ(w.Control<KitComboBox>("组合框_数据源")->CurrentText(), "选股宝");
    EXPECT_EQ(Multi("多功能按钮_数量")->Caption(), "60");
    EXPECT_EQ(Multi("多功能按钮_股票数量")->Caption(), "abc");
}

TEST_F(SettingsWindowTest, AStoredSourceThatIsNoItemIsShownButNotChoosable) {
    WriteSetting(settings::kReviewDataSource, "东方财富");
    SettingsWindow& w = Open();
    auto* sources = w.Control<KitComboBox>("组合框_数据源");
    EXPECT_EQ(sources->CurrentIndex(), -1);
    EXPECT_EQ(sources->placeholderText(), QStringLiteral("东方财富"));
    EXPECT_EQ(sources->Count(), 3);
}

TEST_F(SettingsWindowTest, EachBoxIsTickedByTrueOnly) {
    for (const char* stored : {"真", "假", "1", "true", "真真"}) {
        for (const BoxKey& b : kBoxKeys) WriteSetting(b.key, stored);
        Open();
        for (const BoxKey& b : kBoxKeys)
            EXPECT_EQ(Box(b.box)->Checked(), std::string(stored) == "真") << b.box << " " << stored;
    }
}

TEST_F(SettingsWindowTest, BoxClicksWriteTheirFlagAtOnce) {
    Open();
    for (const BoxKey& b : kBoxKeys) {
        SCOPED_TRACE(b.box);
        Box(b.box)->click();
        EXPECT_EQ(ReadSetting(b.key), "真");
        Box(b.box)->click();
        EXPECT_EQ(ReadSetting(b.key), "假");
    }
    // A tick the program sets is not the user's: nothing is written.
    WriteSetting(settings::kLinkTongDaXin, "假");
    Box("选择框_通达信")->SetChecked(true);
    EXPECT_EQ(ReadSetting(settings::kLinkTongDaXin), "假");
}

TEST_F(SettingsWindowTest, ChoosingASourceWritesIt) {
    SettingsWindow& w = Open();
    auto* sources = w.Control<KitComboBox>("组合框_数据源");
    const int xuanGuBao = sources->Find("选股宝");
    ASSERT_GE(xuanGuBao, 0);
    sources->SetCurrentIndex(xuanGuBao);  // the program's choice writes nothing
    EXPECT_FALSE(SettingsFileExists());
    emit sources->activated(xuanGuBao);  // the user's
    EXPECT_EQ(ReadSetting(settings::kReviewDataSource), "选股宝");
}

TEST_F(SettingsWindowTest, ColourPickerResultIsShownAndWritten) {
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> asked;
    std::optional<std::uint32_t> answer;
    SetColorPickerHook([&](std::uint32_t current, const std::vector<std::uint32_t>& presets) {
        asked.emplace_back(current, presets);
        return answer;
    });
    Open();
    const struct {
        const char* button;
        SettingKey key;
    } buttons[] = {{"多功能按钮_科创板", settings::kStarMarketColor},
                   {"多功能按钮_创业板", settings::kChiNextColor},
                   {"多功能按钮_行业颜色", settings::kSectorIndustryColor}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        KitMultiButton* button = Multi(b.button);
        const std::uint32_t before = button->Color();

        // Closed: nothing changes.
        answer = std::nullopt;
        asked.clear();
        emit button->PartClicked(KitMultiButton::kBody);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].first, before);
        EXPECT_EQ(asked[0].second, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF00FFFFu, 0xFF00FF00u}));
        EXPECT_EQ(button->Color(), before);
        EXPECT_EQ(ReadSetting(b.key), "");

        // A colour: shown and written as a signed decimal.
        answer = 0xFF00FFFFu;
        emit button->PartClicked(KitMultiButton::kBody);
        EXPECT_EQ(button->Color(), 0xFF00FFFFu);
        EXPECT_EQ(ReadSetting(b.key), "-16711681");

        // Cleared: colour 0, stored as "0"; the next pick starts from it.
        answer = 0u;
        emit button->PartClicked(KitMultiButton::kBody);
        EXPECT_EQ(button->Color(), 0u);
        EXPECT_EQ(ReadSetting(b.key), "0");
        emit button->PartClicked(KitMultiButton::kBody);
        EXPECT_EQ(asked.back().first, 0u);
    }
}

TEST(StepNumberCaption, UpAndDownWithTheirLimits) {
    const int up = KitMultiButton::kUpPart, down = KitMultiButton::kDownPart, body = KitMultiButton::kBody;
    const struct {
        const char* caption;
        int part, step, limit;
        const char* shown;
    } cases[] = {
        // 股票数量: step 5, at most 100.
        {"100", up, 5, 100, "100"},
        {"98", up, 5, 100, "100"},
        {"50", down, 5, 100, "45"},
        {"5", down, 5, 100, "1"},
        {"1", up, 5, 100, "6"},
        {"abc", up, 5, 100, "5"},
        {"abc", down, 5, 100, "1"},
        // 默认天数: step 1, no upper limit.
        {"1", down, 1, 0, "1"},
        {"22", up, 1, 0, "23"},
        {"999", up, 1, 0, "1000"},
        {"abc", up, 1, 0, "1"},
        {"2147483647", up, 1, 0, "2147483648"},
        // The body keeps the caption as it is.
        {"22", body, 1, 0, "22"},
        {"abc", body, 5, 100, "abc"},
        {"", body, 5, 100, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepNumberCaption(c.caption, c.part, c.step, c.limit), c.shown)
            << c.caption << " part " << c.part << " step " << c.step;
}

TEST_F(SettingsWindowTest, NumberStepsAreShownThenWritten) {
    Open();
    KitMultiButton* days = Multi("多功能按钮_数量");
    emit days->PartClicked(KitMultiButton::kUpPart);
    EXPECT_EQ(days->Caption(), "23");
    EXPECT_EQ(ReadSetting(settings::kMoodDayCount), "23");

    KitMultiButton* stocks = Multi("多功能按钮_股票数量");
    emit stocks->PartClicked(KitMultiButton::kDownPart);
    EXPECT_EQ(stocks->Caption(), "45");
    EXPECT_EQ(ReadSetting(settings::kSectorStockCount), "45");
    // The body writes the caption unchanged (here the default that was never stored).
    WriteSetting(settings::kMoodDayCount, "");
    days->SetCaption("22");
    emit days->PartClicked(KitMultiButton::kBody);
    EXPECT_EQ(ReadSetting(settings::kMoodDayCount), "22");
}

// The real dialog, opened the way 按钮EX1 opens it: modal, a new window each time.
TEST_F(SettingsWindowTest, ShowSettingsWindowIsModalAndNewEachTime) {
    WriteSetting(settings::kMoodDayCount, "30");
    std::vector<std::pair<QWidget*, std::string>> seen;
    QWidget owner;
    for (QWidget* o : {static_cast<QWidget*>(nullptr), &owner}) {
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isModal());
            seen.emplace_back(w->parentWidget(), w->Control<KitMultiButton>("多功能按钮_数量")->Caption());
            WriteSetting(settings::kMoodDayCount, "31");
            w->close();
        });
        ShowSettingsWindow(o);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(static_cast<QWidget*>(nullptr), std::string("30")));
    EXPECT_EQ(seen[1], std::make_pair(&owner, std::string("31")));  // filled anew from the file
}

// ---- the main window's option boxes -----------------------------------------------------------------

class OptionHandlersTest : public SettingsFileTest {
  protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        window_ = std::make_unique<MainWindow>();
    }
    void TearDown() override {
        window_.reset();
        SettingsFileTest::TearDown();
    }
    template <class T>
    T* Get(const char* name) const {
        return window_->Control<T>(name);
    }
    std::unique_ptr<MainWindow> window_;
};

TEST_F(OptionHandlersTest, TopmostBoxKeepsTheWindowOnTopAndWritesTheFlag) {
    window_->show();
    auto* box = Get<KitCheckBox>("选择框_置顶");
    box->click();
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(ReadSetting(settings::kWindowTopmost), "真");
    box->click();
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(ReadSetting(settings::kWindowTopmost), "假");
}

TEST_F(OptionHandlersTest, LeaderBoxesWriteTheSectionOfTheSourceTab) {
    const struct {
        const char* box;
        std::string_view name;
    } boxes[] = {{"选择框_Harvane_炸扳数量", settings::kBrokenCountName},
                 {"选择框_Harvane_涨停高度", settings::kLadderHeightName}};
    auto* tabs = Get<KitTabs>("选择夹_题材切换");
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        const SettingKey kaiPanLa = settings::MiningOption(settings::kKaiPanLaSection, b.name);
        const SettingKey xuanGuBao = settings::MiningOption(settings::kXuanGuBaoSection, b.name);
        auto* box = Get<KitCheckBox>(b.box);
        tabs->SetCurrent(1);
        box->click();
        EXPECT_EQ(ReadSetting(kaiPanLa), "真");
        EXPECT_EQ(ReadSetting(xuanGuBao), "");
        tabs->SetCurrent(0);  // the boxes take the [选股宝] ticks: none
        EXPECT_FALSE(box->Checked());
        box->click();
        EXPECT_EQ(ReadSetting(xuanGuBao), "真");
        EXPECT_EQ(ReadSetting(kaiPanLa), "真");
        box->click();
        EXPECT_EQ(ReadSetting(xuanGuBao), "假");
        tabs->SetCurrent(2);
        box->click();
        EXPECT_EQ(ReadSetting(xuanGuBao), "假");
        EXPECT_EQ(ReadSetting(kaiPanLa), "真");
        tabs->SetCurrent(0);
    }
}

TEST_F(OptionHandlersTest, MarkModeRadiosWriteTheOverwriteFlag) {
    Get<KitRadio>("单选框_叠加标记")->click();
    EXPECT_EQ(ReadSetting(settings::kTdxOverwriteMarks), "假");
    Get<KitRadio>("单选框_覆盖标记")->click();
    EXPECT_EQ(ReadSetting(settings::kTdxOverwriteMarks), "真");
    EXPECT_FALSE(Get<KitRadio>("单选框_叠加标记")->Checked());
    Get<KitRadio>("单选框_叠加标记")->click();
    EXPECT_EQ(ReadSetting(settings::kTdxOverwriteMarks), "假");
}

TEST_F(OptionHandlersTest, FlagBoxesWriteTheirKeys) {
    // Boxes that no page holds yet are stand-ins, wired by connecting again.
    QWidget* page = window_->Page(kSentimentPage);
    const struct {
        const char* box;
        SettingKey key;
    } boxes[] = {
        {"选择框_过滤ST", settings::kTdxFilterSt},
        {"选择框_连板高度", settings::kTdxLadderHeight},
        {"选择框_炸板率_竞争", settings::kCompetitionBrokenRate},
        {"选择框_指数情绪_竞争", settings::kCompetitionIndex},
        {"选择框_短线情绪_竞争", settings::kCompetitionShortTerm},
        {"选择框_大面情绪", settings::kMoodBigLoss},
        {"选择框_大肉情绪", settings::kMoodBigGain},
        {"选择框_指数情绪", settings::kMoodIndex},
    };
    for (const auto& b : boxes)
        if (!Get<KitCheckBox>(b.box)) Named(new KitCheckBox(b.box, page), b.box);
    ConnectOptionHandlers(*window_);
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        Get<KitCheckBox>(b.box)->click();
        EXPECT_EQ(ReadSetting(b.key), "真");
        Get<KitCheckBox>(b.box)->click();
        EXPECT_EQ(ReadSetting(b.key), "假");
    }
    // Connecting twice does not write twice: the topmost flag still toggles once per click.
    window_->show();
    Get<KitCheckBox>("选择框_置顶")->click();
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(OptionHandlersTest, TicksSetByTheProgramWriteNothing) {
    for (const char* box : {"选择框_置顶", "选择框_过滤ST", "选择框_连板高度", "选择框_Harvane_炸扳数量",
                            "选择框_Harvane_涨停高度", "选择框_炸板率_竞争"})
        Get<KitCheckBox>(box)->SetChecked(true);
    Get<KitRadio>("单选框_覆盖标记")->SetChecked(true);
    EXPECT_FALSE(SettingsFileExists());
}

TEST_F(OptionHandlersTest, SettingsButtonOpensTheWindowWithoutOwner) {
    struct Opened {
        QString title;
        QWidget* owner;
    };
    std::vector<Opened> opened;
    const auto closeWhenOpen = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened.push_back({w->windowTitle(), w->parentWidget()});
                w->close();
            }
        });
    };
    closeWhenOpen();
    Get<QPushButton>("按钮EX1")->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, QStringLiteral("软件设置"));
    EXPECT_EQ(opened[0].owner, nullptr);
    // Its controls are not the main window's.
    EXPECT_EQ(Get<QWidget>("多功能按钮_数量"), nullptr);

    // The sector window opens it owned by itself.
    SectorWindow sector;
    closeWhenOpen();
    sector.Control<QPushButton>("按钮EX3")->click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].owner, &sector);
}

}  // namespace
