#include "harvane/sectors/selected_sectors.h"

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>

#include "common/kit/empty_view.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/sectors/plate_lists.h"
#include "sector_answers.h"
#include "sector_clock.h"
#include "sector_test_env.h"

namespace {

// A sub-plate answer of (code, name, strength) items.
std::string SubPlates(const std::vector<std::vector<std::string>>& items) {
    std::string s = R"({"List":[)";
    for (std::size_t i = 0; i < items.size(); ++i)
        s += (i ? "," : "") + std::string("[\"") + items[i][0] + "\",\"" + items[i][1] + "\"," + items[i][2] +
             "]";
    return s + "]}";
}

// Daily bars (day, close, volume), oldest first; today's candle.
std::string Daily(const std::vector<std::tuple<std::string, double, double>>& bars) {
    std::string x, y, vol;
    for (const auto& [day, close, volume] : bars) {
        x += (x.empty() ? "\"" : ",\"") + day + "\"";
        y += (y.empty() ? "[0," : ",[0,") + std::to_string(close) + ",0,0]";
        vol += (vol.empty() ? "\"" : ",\"") + std::to_string(volume) + "\"";
    }
    return "{\"x\":[" + x + "],\"y\":[" + y + "],\"vol\":[" + vol + "]}";
}
std::string Today(double close, double volume) {
    return R"({"x":["x"],"y":[[0,)" + std::to_string(close) + R"(,0,0]],"vol":[")" + std::to_string(volume) +
           R"("]})";
}

TEST(SelectedSectorsTest, StrengthPassAddsStrongSubPlatesBeforeTheirPlate) {
    const std::map<std::string, std::string> subs = {
        {"801001", SubPlates({{"801101", "减速器", "1200"}, {"801102", "伺服", "1000"}})},
        {"801002", SubPlates({{"801101", "减速器", "1100"}})},
        {"801003", SubPlates({{"801301", "光刻胶", "2000"}})},
        {"801004", SubPlates({{"801401", "不会到", "3000"}})},
    };
    const SubPlateSource source = [&](const std::string& code) {
        const auto it = subs.find(code);
        return it == subs.end() ? std::string() : it->second;
    };
    const std::string ranking =
        R"({"list":[["801001","机器人",1500],["801002","自动化",1000],["801003","芯片",999.9],)"
        R"(["801004","不会到",5000]]})";
    std::string candidates;
    CollectStrengthCandidates(ranking, source, candidates);
    EXPECT_EQ(candidates,
              "801101|减速器\r\n801001|机器人\r\n801101|减速器\r\n801002|自动化\r\n801301|光刻胶\r\n");

    // Pass 2 adds only new codes; the first plate under 2 % ends it after its own sub-plates.
    const std::string changes = R"({"List":[["801001","机器人",5.5],["801005","新",2],["801004","慢",1.9],)"
                                R"(["801006","不会到",9]]})";
    CollectChangeCandidates(changes, source, candidates);
    EXPECT_EQ(candidates,
              "801101|减速器\r\n801001|机器人\r\n801101|减速器\r\n801002|自动化\r\n801301|光刻胶\r\n"
              "801005|新\r\n801401|不会到\r\n");

    // A ranking that did not come (no answer, not JSON, another shape) is told apart from an empty one.
    std::string none;
    EXPECT_FALSE(CollectStrengthCandidates("broken", source, none));
    EXPECT_FALSE(CollectChangeCandidates("", source, none));
    EXPECT_FALSE(CollectStrengthCandidates(R"({"list":{}})", source, none));
    EXPECT_FALSE(CollectChangeCandidates(R"({"List":{"a":1}})", source, none));
    EXPECT_TRUE(CollectStrengthCandidates(R"({"list":[]})", source, none));
    EXPECT_TRUE(CollectChangeCandidates(R"({"List":[]})", source, none));
    EXPECT_EQ(none, "");
}

TEST(SelectedSectorsTest, PassesReadTheRowsAskedForAndSkipBlankPlates) {
    // Both rankings hold far more strong plates than st= asks for, and blank rows; each plate has a
    // blank sub-plate and far more strong sub-plates than any plate has.
    std::string strength = R"({"list":[[null,null,5000],["","x",5000])",
                change = R"({"List":[[null,null,9],["801999","",9])";
    for (int i = 0; i < 300; ++i) {
        strength += R"(,[")" + std::to_string(900000 + i) + R"(","强)" + std::to_string(i) + R"(",5000])";
        change += R"(,[")" + std::to_string(910000 + i) + R"(","涨)" + std::to_string(i) + R"(",9])";
    }
    strength += "]}";
    change += "]}";
    std::vector<std::vector<std::string>> many = {{"", "空", "2000"}, {"809999", "", "2000"}};
    for (int j = 0; j < 2000; ++j) many.push_back({std::to_string(800000 + j), "子", "2000"});
    const std::string subs = SubPlates(many);
    std::vector<std::string> asked;
    const SubPlateSource source = [&](const std::string& code) {
        asked.push_back(code);
        return asked.size() == 1 ? subs : std::string(R"({"List":[]})");
    };
    std::string candidates;
    CollectStrengthCandidates(strength, source, candidates);
    EXPECT_EQ(asked.size(), std::size_t(kSelectedSectorRankingRows) - 2)
        << "the plates of the 100 rows asked for";
    CollectChangeCandidates(change, source, candidates);
    EXPECT_EQ(asked.size(), 2 * std::size_t(kSelectedSectorRankingRows) - 4);
    for (const std::string& code : asked) EXPECT_FALSE(code.empty());
    const std::vector<std::string> lines = SplitText(candidates, "\r\n");
    EXPECT_EQ(lines.size(), kSubPlateRows - 2 + 2 * (std::size_t(kSelectedSectorRankingRows) - 2));
    for (const std::string& line : lines) {
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.front(), '|') << line;
        EXPECT_NE(line.back(), '|') << line;
    }
    EXPECT_EQ(ParseSubPlateItems(subs).size(), kSubPlateRows - 2);
}

TEST(SelectedSectorsTest, ARepeatedSubPlateIsNoNewCandidate) {
    const std::vector<SubPlateItem> items =
        ParseSubPlateItems(R"({"List":[["801101","甲","9"],["801102","乙","8"],["801101","甲","9"]]})");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, "801101");
    EXPECT_EQ(items[1].code, "801102");
}

TEST(SelectedSectorsTest, VolumeJumpOfTheDay) {
    const std::string daily =
        Daily({{"2024-02-06", 10, 100}, {"2024-02-07", 11, 150}, {"2024-02-08", 12.1, 600}});
    const std::string beforeToday = Daily({{"2024-02-06", 10, 100}, {"2024-02-07", 11, 150}});
    // The day 2024-02-07 with its close, its volume or both null.
    const auto nullOn07 = [&](const std::string& what) {
        std::string answer = Daily({{"2024-02-06", 10, 100}, {"2024-02-07", 11, 150}});
        if (what != "volume") answer.replace(answer.find("11.000000"), 9, "null");
        if (what != "close") answer.replace(answer.find("\"150.000000\""), 12, "null");
        return answer;
    };
    const struct {
        std::string today, daily, day;
        std::optional<double> ratio;  // none: no jump at all
        std::optional<double> change;
    } cases[] = {
        // The trading day's bar is there: the daily data alone.
        {Today(99, 999), daily, "2024-02-08", 4.0, 10.0},
        // Before the day's bar exists: today's live candle over the newest bar.
        {Today(12.1, 300), beforeToday, "2024-02-08", 2.0, 10.0},
        // Today's candle failed: no volume and no close, so no jump (not a ratio of 0 and -100 %).
        {"", beforeToday, "2024-02-08", std::nullopt, std::nullopt},
        {R"({"y":[[0,null,0,0]],"vol":[null]})", beforeToday, "2024-02-08", std::nullopt, std::nullopt},
        {R"({"y":[[0,null,0,0]],"vol":["300"]})", beforeToday, "2024-02-08", 2.0, std::nullopt},
        // Another day: its bar over the bar before.
        {"", daily, "2024-02-07", 1.5, 10.0},
        {"", daily, "2024-02-06", std::nullopt, std::nullopt},
        {"", daily, "2024-02-05", std::nullopt, std::nullopt},
        {"", "", "2024-02-07", std::nullopt, std::nullopt},
        {"", Daily({{"2024-02-06", 10, 0}, {"2024-02-07", 11, 150}}), "2024-02-07", std::nullopt,
         std::nullopt},
        // A day whose close the answer lacks has its ratio but no change; one without its volume no jump.
        {"", nullOn07("close"), "2024-02-07", 1.5, std::nullopt},
        {"", nullOn07("volume"), "2024-02-07", std::nullopt, std::nullopt},
        {"", nullOn07("both"), "2024-02-07", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day + " " + c.today + " " + c.daily);
        const auto jump = PlateVolumeJump(c.today, c.daily, c.day, "2024-02-08");
        ASSERT_EQ(jump.has_value(), c.ratio.has_value());
        if (!jump) continue;
        EXPECT_DOUBLE_EQ(jump->ratio, *c.ratio);
        ASSERT_EQ(jump->change.has_value(), c.change.has_value());
        if (c.change) {
            EXPECT_DOUBLE_EQ(*jump->change, *c.change);
        }
    }
}

TEST(SelectedSectorsTest, LimitUpOfTheFirstStockAndTheRow) {
    const std::pair<const char*, bool> answers[] = {
        {R"({"list":[["300001","丁",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"150000000"]]})",
         true},
        {R"({"list":[["300001","丁",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"0"]]})", false},
        {R"({"list":[]})", false},
        {"no canned answer", false},
        // A first stock without its seal amount does not say it is sealed.
        {R"({"list":[["300001","丁",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,null]]})", false},
        {R"({"list":[["300001","丁"]]})", false},
    };
    for (const auto& [answer, sealed] : answers) EXPECT_EQ(PlateHasLimitUp(answer), sealed) << answer;

    const ThemeListRow row =
        BuildSelectedSectorRow(0, "801101", "减速器", VolumeJump{2.5, 10.129}, "2024-02-08");
    const std::vector<std::string> texts = {"0", "减速器\r\n\r\n", "2.5", "10.13%", "2024-02-08", "801101"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(row.row.Text(c), texts[std::size_t(c)]) << c;
    EXPECT_EQ(row.row.height, 35);
    EXPECT_EQ(row.row.Colour(1), 0xFFFF8C00u);
    EXPECT_EQ(row.row.Colour(3), 0xFFFF0000u);
    EXPECT_EQ(row.code, "801101");
    EXPECT_EQ(BuildSelectedSectorRow(0, "801101", "减速器", VolumeJump{2.5, std::nullopt}, "2024-02-08")
                  .row.Text(3),
              "")
        << "a change the answer lacks: no figure and no lone \"%\"";

    ScopedTestClock clock(MakeDateTime(2024, 2, 8, 10, 0));  // 2024-02-08 is being traded
    EXPECT_EQ(ThemeRankingUrl("2024-02-08", "2024-02-08", 100),
              KaiPanLaUrl(KaiPanLaHost::kLive,
                          "Order=1&a=RealRankingInfo&st=100&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1"
                          "&DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&"));
    EXPECT_EQ(
        ThemeRankingUrl("2024-02-07", "2024-02-08", 100),
        KaiPanLaUrl(
            KaiPanLaHost::kHistory,
            "Order=1&a=RealRankingInfo&st=100&apiv=w28&Type=1&c=ZhiShuRanking&ZSType=7&Date=2024-02-07"));
}

class SelectedSectorsWindowTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
        const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
        server_.Answer("GET", live, "a=RealRankingInfo&st=100",
                       OkAnswer(R"({"list":[["801001","机器人",1500],["801002","芯片",800]]})"));
        server_.Answer("GET", live, "a=SonPlate_Info&PlateID=801001",
                       OkAnswer(SubPlates({{"801101", "减速器", "1200"}, {"801102", "伺服", "1100"}})));
        server_.Answer("GET", live, "a=GetInterviewsByDateZS&st=100",
                       OkAnswer(R"({"List":[["801003","腾讯概念",5],["801005","慢",1]]})"));
        // 801102 jumps too, but its stock list fails; 801001 does not jump; 腾讯概念 is never shown.
        for (const auto& [code, volume] : std::vector<std::pair<std::string, int>>{
                 {"801101", 200}, {"801102", 200}, {"801001", 120}, {"801003", 300}}) {
            server_.Answer("GET", live, "a=GetKLineToday&StockID=" + code, OkAnswer(Today(11, volume)));
            server_.Answer("GET", history, "a=GetPlateKLineDay&StockID=" + code,
                           OkAnswer(Daily({{"2024-02-06", 9, 80}, {"2024-02-07", 10, 100}})));
        }
        server_.Answer("GET", live, "a=ZhiShuStockList_W8&Type=20&PlateID=801101",
                       OkAnswer(ReadFixture("sectors/plate_stocks.json")));
        sectorWindowOpenMode.store(2);
        window_ = OpenSectorWindow();
    }
    SectorWindow* window_ = nullptr;
};

TEST_F(SelectedSectorsWindowTest, TabThreeListsTheDaysJumpingPlatesWithALimitUp) {
    auto* list = window_->Control<SuperList>("超级列表框_题材列表");
    auto* label = window_->Control<KitLabel>("标签_爆量板块");
    window_->Control<KitTabs>("选择夹_连板标识")->SetCurrent(3);
    // The plate whose stock list failed is said, over the row that came.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return label->Text() == "1个板块的个股 数据获取失败 2024-02-08" && label->isVisible(); },
        5000));
    ASSERT_EQ(list->RowCount(), 1);
    const std::vector<std::string> texts = {"0", "减速器\r\n\r\n", "2", "10%", "2024-02-08", "801101"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(list->Text(0, c), texts[std::size_t(c)]) << c;
    EXPECT_EQ(list->CellSlotText(0, 1, kThemeListCodeElement), "801101");
    EXPECT_EQ(list->ColumnTitle(2), "倍数");
    EXPECT_EQ(selectedSectorCandidates.Get(),
              "801101|减速器\r\n801102|伺服\r\n801001|机器人\r\n801003|腾讯概念\r\n");
    for (const RecordedRequest& r : server_.Requests())
        if (r.query.find("a=ZhiShuStockList_W8") != std::string::npos) {
            EXPECT_EQ(r.query.find("PlateID=801003&"), std::string::npos)
                << "a hidden plate's stocks are never asked";
        }
    EXPECT_EQ(KitThreadViolations(), 0);

    // Another tab supersedes a run still going.
    window_->Control<KitTabs>("选择夹_连板标识")->SetCurrent(0);
    window_->Control<KitTabs>("选择夹_连板标识")->SetCurrent(3);
    window_->Control<KitTabs>("选择夹_连板标识")->SetCurrent(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->isHidden(); }, 5000))
        << "the superseded run still hides its label";
    QTest::qWait(100);
    EXPECT_EQ(list->RowCount(), 0) << "the custom sectors (none) show, no selected-sector row";
}

// A run left without a row says why: a ranking that did not come (an error page, an answer of another
// shape) gives the failed-load note with the day, rankings that came without a plate to keep "无数据".
TEST_F(SelectedSectorsWindowTest, AnEmptyListSaysWhetherARankingFailed) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const CannedAnswer noRanking = OkAnswer(R"({"list":[]})"), changes = OkAnswer(R"({"List":[]})");
    const struct {
        CannedAnswer strength, change;
        std::string note;
    } cases[] = {
        {CannedAnswer{500, "", {}, "<html>error</html>"}, changes, "数据获取失败 2024-02-08"},
        {OkAnswer(R"({"list":{}})"), changes, "数据获取失败 2024-02-08"},
        {noRanking, OkAnswer(R"({"List":{"a":1}})"), "数据获取失败 2024-02-08"},
        {noRanking, changes, "无数据"},
    };
    auto* list = window_->Control<SuperList>("超级列表框_题材列表");
    auto* tabs = window_->Control<KitTabs>("选择夹_连板标识");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength.body + " " + c.change.body);
        server_.Answer("GET", live, "a=RealRankingInfo&st=100", c.strength);
        server_.Answer("GET", live, "a=GetInterviewsByDateZS&st=100", c.change);
        tabs->SetCurrent(2);
        tabs->SetCurrent(3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(list); }, 5000));
        EXPECT_EQ(EmptyViewNote(list), c.note);
        EXPECT_EQ(list->RowCount(), 0);
    }
}

// A part of the run that did not come is said. Every candidate's candles failed: the empty list says
// "数据获取失败" with the day, not "无数据". A part failed while rows came: the rows stay, and the label
// over them names what failed (a ranking, the plates whose candles did not come) with the day.
TEST_F(SelectedSectorsWindowTest, APartOfTheRunThatFailedIsSaid) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    const CannedAnswer error{500, "", {}, "<html>error</html>"};
    const CannedAnswer goodCandles = OkAnswer(Daily({{"2024-02-06", 9, 80}, {"2024-02-07", 10, 100}}));
    // The strength ranking of the set-up; a change ranking without a plate of 2 % or more.
    const CannedAnswer strong = OkAnswer(R"({"list":[["801001","机器人",1500],["801002","芯片",800]]})");
    const CannedAnswer slow = OkAnswer(R"({"List":[["801005","慢",1]]})");
    const CannedAnswer candlesOfAnotherShape = OkAnswer(R"({"x":{"0":"2024-02-07"},"vol":["100"]})");
    // Every stock list holds a limit-up: only the candles and the rankings decide here.
    server_.Answer("GET", live, "a=ZhiShuStockList_W8&Type=20",
                   OkAnswer(ReadFixture("sectors/plate_stocks.json")));
    const std::vector<std::string> codes = {"801101", "801102", "801001", "801003"};
    const struct {
        const char* what;
        CannedAnswer strength, change;
        std::vector<std::pair<std::string, CannedAnswer>> candles;  // the plates' daily candles
        std::vector<std::string> rows;                              // names kept
        std::string listNote, label;                                // "" label: hidden at the end
    } cases[] = {
        {"every plate's candles failed",
         strong,
         slow,
         {{"801101", error}, {"801102", candlesOfAnotherShape}, {"801001", error}},
         {},
         "数据获取失败 2024-02-08",
         ""},
        {"the strength ranking failed",
         error,
         OkAnswer(R"({"List":[["801101","减速器",5],["801005","慢",1]]})"),
         {},
         {"减速器"},
         "数据获取失败 2024-02-08",
         "强度排行 数据获取失败 2024-02-08"},
        {"one plate's candles failed",
         strong,
         slow,
         {{"801102", error}},
         {"减速器"},
         "数据获取失败 2024-02-08",
         "1个板块的K线 数据获取失败 2024-02-08"},
        {"nothing failed", strong, slow, {}, {"减速器", "伺服"}, "无数据", ""},
    };
    auto* list = window_->Control<SuperList>("超级列表框_题材列表");
    auto* label = window_->Control<KitLabel>("标签_爆量板块");
    auto* tabs = window_->Control<KitTabs>("选择夹_连板标识");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Answer("GET", live, "a=RealRankingInfo&st=100", c.strength);
        server_.Answer("GET", live, "a=GetInterviewsByDateZS&st=100", c.change);
        for (const std::string& code : codes)
            server_.Answer("GET", history, "a=GetPlateKLineDay&StockID=" + code, goodCandles);
        for (const auto& [code, answer] : c.candles)
            server_.Answer("GET", history, "a=GetPlateKLineDay&StockID=" + code, answer);
        tabs->SetCurrent(2);
        tabs->SetCurrent(3);
        // The run has ended once the list's note is set (shown over an empty list only) and the label
        // is hidden or says what failed (no progress text does).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !EmptyViewNote(list).empty() &&
                       (label->isHidden() || label->Text().find("数据获取失败") != std::string::npos);
            },
            5000));
        std::vector<std::string> names;
        for (int row = 0; row < list->RowCount(); ++row) {
            const std::string cell = list->Text(row, 1);
            names.push_back(cell.substr(0, cell.find("\r\n")));
        }
        EXPECT_EQ(names, c.rows);
        EXPECT_EQ(EmptyViewNote(list), c.listNote);
        EXPECT_EQ(EmptyViewNoteShown(list), c.rows.empty());
        EXPECT_EQ(label->isVisible(), !c.label.empty());
        if (!c.label.empty()) {
            EXPECT_EQ(label->Text(), c.label);
        }
        // HV_SCREENSHOT_DIR set: the window as drawn is saved there, one picture per case.
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
            EXPECT_TRUE(
                window_->grab().save(dir + QStringLiteral("/selected_sectors_%1.png").arg(&c - cases)));
        }
        // Another tab's list keeps no note of this run.
        tabs->SetCurrent(0);
        EXPECT_TRUE(label->isHidden());
    }
}

// Tab 3 asks a jumping plate's stocks in the live form only while the window's day is being traded: the
// latest trading date on the clock's own date. The same day after midnight or on the Saturday after it is
// a day the clock has left: its plates' stocks are asked dated on the history host, as its rankings are.
TEST_F(SelectedSectorsWindowTest, APlatesStocksAreAskedLiveOnlyWhileItsDayIsTraded) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    // The history host answers the run as the live host does.
    server_.Answer("GET", history, "a=RealRankingInfo&st=100",
                   OkAnswer(R"({"list":[["801001","机器人",1500],["801002","芯片",800]]})"));
    server_.Answer("GET", history, "a=SonPlate_Info&PlateID=801001",
                   OkAnswer(SubPlates({{"801101", "减速器", "1200"}, {"801102", "伺服", "1100"}})));
    server_.Answer("GET", history, "a=GetInterviewsByDateZS&st=100",
                   OkAnswer(R"({"List":[["801003","腾讯概念",5],["801005","慢",1]]})"));
    server_.Answer("GET", history, "a=ZhiShuStockList_W8&Type=20&PlateID=801101",
                   OkAnswer(ReadFixture("sectors/plate_stocks.json")));
    const struct {
        const char* what;
        double clock;
        const std::string& path;  // where the plates' stocks are asked
    } cases[] = {
        {"the day at 10:00", MakeDateTime(2024, 2, 8, 10, 0, 0), live},
        {"00:30 after it", MakeDateTime(2024, 2, 9, 0, 30, 0), history},
        {"the Saturday after it", MakeDateTime(2024, 2, 10, 10, 0, 0), history},
    };
    auto* list = window_->Control<SuperList>("超级列表框_题材列表");
    auto* label = window_->Control<KitLabel>("标签_爆量板块");
    auto* tabs = window_->Control<KitTabs>("选择夹_连板标识");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.clock);
        const std::size_t before = server_.RequestCount();
        tabs->SetCurrent(2);
        tabs->SetCurrent(3);
        // 801102's stocks are answered on neither host: the run ends saying so over 减速器's row.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return label->Text() == "1个板块的个股 数据获取失败 2024-02-08" && list->RowCount() == 1; },
            5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        EXPECT_EQ(list->Text(0, 5), "801101");
        std::vector<std::string> asked;
        const std::vector<RecordedRequest> requests = server_.Requests();
        for (std::size_t i = before; i < requests.size(); ++i)
            if (requests[i].query.find("a=ZhiShuStockList_W8") != std::string::npos) {
                asked.push_back(requests[i].query);
                EXPECT_EQ(requests[i].path, c.path) << requests[i].query;
                EXPECT_EQ(requests[i].query.find("Date=2024-02-08") != std::string::npos, c.path == history)
                    << requests[i].query;
            }
        EXPECT_EQ(asked.size(), 2u) << "the stocks of the two jumping plates";
    }
}

// A run of tab 3 (its strength ranking held back), then tab 2: the run's late rows, progress and note
// write nothing over the custom sectors.
TEST_F(SelectedSectorsWindowTest, ALateRunWritesNothingOverTheNextTab) {
    const std::string live = "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php";
    ASSERT_TRUE(WriteDataFile(DataFilePath(kCustomSectorFile), "A##2024-02-01|801009\r\n"));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto asked = std::make_shared<std::atomic<bool>>(false);
    server_.Handle("GET", live, "a=RealRankingInfo&st=100",
                   [released, asked](const RecordedRequest&, TestConnection& c) {
                       asked->store(true);
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(R"({"list":[["801001","机器人",1500],["801002","芯片",800]]})"));
                   });
    auto* list = window_->Control<SuperList>("超级列表框_题材列表");
    auto* label = window_->Control<KitLabel>("标签_爆量板块");
    auto* tabs = window_->Control<KitTabs>("选择夹_连板标识");
    tabs->SetCurrent(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked->load(); }, 5000));
    tabs->SetCurrent(2);
    ASSERT_EQ(list->RowCount(), 1);
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    QTest::qWait(50);
    ASSERT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->Text(0, 5), "801009");
    EXPECT_FALSE(EmptyViewNoteShown(list));
    EXPECT_TRUE(label->isHidden());
}

}  // namespace
