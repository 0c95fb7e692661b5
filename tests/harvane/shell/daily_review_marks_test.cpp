// The marks panel of the daily-review page, wired by the shell to the TongDaXin mark commands.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "common/clock.h"
#include "common/gbk.h"
#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/limit_up_rows.h"
#include "harvane/exports/toast.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/shell/page_handlers.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"
#include "support/fixtures.h"
#include "support/harvane_test.h"
#include "support/mood_feed_answer.h"
#include "support/temp_folder.h"

namespace {

class DailyReviewMarksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        InitMainWindowGlobals();
        currentTradingDate.Set("2024-03-15");
        std::filesystem::create_directories(root_.File("数据"));
        SetProgramFolder(root_.Path());
        SetMessageBoxHook([this](const std::string&, const std::string& text, const std::string&) {
            boxes_.push_back(text);
        });
        SetToastTimings({10, 50, 10});
        page_ = std::make_unique<DailyReviewPage>();
        ConnectTdxCommands(*page_);
        page_->resize(1400, 800);
        page_->show();
    }
    void TearDown() override {
        page_.reset();
        SetMessageBoxHook(nullptr);
        SetFileDialogHook(nullptr);
        SetToastTimings({});
        SetProgramFolder("");
    }
    template <class T>
    T* Find(const char* name) {
        T* w = page_->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }

    TempFolder root_;
    std::unique_ptr<DailyReviewPage> page_;
    std::vector<std::string> boxes_;
};

}  // namespace

TEST_F(DailyReviewMarksTest, ButtonsRunTheMarkCommands) {
    Click("按钮_开始标记");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "请先设置通达信mark文件路径");

    root_.Write("mark.dat", "");
    SetFileDialogHook([&](const FileDialogRequest&) { return root_.File("mark.dat"); });
    Click("按钮_通达信路径");
    EXPECT_EQ(ReadSetting(settings::kTdxMarkFilePath), root_.File("mark.dat"));

    std::vector<std::string> row(15);
    row[1] = "600519", row[5] = "2连板", row[6] = "白酒+消费", row[8] = "09:30:00";
    Find<SuperList>("超级列表框_涨停")->AddRow(row);
    Click("按钮_开始标记");
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(IniRead(root_.File("mark.dat"), "TIPWORD", "01600519"), "白酒消费");
    EXPECT_EQ(IniRead(root_.File("mark.dat"), "TIPCOLOR", "01600519"), "255");  // the panel's red
    EXPECT_EQ(IniRead(root_.File("mark.dat"), "TIME", "01600519"), "20240315");
    auto notes = page_->findChildren<QWidget*>(QStringLiteral("弹出提示"));
    ASSERT_EQ(notes.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(page_->findChildren<QWidget*>(QStringLiteral("弹出提示")).size(), 0, 2000);

    // 今天 is the clearing choice the page starts with.
    Click("按钮_清除标记");
    EXPECT_EQ(IniRead(root_.File("mark.dat"), "TIME", "01600519"), "");
    EXPECT_EQ(boxes_.size(), 1u);
}

namespace {

// The sentiment page's end day stepped back from 2026-12-11 to 2026-12-10 (the trading date follows it),
// then the daily-review page's KaiPanLa list: live, of the latest trading date 2026-12-11.
class DailyReviewMarksAfterAStepBackTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        InitMainWindowGlobals();
        // The afternoon of the newest trading day: no newer day can have begun.
        SetTestClock(MakeDateTime(2026, 12, 11, 16, 0, 0));
        SetToastTimings({1, 1, 1});
        statusLabelObjects[0].Bind(&label_);
        tradingDaysText.Set("2026-12-11\r\n2026-12-10\r\n2026-12-09");
        const char* mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
        server_.Answer("GET", mood, "date=20261211",
                       OkAnswer(MoodFeedAnswer({"2026-12-11", "2026-12-10", "2026-12-09"})));
        server_.Answer("GET", mood, "date=20261210", OkAnswer(MoodFeedAnswer({"2026-12-10", "2026-12-09"})));
        server_.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), "a=GetPlateInfo",
                       OkAnswer(ReadFixture("boards/daily_review/kaipanla_limit_up.json")));
        server_.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), "Type=25",
                       OkAnswer(ReadFixture("boards/daily_review/kaipanla_one_word.json")));
        sentiment_ = std::make_unique<SentimentPage>();
        LoadMarketMoodChart(0, "20261211", "3");
        emit sentiment_->EndDayButton()->PartClicked(KitMultiButton::kPreviousPart);
        ASSERT_EQ(currentTradingDate.Get(), "2026-12-10");

        review_ = std::make_unique<DailyReviewPage>();
        ConnectTdxCommands(*review_);
        review_->resize(1400, 800);
        review_->show();
        Find<KitRadio>("单选框_开盘啦")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return review_->PendingLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
        ASSERT_EQ(Find<KitMultiButton>("多功能按钮_涨停时间")->Caption(), "2026-12-11");
        ASSERT_GT(Find<SuperList>("超级列表框_涨停")->RowCount(), 1);
        ASSERT_EQ(Find<SuperList>("超级列表框_涨停")->Text(0, 1), "603666");
        ASSERT_EQ(Find<SuperList>("超级列表框_涨停")->Text(1, 1), "002527");
        WriteSetting(settings::kTdxMarkFilePath, folder_.File("mark.dat"));
    }
    void TearDown() override {
        review_.reset();
        sentiment_.reset();
        SetToastTimings({});
        HarvaneTest::TearDown();
        ClearTestClock();
    }
    template <class T>
    T* Find(const char* name) {
        T* w = review_->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::string Mark(const char* section, const char* name) const {
        return IniRead(folder_.File("mark.dat"), section, name);
    }

    QLabel label_;
    std::unique_ptr<SentimentPage> sentiment_;
    std::unique_ptr<DailyReviewPage> review_;
};

}  // namespace

// The marks are dated the day of the rows they mark, and 清除标记 counts ages from the latest trading date:
// neither takes the day the mood chart's end was stepped back to.
TEST_F(DailyReviewMarksAfterAStepBackTest, MarksAreOfTheDayOfTheListsRows) {
    const std::string ownEntry = "[开盘啦] 2026-12-11 09:25:03 首板 人形机器人";
    const struct {
        const char* what;
        const char* radio;                                                     // mark mode or age
        const char* button;                                                    // the command pressed
        std::string before;                                                    // the mark file
        std::vector<std::tuple<const char*, const char*, std::string>> after;  // section, name, value
        std::string tipStart;  // TIP of 00002527 begins so ("" for none)
    } cases[] = {
        {"覆盖标记",
         "单选框_覆盖标记",
         "按钮_开始标记",
         "",
         {{"TIME", "01603666", "20261211"}, {"TIME", "00002527", "20261211"}},
         "[开盘啦] 2026-12-11 "},
        {"叠加标记 beside an entry of the rows' day",
         "单选框_叠加标记",
         "按钮_开始标记",
         "[TIP]\r\n01603666=" + ownEntry + "\r\n",
         {{"TIME", "01603666", "20261211"}, {"TIP", "01603666", ownEntry}},
         "#$[开盘啦] 2026-12-11 "},
        {"清除标记 今天",
         "单选框_今天",
         "按钮_清除标记",
         "[TIME]\r\n01603666=20261211\r\n00002527=20261210\r\n[MARK]\r\n01603666=7\r\n00002527=7\r\n",
         {{"TIME", "01603666", ""}, {"MARK", "01603666", ""}, {"TIME", "00002527", "20261210"}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder_.Write("mark.dat", Utf8ToGbk(c.before));
        Find<KitRadio>(c.radio)->click();
        QTest::mouseClick(Find<QPushButton>(c.button), Qt::LeftButton);
        for (const auto& [section, name, value] : c.after) EXPECT_EQ(Mark(section, name), value) << name;
        if (!c.tipStart.empty()) {
            EXPECT_EQ(Mark("TIP", "00002527").rfind(c.tipStart, 0), 0u) << Mark("TIP", "00002527");
        }
    }
    EXPECT_TRUE(messages_.empty());
}

namespace {

// Harvane started before the feed listed 2023-09-28 (its newest day is 09-27) and used on 09-28 at 10:00.
class DailyReviewMarksOfADayBegunSinceTheStartTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        InitMainWindowGlobals();
        SetTestClock(MakeDateTime(2023, 9, 28, 10, 0, 0));
        SetToastTimings({1, 1, 1});
        currentTradingDate.Set("2023-09-27");
        tradingDaysText.Set("2023-09-27\r\n2023-09-26");
        server_.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), "a=GetPlateInfo",
                       OkAnswer(ReadFixture("boards/daily_review/kaipanla_limit_up.json")));
        review_ = std::make_unique<DailyReviewPage>();
        ConnectTdxCommands(*review_);
        review_->resize(1400, 800);
        review_->show();
        WriteSetting(settings::kTdxMarkFilePath, folder_.File("mark.dat"));
    }
    void TearDown() override {
        review_.reset();
        SetToastTimings({});
        HarvaneTest::TearDown();
        ClearTestClock();
    }
    template <class T>
    T* Find(const char* name) {
        T* w = review_->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    std::unique_ptr<DailyReviewPage> review_;
};

}  // namespace

// The KaiPanLa list is live: the day under way. When the mood feed lists 09-28 the list, and the marks
// 开始标记 writes for its rows, are of 09-28; when it does not, of the newest day known, 09-27.
TEST_F(DailyReviewMarksOfADayBegunSinceTheStartTest, TheMarksAreOfTheDayTheFeedLists) {
    const char* mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        currentTradingDate.Set("2023-09-27");
        tradingDaysText.Set("2023-09-27\r\n2023-09-26");
        tradingDateCheckTime.store(0);
        server_.Answer(
            "GET", mood, "date=20230928",
            OkAnswer(MoodFeedAnswer(listed ? std::vector<std::string>{"2023-09-28", "2023-09-27"}
                                           : std::vector<std::string>{"2023-09-27", "2023-09-26"})));
        folder_.Write("mark.dat", "");
        Find<KitRadio>("单选框_开盘啦")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return review_->PendingLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
        ASSERT_GT(Find<SuperList>("超级列表框_涨停")->RowCount(), 0);
        EXPECT_EQ(Find<KitMultiButton>("多功能按钮_涨停时间")->Caption(),
                  listed ? "2023-09-28" : "2023-09-27");
        QTest::mouseClick(Find<QPushButton>("按钮_开始标记"), Qt::LeftButton);
        EXPECT_EQ(IniRead(folder_.File("mark.dat"), "TIME", "01603666"), listed ? "20230928" : "20230927");
        const std::string tip = IniRead(folder_.File("mark.dat"), "TIP", "00002527");
        EXPECT_EQ(tip.rfind(listed ? "[开盘啦] 2023-09-28 " : "[开盘啦] 2023-09-27 ", 0), 0u) << tip;
    }
    EXPECT_TRUE(messages_.empty());
}
