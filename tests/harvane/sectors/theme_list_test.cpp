#include "harvane/sectors/theme_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/gbk.h"
#include "common/json_reader.h"
#include "common/program_folder.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/plate_stock_query.h"
#include "harvane/state/globals.h"
#include "sector_clock.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace fs = std::filesystem;

namespace {

const std::string kToday = "2024-02-08";
const std::string kPastDay = "2024-02-07";

std::string Path(KaiPanLaHost host) {
    return "/" + KaiPanLaHostName(host) + "/w1/api/index.php";
}

TEST(PlateStockQueryTest, LiveAndHistoryForms) {
    ScopedTestClock clock(MakeDateTime(2024, 2, 8, 10, 0));  // kToday is being traded
    EXPECT_EQ(
        PlateStockListQuery(true, "801001", kToday, "60", "1", "20"),
        "Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&old=1&DeviceID=7a3e5c10-91bd-4f62-"
        "8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&apiv=w29&Type=20&UserID=0&PlateID=801001&");
    EXPECT_EQ(
        PlateStockListQuery(false, "801001", kPastDay, "60", "1", "20"),
        "st=60&Index=0&old=1&Order=1&a=ZhiShuStockList_W8&apiv=w26&Type=20&c=ZhiShuRanking&PlateID=801001&"
        "Date=2024-02-07");
    EXPECT_EQ(PlateStockListUrl("801001", kToday, "50", "0", "6", kToday),
              "https://" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php?" +
                  PlateStockListQuery(true, "801001", kToday, "50", "0", "6"));
    EXPECT_EQ(PlateStockListUrl("801001", kPastDay, "50", "1", "8", kToday),
              "https://" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php?" +
                  PlateStockListQuery(false, "801001", kPastDay, "50", "1", "8"));
}

TEST(PlateStockQueryTest, LimitUpsAreCountedUpToTheFirstUnsealedRow) {
    EXPECT_EQ(CountLeadingLimitUps(ReadFixture("sectors/limit_up_count.json")), 2);
    EXPECT_EQ(CountLeadingLimitUps(R"({"list":[]})"), 0);
    EXPECT_EQ(CountLeadingLimitUps(
                  R"({"list":[["1","a",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"5"]]})"),
              1);
    // An answer that did not bring the list is no count, not a count of 0.
    EXPECT_EQ(CountLeadingLimitUps("{broken"), std::nullopt);
    EXPECT_EQ(CountLeadingLimitUps(""), std::nullopt);
    EXPECT_EQ(CountLeadingLimitUps(R"({"list":{}})"), std::nullopt);
    // A row without its seal amount does not say it is sealed: the count stops there.
    EXPECT_EQ(
        CountLeadingLimitUps(R"({"list":[["1","a",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"5"],)"
                             R"(["2","b",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,null],)"
                             R"(["3","c",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"5"]]})"),
        1);
}

// A limit-up counts once however often its stock comes, a row without a code not at all, and only
// the rows the count asks for are read.
TEST(PlateStockQueryTest, LimitUpsCountStocksOfTheRowsAskedFor) {
    const auto row = [](const std::string& code) {
        return R"([")" + code + R"(","a",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"5"])";
    };
    std::string many;
    for (int i = 0; i < 500; ++i) many += (i ? "," : "") + row(std::to_string(300000 + i));
    struct Case {
        std::string list;
        int count;
    } cases[] = {
        {row("300001") + "," + row("300001") + "," + row("300002") + "," + row("300001"), 2},
        {row("300001") + "," + row("") + "," + row("300002"), 2},
        {many, kLimitUpCountRows},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountLeadingLimitUps(R"({"list":[)" + c.list + "]}"), c.count) << c.list.substr(0, 80);
}

TEST(ThemeListFormatTest, RowsShowChangeAmountColoursAndMarker) {
    struct Case {
        const char* change;
        const char* amount;
        const char* zf;
        std::uint32_t zfColour;
        const char* zlje;
        std::uint32_t zljeColour;
    } cases[] = {
        {"1.5", "-12000000", "+1.50", kCellRed, "-0.12亿", kCellGreen},
        {"-0.3", "12345678", "-0.30", kCellGreen, "1234.57万", kCellRed},
        {"10.25", "123456789", "+10.25", kCellRed, "1.23亿", kCellRed},
        {"0", "5000", "+0", kCellRed, "0.5万", kCellRed},
    };
    for (const Case& c : cases) {
        const ThemeListRecord record =
            MakeThemeRecord({"801001", "机器人", "123", c.amount, c.change}, "", "2");
        EXPECT_EQ(record.zf, c.zf);
        EXPECT_EQ(record.zlje, c.zlje);
        const ThemeListRow row = BuildThemeListRow(record, "1");
        EXPECT_EQ(row.row.Text(3), std::string(c.zf) + "%");
        EXPECT_EQ(row.row.Colour(3), c.zfColour) << c.change;
        EXPECT_EQ(row.row.Text(4), c.zlje);
        EXPECT_EQ(row.row.Colour(4), c.zljeColour) << c.amount;
    }
    const ThemeListRow row = BuildThemeListRow({"机器人", "801001", "123", "", "2", "+1.50", "1亿"}, "7");
    EXPECT_EQ(row.row.height, 35);
    EXPECT_EQ(row.row.Text(0), "7");
    EXPECT_EQ(row.row.Colour(0), 0xFFC0C0C0u);
    EXPECT_EQ(row.row.Text(1), "机器人\r\n\r\n");
    EXPECT_EQ(row.row.Colour(1), 0xFFFF8C00u);
    EXPECT_EQ(row.row.Text(2), "123");
    EXPECT_EQ(row.row.Text(5), "801001");
    EXPECT_EQ(row.code, "801001");
    EXPECT_TRUE(row.hasSubPlates);
    EXPECT_FALSE(BuildThemeListRow({"a", "1", "", "", "0", "+1", "1万"}, "1").hasSubPlates);
    EXPECT_FALSE(BuildThemeListRow({"a", "1", "", "", "", "+1", "1万"}, "1").hasSubPlates);
}

TEST(ThemeListFormatTest, PastDaysAndHiddenThemes) {
    const double noon = MakeDateTime(2024, 2, 8, 12, 0, 0);
    EXPECT_FALSE(IsPastThemeDay("2024-02-08", noon));
    EXPECT_TRUE(IsPastThemeDay("2024-02-07", noon));
    EXPECT_TRUE(IsPastThemeDay("2024-02-07", MakeDateTime(2024, 2, 8, 0, 0, 1)));
    EXPECT_FALSE(IsPastThemeDay("2024-02-09", noon));
    EXPECT_FALSE(IsPastThemeDay("", noon));
    EXPECT_TRUE(IsHiddenTheme("ST板块", true));
    EXPECT_TRUE(IsHiddenTheme("*ST", true));
    EXPECT_FALSE(IsHiddenTheme("st板块", true));
    EXPECT_FALSE(IsHiddenTheme("ST板块", false));
}

class ThemeListLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder_.Path());
        fs::create_directories(fs::u8path(DataFolder()));
        InitGlobals();
        currentTradingDate.Set(kToday);
        SetTestClock(MakeDateTime(2024, 2, 8, 10, 0));  // kToday is being traded
        server_.Answer("GET", Path(KaiPanLaHost::kLive), "a=RealRankingInfo",
                       OkAnswer(ReadFixture("sectors/theme_ranking.json")));
        server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                       OkAnswer(ReadFixture("sectors/theme_ranking.json")));
        for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory}) {
            server_.Answer("GET", Path(host), "a=SonPlate_Info",
                           OkAnswer(ReadFixture("sectors/sub_plates_none.json")));
            server_.Answer("GET", Path(host), "a=SonPlate_Info&PlateID=801001",
                           OkAnswer(ReadFixture("sectors/sub_plates.json")));
            server_.Answer("GET", Path(host), "a=ZhiShuStockList_W8",
                           OkAnswer(ReadFixture("sectors/limit_up_count.json")));
        }
    }
    void TearDown() override {
        ClearTestClock();
        SetProgramFolder("");
    }

    ThemeListRequest Request(const std::string& day, bool hideSt = false, bool count = false) const {
        return ThemeListRequest{day, kToday, MakeDateTime(2024, 2, 8, 10, 0, 0), hideSt, count};
    }
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const RecordedRequest& r : server_.Requests()) targets.push_back(r.target);
        return targets;
    }
    std::string CacheBytes() const {
        std::ifstream in(fs::u8path(ThemeListCachePath()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder folder_;
    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(ThemeListLoadTest, TodayComesFromTheLiveHostAndIsNotCached) {
    std::vector<ThemeListRow> shown;
    std::vector<std::string> firsts;
    const ThemeListResult result = LoadThemeListOfDate(
        Request(kToday), [&](const ThemeListRow& r) { shown.push_back(r); },
        [&](const std::string& code, const std::string& name) { firsts.push_back(code + " " + name); });
    const std::string live = Path(KaiPanLaHost::kLive);
    const std::string sub = live +
                            "?a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-"
                            "e5d2b4a1f936&apiv=w29&PlateID=";
    EXPECT_EQ(Targets(),
              (std::vector<std::string>{
                  live + "?Order=1&a=RealRankingInfo&st=21&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1&"
                         "DeviceID=3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&",
                  sub + "801001&", sub + "801002&", sub + "801003&"}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(shown[0].row.Text(1), "机器人\r\n\r\n");
    EXPECT_TRUE(shown[0].hasSubPlates);
    EXPECT_FALSE(shown[1].hasSubPlates);
    EXPECT_EQ(shown[1].row.Text(1), "芯片/半导体\r\n\r\n");
    EXPECT_EQ(shown[2].row.Text(0), "3");
    EXPECT_EQ(firsts, std::vector<std::string>{"801001 机器人"});
    EXPECT_FALSE(result.fromCache);
    EXPECT_FALSE(fs::exists(fs::u8path(ThemeListCachePath())));
}

TEST_F(ThemeListLoadTest, TodayByTheClockBeforeTheTradingDateMovesGoesToHistoryUncached) {
    currentTradingDate.Set("2024-02-07");
    ThemeListRequest request = Request(kToday);
    request.tradingDate = "2024-02-07";
    LoadThemeListOfDate(request);
    const std::vector<std::string> targets = Targets();
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(
        targets[0],
        Path(KaiPanLaHost::kHistory) +
            "?Order=1&a=RealRankingInfo&st=21&apiv=w28&Type=1&c=ZhiShuRanking&ZSType=7&Date=2024-02-08");
    EXPECT_EQ(targets[1],
              Path(KaiPanLaHost::kHistory) +
                  "?a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-"
                  "e5d2b4a1f936&IsShow=1&Date=2024-02-08&apiv=w29&PlateID=801001&");
    EXPECT_FALSE(fs::exists(fs::u8path(ThemeListCachePath())));
}

const std::string kCachedPastDay =
    R"({"题材列表":{"2024-02-07":[{"tcmc":"机器人","tcdm":"801001","tcqd":"12345","ztsl":"","zbk":"2","zf":"+1.50",)"
    R"("zlje":"1.23亿"},{"tcmc":"芯片-半导体","tcdm":"801002","tcqd":"9876","ztsl":"","zbk":"0","zf":"-0.30",)"
    R"("zlje":"-0.12亿"},{"tcmc":"ST板块","tcdm":"801003","tcqd":"500","ztsl":"","zbk":"0","zf":"+10.25",)"
    R"("zlje":"1234.57万"}]}})";

TEST_F(ThemeListLoadTest, PastDayIsCachedOnceAndShownFromTheFileAfterwards) {
    std::vector<std::string> firsts;
    const auto first = [&](const std::string& code, const std::string& name) {
        firsts.push_back(code + " " + name);
    };
    const ThemeListResult web = LoadThemeListOfDate(Request(kPastDay), {}, first);
    EXPECT_EQ(web.rows[1].row.Text(1), "芯片/半导体\r\n\r\n");
    EXPECT_EQ(server_.RequestCount(), 4u);
    EXPECT_EQ(CacheBytes(), Utf8ToGbk(kCachedPastDay)) << "one line of compact GBK JSON";

    server_.Reset();
    const ThemeListResult cached = LoadThemeListOfDate(Request(kPastDay), {}, first);
    EXPECT_EQ(server_.RequestCount(), 0u) << "no ranking or sub-plate request for a cached day";
    EXPECT_TRUE(cached.fromCache);
    ASSERT_EQ(cached.rows.size(), 3u);
    EXPECT_EQ(cached.rows[1].row.Text(1), "芯片-半导体\r\n\r\n");
    EXPECT_TRUE(cached.rows[0].hasSubPlates);
    EXPECT_FALSE(cached.rows[1].hasSubPlates);
    EXPECT_EQ(cached.rows[0].row.Text(3), "+1.50%");
    EXPECT_EQ(cached.rows[1].row.Text(4), "-0.12亿");
    EXPECT_EQ(firsts, (std::vector<std::string>{"801001 机器人", "801001 机器人"}));

    // Another day joins the file; the first stays as it was.
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                   OkAnswer(ReadFixture("sectors/theme_ranking_other.json")));
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=SonPlate_Info",
                   OkAnswer(ReadFixture("sectors/sub_plates_none.json")));
    LoadThemeListOfDate(Request("2024-02-06"));
    EXPECT_EQ(ReadCachedThemeDay(kPastDay), CachedThemeDay(
                                                [] {
                                                    JsonReader r;
                                                    r.ParseJsonText(kCachedPastDay);
                                                    return r;
                                                }(),
                                                kPastDay));
    const auto added = ReadCachedThemeDay("2024-02-06");
    ASSERT_TRUE(added);
    ASSERT_EQ(added->size(), 1u);
    EXPECT_EQ(added->at(0).tcmc, "算力");
}

TEST_F(ThemeListLoadTest, SlashNamedFirstThemeBecomesCurrentWithADash) {
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                   OkAnswer(R"({"list":[["801002","A/B","1",0,0,0,"1",0,0,0,0,"1"]]})"));
    std::string firstName;
    const auto first = [&](const std::string&, const std::string& name) { firstName = name; };
    const ThemeListResult web = LoadThemeListOfDate(Request(kPastDay), {}, first);
    EXPECT_EQ(web.rows[0].row.Text(1), "A/B\r\n\r\n");
    EXPECT_EQ(firstName, "A-B");
    firstName.clear();
    const ThemeListResult cached = LoadThemeListOfDate(Request(kPastDay), {}, first);
    EXPECT_EQ(cached.rows[0].row.Text(1), "A-B\r\n\r\n");
    EXPECT_EQ(firstName, "A-B");
}

TEST_F(ThemeListLoadTest, HiddenFirstThemeStartsNoPlateViews) {
    server_.Answer("GET", Path(KaiPanLaHost::kLive), "a=RealRankingInfo",
                   OkAnswer(R"({"list":[["801003","ST板块","1",0,0,0,"1",0,0,0,0,"1"],)"
                            R"(["801001","机器人","1",0,0,0,"1",0,0,0,0,"1"]]})"));
    int firsts = 0;
    const ThemeListResult r = LoadThemeListOfDate(Request(kToday, true), {},
                                                  [&](const std::string&, const std::string&) { ++firsts; });
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].code, "801001");
    EXPECT_EQ(r.rows[0].row.Text(0), "2") << "the position in the answer";
    EXPECT_EQ(firsts, 0);
    EXPECT_FALSE(r.firstTheme);
}

TEST_F(ThemeListLoadTest, CountsComeFromTheStockRankingAndAreFetchedAgainForACachedDay) {
    const ThemeListResult web = LoadThemeListOfDate(Request(kPastDay, false, true));
    EXPECT_EQ(web.rows[0].row.Text(0), "2");
    const std::vector<std::string> targets = Targets();
    EXPECT_EQ(targets[1],
              Path(KaiPanLaHost::kHistory) +
                  "?st=60&Index=0&old=1&Order=1&a=ZhiShuStockList_W8&apiv=w26&Type=20&c=ZhiShuRanking&"
                  "PlateID=801001&Date=2024-02-07");
    EXPECT_EQ(ReadCachedThemeDay(kPastDay)->at(0).ztsl, "2");

    // The stored count is not shown: a fresh one is.
    server_.Reset();
    server_.Answer(
        "GET", Path(KaiPanLaHost::kHistory), "a=ZhiShuStockList_W8",
        OkAnswer(R"({"list":[["1","a",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"0"]]})"));
    const ThemeListResult cached = LoadThemeListOfDate(Request(kPastDay, false, true));
    EXPECT_EQ(cached.rows[0].row.Text(0), "0");
    EXPECT_EQ(server_.RequestCount(), 3u) << "only the count requests";
    for (const RecordedRequest& r : server_.Requests())
        EXPECT_NE(r.query.find("a=ZhiShuStockList_W8"), std::string::npos);

    currentTradingDate.Set(kToday);
    // The live host has no answer now (404): a failed request is no count, not a count of 0.
    EXPECT_EQ(CountPlateLimitUps("801001", kToday), "");
    EXPECT_EQ(server_.LastRequest().target,
              Path(KaiPanLaHost::kLive) +
                  "?Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&old=1&DeviceID=7a3e5c10-"
                  "91bd-4f62-"
                  "8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&apiv=w29&Type=20&UserID=0&PlateID=801001&");
    EXPECT_EQ(CountPlateLimitUps("801001", "2024-01-01"), "0") << "an answer whose first stock is not sealed";
}

// With the counts on, a count that did not come (an error status, an answer without the list) shows no
// figure in column 0, from the web and from the cache alike; the other themes keep theirs.
TEST_F(ThemeListLoadTest, ACountThatDidNotComeShowsNoFigure) {
    const std::string history = Path(KaiPanLaHost::kHistory);
    for (const CannedAnswer& failed : {CannedAnswer{500, "", {}, ReadFixture("sectors/limit_up_count.json")},
                                       OkAnswer(R"({"list":{}})"), OkAnswer("<html>error</html>")}) {
        SCOPED_TRACE(failed.body);
        server_.Answer("GET", history, "a=ZhiShuStockList_W8&PlateID=801002", failed);
        for (const bool fromCache : {false, true}) {
            const ThemeListResult result = LoadThemeListOfDate(Request(kPastDay, false, true));
            EXPECT_EQ(result.fromCache, fromCache);
            ASSERT_EQ(result.rows.size(), 3u);
            EXPECT_EQ(result.rows[0].row.Text(0), "2");
            EXPECT_EQ(result.rows[1].row.Text(0), "") << "no \"0\" for a count that did not come";
            EXPECT_EQ(result.rows[2].row.Text(0), "2");
        }
        EXPECT_EQ(ReadCachedThemeDay(kPastDay)->at(1).ztsl, "") << "no count stored for it either";
        ASSERT_TRUE(WriteDataFile(ThemeListCachePath(), "{}"));
    }
}

TEST_F(ThemeListLoadTest, FailedAnswersAndABrokenCache) {
    // A failed ranking: nothing shown, the day not recorded, the root member still written.
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                   CannedAnswer{500, "", {}, "oops"});
    const ThemeListResult failed = LoadThemeListOfDate(Request(kPastDay));
    EXPECT_TRUE(failed.failed) << "an empty list for a ranking that did not come";
    EXPECT_TRUE(failed.rows.empty());
    EXPECT_FALSE(failed.firstTheme);
    EXPECT_EQ(ReadDataFile(ThemeListCachePath()), R"({"题材列表":{}})");

    // A failed sub-plate request (a 500, also with a body that parses; an answer without the list): the
    // row is shown without the marker, but the day is not stored, so the next showing asks again and
    // stores the real count.
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                   OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    for (const CannedAnswer& subFailed :
         {CannedAnswer{500, "", {}, ""}, CannedAnswer{500, "", {}, R"({"List":[]})"},
          OkAnswer(R"({"List":{}})"), OkAnswer(R"({"errcode":"0"})")}) {
        SCOPED_TRACE(subFailed.body);
        server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=SonPlate_Info&PlateID=801001", subFailed);
        const ThemeListResult web = LoadThemeListOfDate(Request(kPastDay));
        EXPECT_FALSE(web.failed);
        ASSERT_EQ(web.rows.size(), 3u) << "shown with what came";
        EXPECT_FALSE(web.rows[0].hasSubPlates);
        EXPECT_FALSE(ReadCachedThemeDay(kPastDay))
            << "a day with a failed sub-plate request is no complete day";
    }
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=SonPlate_Info&PlateID=801001",
                   OkAnswer(ReadFixture("sectors/sub_plates.json")));
    server_.ForgetRequests();
    const ThemeListResult retried = LoadThemeListOfDate(Request(kPastDay));
    EXPECT_FALSE(retried.fromCache);
    EXPECT_EQ(server_.RequestCount(), 4u) << "the ranking and its sub-plates are asked for again";
    EXPECT_TRUE(retried.rows[0].hasSubPlates);
    EXPECT_EQ(ReadCachedThemeDay(kPastDay)->at(0).zbk, "2");

    // A broken cache is left byte for byte; the day comes from the web each time.
    ASSERT_TRUE(WriteDataFile(ThemeListCachePath(), "{broken"));
    server_.Reset();
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                   OkAnswer(ReadFixture("sectors/theme_ranking.json")));
    const ThemeListResult again = LoadThemeListOfDate(Request(kPastDay));
    EXPECT_EQ(again.rows.size(), 3u);
    EXPECT_FALSE(again.fromCache);
    EXPECT_EQ(ReadDataFile(ThemeListCachePath()), "{broken");
}

// A ranking answer of `n` plates 900000, 900001, ...
std::string LongRanking(int n) {
    std::string list;
    for (int i = 0; i < n; ++i)
        list += (i ? "," : "") + std::string(R"([")") + std::to_string(900000 + i) + R"(","题材)" +
                std::to_string(i) + R"(","1",0,0,0,"1",0,0,0,0,"1"])";
    return R"({"list":[)" + list + "]}";
}

TEST_F(ThemeListLoadTest, AnAnswerIsCutToTheRowsItsRequestAsksFor) {
    for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory})
        server_.Answer("GET", Path(host), "a=RealRankingInfo", OkAnswer(LongRanking(500)));
    for (const std::string& day : {kToday, kPastDay}) {
        server_.ForgetRequests();
        const ThemeListResult result = LoadThemeListOfDate(Request(day));
        ASSERT_EQ(result.rows.size(), 21u) << day << ": st=21";
        EXPECT_EQ(result.rows.back().row.Text(0), "21");
        EXPECT_EQ(server_.RequestCount(), 22u) << day << ": one sub-plate request per shown row";
    }
    EXPECT_EQ(ReadCachedThemeDay(kPastDay)->size(), 21u);
}

TEST_F(ThemeListLoadTest, RowsWithoutACodeOrANameAreNoThemes) {
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                   OkAnswer(ReadFixture("sectors/theme_ranking_blank_rows.json")));
    const ThemeListResult web = LoadThemeListOfDate(Request(kPastDay));
    ASSERT_EQ(web.rows.size(), 3u);
    EXPECT_EQ(web.rows[0].code, "801001");
    EXPECT_EQ(web.rows[1].code, "801002");
    EXPECT_EQ(web.rows[2].code, "801003");
    EXPECT_EQ(web.rows[2].row.Text(0), "3");
    EXPECT_EQ(server_.RequestCount(), 4u) << "sub-plate requests only for the shown themes";
    for (const RecordedRequest& r : server_.Requests())
        EXPECT_EQ(r.query.find("PlateID=&"), std::string::npos);
    const auto stored = ReadCachedThemeDay(kPastDay);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 3u);
    EXPECT_EQ(CacheBytes(), Utf8ToGbk(kCachedPastDay)) << "no blank record stored";

    // An answer of blank rows only: the day failed, nothing is shown, asked for or stored.
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                   OkAnswer(R"({"list":[[null,null,null],["","x"],["801001",null],["801001",""]]})"));
    server_.ForgetRequests();
    const ThemeListResult blank = LoadThemeListOfDate(Request("2024-02-06"));
    EXPECT_TRUE(blank.rows.empty());
    EXPECT_FALSE(blank.failed) << "the answer came: a day without a theme";
    EXPECT_FALSE(blank.firstTheme);
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_FALSE(ReadCachedThemeDay("2024-02-06"));

    // Blank records stored by an earlier run are not shown; a day of nothing else is asked for again.
    ASSERT_TRUE(WriteDataFile(
        ThemeListCachePath(),
        R"({"题材列表":{"2024-02-05":[{"tcmc":"","tcdm":"","tcqd":"","ztsl":"","zbk":"0","zf":"+","zlje":"0万"},)"
        R"({"tcmc":"机器人","tcdm":"801001","tcqd":"1","ztsl":"","zbk":"2","zf":"+1.50","zlje":"1亿"}],)"
        R"("2024-02-02":[{"tcmc":"","tcdm":"801001","tcqd":"","ztsl":"","zbk":"0","zf":"+","zlje":"0万"}]}})"));
    server_.ForgetRequests();
    const ThemeListResult cached = LoadThemeListOfDate(Request("2024-02-05"));
    EXPECT_TRUE(cached.fromCache);
    ASSERT_EQ(cached.rows.size(), 1u);
    EXPECT_EQ(cached.rows[0].code, "801001");
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_FALSE(LoadThemeListOfDate(Request("2024-02-02")).fromCache);
    EXPECT_GE(server_.RequestCount(), 1u);
}

TEST_F(ThemeListLoadTest, RepeatedRowsAreNoNewThemesAndAMissingChangeNoFigure) {
    server_.Answer("GET", Path(KaiPanLaHost::kHistory), "a=RealRankingInfo",
                   OkAnswer(ReadFixture("sectors/theme_ranking_repeats.json")));
    const ThemeListResult web = LoadThemeListOfDate(Request(kPastDay));
    ASSERT_EQ(web.rows.size(), 3u);
    const char* codes[] = {"801001", "801002", "801003"};
    const char* changes[] = {"+1.50%", "", "+0.50%"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(web.rows[i].code, codes[i]);
        EXPECT_EQ(web.rows[i].row.Text(0), std::to_string(i + 1));
        EXPECT_EQ(web.rows[i].row.Text(3), changes[i]) << codes[i];
    }
    EXPECT_EQ(server_.RequestCount(), 4u) << "one sub-plate request per plate";
    const auto stored = ReadCachedThemeDay(kPastDay);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 3u);
    EXPECT_EQ((*stored)[1].zf, "") << "a missing change is stored as none, not as a lone sign";
    EXPECT_EQ(LoadThemeListOfDate(Request(kPastDay)).rows.size(), 3u);

    // Repeats and lone signs stored by an earlier run show once and without a sign.
    ASSERT_TRUE(WriteDataFile(
        ThemeListCachePath(),
        R"({"题材列表":{"2024-02-05":[{"tcmc":"机器人","tcdm":"801001","tcqd":"1","ztsl":"","zbk":"2","zf":"+",)"
        R"("zlje":"1亿"},{"tcmc":"机器人","tcdm":"801001","tcqd":"1","ztsl":"","zbk":"2","zf":"+","zlje":"1亿"}]}})"));
    server_.ForgetRequests();
    const ThemeListResult cached = LoadThemeListOfDate(Request("2024-02-05"));
    EXPECT_TRUE(cached.fromCache);
    ASSERT_EQ(cached.rows.size(), 1u);
    EXPECT_EQ(cached.rows[0].row.Text(3), "");
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST(ThemeListFormatTest, AChangeWithoutANumberShowsNoFigure) {
    for (const char* change : {"", "null", "-", "+"}) {
        const ThemeListRecord record = MakeThemeRecord({"801001", "机器人", "123", "5000", change}, "", "2");
        EXPECT_EQ(record.zf, "") << change;
        EXPECT_EQ(BuildThemeListRow(record, "1").row.Text(3), "") << change;
    }
}

}  // namespace
