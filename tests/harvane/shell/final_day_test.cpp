// A XuanGuBao day stored final by one load stays final when a slower load, asked before it, lands after it
// with a build that is not final: the loads of the themes page, the mining page's 选股宝 grid and the
// start-up worker, through the presses that start them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <optional>

#include "common/datetime.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/widgets.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/shell/main_window.h"
#include "harvane/shell/navigation.h"
#include "harvane/themes/themes_page.h"
#include "support/fixtures.h"
#include "support/harvane_test.h"
#include "support/held_answer.h"

namespace fs = std::filesystem;

namespace {

const std::string kMood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kPool = "/flash-api.xuangubao.cn/api/pool/detail";
const std::string kSurge = "/flash-api.xuangubao.cn/api/surge_stock/plates";

// The grid days of mood_12.json, oldest first; 05-09 (column 9) is the day both loads build.
const std::vector<std::string> kGridDays = {"2024-04-24", "2024-04-25", "2024-04-26", "2024-04-29",
                                            "2024-04-30", "2024-05-06", "2024-05-07", "2024-05-08",
                                            "2024-05-09", "2024-05-10"};
const std::string kDay = "2024-05-09";
const std::string kDaySurgeQuery = "date=1715184000";
const std::vector<std::string> kStoredThemes = {"芯片[3]", "华为[2]", "机器人[2]"};

enum class Late { kThemesPage, kStartUp };

// A load that asked the day first and lands last.
struct LateLoadCase {
    const char* what;
    Late late;
    std::string path, query;          // the answer held for the late load
    CannedAnswer lateAnswer;          // what it then answers
    std::vector<std::string> themes;  // the day's theme list in the end
};

class FinalDayTest : public HarvaneTest {
  protected:
    // One case, from the program's start to 刷新列表 after the late answer.
    void RunLateLoad(const LateLoadCase& c);

    void SetUp() override {
        HarvaneTest::SetUp();
        SetProcessEndHook([](int) {});
        // Saturday: every grid day is over.
        SetTestClock(MakeDateTime(2024, 5, 11, 10, 0));
        currentTradingDate.Set("2024-05-10");
        tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n");
    }
    void TearDown() override {
        window_.reset();
        SetProcessEndHook({});
        ClearTestClock();
        HarvaneTest::TearDown();
    }
    // The limit-up file holding every grid day but 05-09, final, each with the theme "A".
    void StoreEveryDayBut05_09() {
        JsonReader cache;
        cache.SetExpression(JsonPath().Key("选股宝"), "{}");
        cache.SetExpression(JsonPath().Key("选股宝题材"), "{}");
        for (const std::string& d : kGridDays) {
            if (d == kDay) continue;
            cache.SetExpression(JsonPath().Key("选股宝").Key(d), R"({"zdxz":"真"})");
            cache.SetExpression(JsonPath().Key("选股宝题材").Key(d), R"([{"tcmc":"A[1]"}])");
        }
        ASSERT_TRUE(WriteDataFile(DataFilePath(kLimitUpCacheFile), cache.ToJsonText()));
    }
    JsonReader ReadCache(const char* name) {
        JsonReader doc;
        EXPECT_TRUE(LoadJsonDataFile(DataFilePath(name), doc));
        return doc;
    }
    std::vector<std::string> Column(const char* grid, int column) {
        auto* table = window_->Control<KitTable>(grid);
        std::vector<std::string> texts;
        for (int row = 1; row <= 10; ++row) texts.push_back(table->Text(row, column));
        return texts;
    }
    std::size_t DayPoolRequests() {
        std::size_t n = 0;
        for (const RecordedRequest& r : server_.Requests())
            n += r.path == kPool && r.query == "pool_name=limit_up&date=" + kDay;
        return n;
    }

    std::unique_ptr<MainWindow> window_;
};

// The first load to ask 05-09 (题材梳理's, or the start-up worker's at the program's start) waits on one of
// the day's answers; 龙头挖掘 → 选股宝 then builds the day from answers that come and stores it final. The
// held answer comes last: a failed surge answer or a failed board list leaves the day final with its theme
// list, its stocks and its ladder, their two board fields kept; 题材梳理's column shows the stored themes, no
// failure, and 刷新列表 asks the day no more. A late final build with one more stock replaces the day.
TEST_F(FinalDayTest, ADayStoredFinalIsNotReplacedByASlowerLoadsBuildThatIsNot) {
    std::string poolWithGeng = ReadFixture("caches/pool.json");
    poolWithGeng = poolWithGeng.substr(0, poolWithGeng.rfind(']')) +
                   R"(,{"symbol":"600007.SS","stock_chi_name":"庚","limit_up_days":1,)"
                   R"("surge_reason":{"related_plates":[{"plate_name":"芯片"}]}}]})";
    const LateLoadCase cases[] = {
        {"题材梳理, its surge answer failing", Late::kThemesPage, kSurge, kDaySurgeQuery,
         CannedAnswer{500, "", {}, "error"}, kStoredThemes},
        {"题材梳理, its board list failing", Late::kThemesPage, kHistory, "a=HisDaBanList&Day=" + kDay,
         CannedAnswer{502, "", {}, "busy"}, kStoredThemes},
        {"the start-up worker, its surge answer failing", Late::kStartUp, kSurge, kDaySurgeQuery,
         CannedAnswer{500, "", {}, "error"}, kStoredThemes},
        {"the start-up worker, its board list failing", Late::kStartUp, kHistory,
         "a=HisDaBanList&Day=" + kDay, CannedAnswer{502, "", {}, "busy"}, kStoredThemes},
        {"题材梳理, a final build with one more stock",
         Late::kThemesPage,
         kPool,
         "pool_name=limit_up&date=" + kDay,
         OkAnswer(poolWithGeng),
         {"芯片[4]", "华为[2]", "机器人[2]"}},
    };
    for (const LateLoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunLateLoad(c);
    }
}

void FinalDayTest::RunLateLoad(const LateLoadCase& c) {
    window_.reset();
    ASSERT_TRUE(WaitForWorkersToEnd());
    StoreEveryDayBut05_09();
    fs::remove(fs::u8path(DataFilePath(kMarketLadderCacheFile)));
    server_.Reset();
    server_.Answer("GET", kMood, ReadFixture("mining/mood_12.json"));
    // With the themes page late, the start-up worker finds no days (its feed of ten days fails).
    if (c.late == Late::kThemesPage)
        server_.Answer("GET", kMood, "page_count=10", CannedAnswer{500, "", {}, ""});
    server_.Answer("GET", kPool, OkAnswer(ReadFixture("caches/pool.json")));
    server_.Answer("GET", kSurge, OkAnswer(ReadFixture("caches/surge.json")));
    server_.Answer("GET", kHistory, "a=HisDaBanList", OkAnswer(ReadFixture("caches/board_list.json")));
    const std::string route = c.path == kSurge  ? ReadFixture("caches/surge.json")
                              : c.path == kPool ? ReadFixture("caches/pool.json")
                                                : ReadFixture("caches/board_list.json");
    HeldAnswer held;
    server_.Handle("GET", c.path, c.query, held.Handler(c.lateAnswer, 1, OkAnswer(route)));

    window_ = std::make_unique<MainWindow>();
    window_->resize(1400, 860);
    window_->show();
    InitMainWindow(*window_);
    if (c.late == Late::kThemesPage) OnNavToolbar(*window_, kThemesPage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 10000));

    // 龙头挖掘 → 选股宝: the day is built from answers that come, stored final and shown.
    OnNavToolbar(*window_, kMiningPage);
    window_->Control<KitTabs>("选择夹_题材切换")->SetCurrent(0);
    std::vector<std::string> shown = kStoredThemes;
    shown.resize(10);
    EXPECT_EQ(Column("高级表格EX1", 9), shown);
    ASSERT_EQ(LimitUpDayMark(ReadCache(kLimitUpCacheFile), kDay), "真");

    // The held answer comes.
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([] { return ThemesPage::PendingLoads() == 0; }, 10000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    const JsonReader cache = ReadCache(kLimitUpCacheFile);
    EXPECT_EQ(LimitUpDayMark(cache, kDay), "真");
    const JsonPath list = JsonPath().Key("选股宝题材").Key(kDay);
    ASSERT_EQ(cache.GetCount(list), int(c.themes.size()));
    for (std::size_t i = 0; i < c.themes.size(); ++i)
        EXPECT_EQ(cache.GetText(JsonPath(list).Index(i).Key("tcmc")), c.themes[i]);
    // Its records and its ladder keep the board list's fields.
    EXPECT_EQ(cache.GetText(JsonPath().Key("选股宝").Key(kDay).Key("机器人").Index(0).Key("gptc")), "一字板");
    const JsonReader ladder = ReadCache(kMarketLadderCacheFile);
    const JsonPath ladderDay = JsonPath().Key("市场梯队").Key(kDay);
    ASSERT_EQ(ladder.GetCount(ladderDay), 2);
    EXPECT_EQ(ladder.GetText(JsonPath(ladderDay).Index(0).Key("gptc")), "一字板");
    if (c.late == Late::kThemesPage) {
        std::vector<std::string> column = c.themes;
        column.resize(10);
        EXPECT_EQ(Column("高级表格_题材列表", 9), column);
    }

    // 刷新列表 on 选股宝: a final day is asked no more.
    const std::size_t asked = DayPoolRequests();
    window_->Control<KitButton>("按钮_刷新")->click();
    ASSERT_TRUE(WaitForWorkersToEnd());
    QApplication::processEvents();
    EXPECT_EQ(DayPoolRequests(), asked);
    EXPECT_EQ(Column("高级表格EX1", 9)[0], c.themes[0]);
}

}  // namespace
