// The boom reason of a theme day: which form is sent, and which entry of the answer gives the reason.
#include "harvane/mining/boom_reason.h"

#include <gtest/gtest.h>

#include "common/clock.h"
#include "harvane/state/globals.h"
#include "support/test_server.h"

namespace {

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kHistory = "/apphis.longhuvip.com/w1/api/index.php";
const std::string kLiveQuery =
    "a=GetBaseFaceListZDEvnArtNew&apiv=w29&c=ZhiShuL2Data&StockID=801235&PhoneOSNew=1"
    "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&";
const std::string kHistoryQuery =
    "a=GetDayBaseFaceListZDEvnArt&st=10&apiv=w28&Type=0&c=ZhiShuKLine&StockID=801235&IsBoom=0&PhoneOSNew=1"
    "&Index=0&";

const char* const kHistoryAnswer = R"({"List":[
    {"Date":"2024-05-10","BoomReason":"\u653f\u7b56\u5229\u597d"},
    {"Date":"2024-05-09","BoomReason":"first of the ninth"},
    {"Date":"2024-05-09 15:00","BoomReason":"second of the ninth"},
    {"Date":null,"BoomReason":"no date"}],"errcode":"0"})";

TEST(BoomReasonAnswer, FirstDatedEntryThatHoldsTheDayWins) {
    struct Case {
        std::string answer;
        bool live;
        std::string day, reason;
        bool came;  // an answer, told apart from a failed request
    };
    for (const Case& c : std::vector<Case>{
             {kHistoryAnswer, false, "05-09", "first of the ninth", true},
             {kHistoryAnswer, false, "2024-05-10", "政策利好", true},
             {kHistoryAnswer, false, "05-08", "", true},
             {kHistoryAnswer, false, "", "", true},
             {R"({"List":[]})", false, "05-09", "", true},
             {R"({"List":{"Date":"2024-05-09"}})", false, "05-09", "", false},
             {R"({"errcode":"1"})", false, "05-09", "", false},
             {"", false, "05-09", "", false},
             {"<html>502</html>", true, "", "", false},
             {R"({"BoomReason":"live reason","List":[]})", true, "05-09", "live reason", true},
             {R"({"BoomReason":null})", true, "05-09", "", true},
             // Only the ten entries the history form asks for (st=10) are looked at.
             {R"({"List":[{},{},{},{},{},{},{},{},{},{},{"Date":"2024-05-09","BoomReason":"past st"}]})",
              false, "05-09", "", true},
         }) {
        SCOPED_TRACE(c.answer + " / " + c.day);
        EXPECT_EQ(ReadBoomReason(c.answer, c.live, c.day), c.reason);
        const std::optional<std::string> read = ReadBoomReasonAnswer(c.answer, c.live, c.day);
        EXPECT_EQ(read.has_value(), c.came);
        if (read) {
            EXPECT_EQ(*read, c.reason);
        }
    }
}

class BoomReasonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        SetTestClock(MakeDateTime(2024, 5, 10, 10, 0));  // the newest grid day, being traded
        themeDayList.Set({"2024-04-24", "2024-04-25", "2024-04-26", "2024-04-29", "2024-04-30", "2024-05-06",
                          "2024-05-07", "2024-05-08", "2024-05-09", "2024-05-10"});
        currentTradingDate.Set("2024-05-10");
        pickedTheme.Set({"机器人", "801235", 10});  // the plate of the theme picked
        server_.Answer("GET", kLive, OkAnswer(R"({"BoomReason":"live reason"})"));
        server_.Answer("GET", kHistory, OkAnswer(kHistoryAnswer));
    }
    void TearDown() override {
        ClearTestClock();
        InitGlobals();
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
};

TEST_F(BoomReasonTest, LiveFormOnlyForTheDayBeingTraded) {
    EXPECT_EQ(LoadStockBoomReason("机器人", 10, "05-10"), "live reason");
    EXPECT_EQ(server_.LastRequest().path, kLive);
    EXPECT_EQ(server_.LastRequest().query, kLiveQuery);

    EXPECT_EQ(LoadStockBoomReason("机器人", 9, "05-09"), "first of the ninth");
    EXPECT_EQ(server_.LastRequest().path, kHistory);
    EXPECT_EQ(server_.LastRequest().query, kHistoryQuery);

    // The trading date lags the tenth grid day (the program started before the feed listed it): that day
    // is still the newest trading day known, asked live.
    currentTradingDate.Set("2024-05-09");
    tradingDaysText.Set("2024-05-09\r\n2024-05-08");
    EXPECT_EQ(LoadStockBoomReason("机器人", 10, "05-10"), "live reason");
    EXPECT_EQ(server_.LastRequest().path, kLive);
    // The clock has left the tenth grid day (after midnight, the Saturday, Monday before the program knows
    // it): it is over, asked dated.
    for (const double now : {MakeDateTime(2024, 5, 11, 0, 30), MakeDateTime(2024, 5, 11, 12, 0),
                             MakeDateTime(2024, 5, 13, 10, 0)}) {
        SetTestClock(now);
        EXPECT_EQ(LoadStockBoomReason("机器人", 10, "05-10"), "政策利好");
        EXPECT_EQ(server_.LastRequest().path, kHistory);
    }
    SetTestClock(MakeDateTime(2024, 5, 10, 16, 0));
    EXPECT_EQ(LoadStockBoomReason("机器人", 10, "05-10"), "live reason");
    EXPECT_EQ(server_.LastRequest().path, kLive);
    // A later trading day known: the tenth grid day is a past day, asked dated.
    tradingDaysText.Set("2024-05-13\r\n2024-05-10\r\n2024-05-09");
    EXPECT_EQ(LoadStockBoomReason("机器人", 10, "05-10"), "政策利好");
    EXPECT_EQ(server_.LastRequest().path, kHistory);
    // A grid of the days up to 05-09 whose end the chart was stepped back to: 05-09 is the trading date
    // then, but the later 05-10 is known; its reason is asked dated, not today's live one.
    tradingDaysText.Set("2024-05-10\r\n2024-05-09\r\n2024-05-08");
    themeDayList.Set({"2024-04-23", "2024-04-24", "2024-04-25", "2024-04-26", "2024-04-29", "2024-04-30",
                      "2024-05-06", "2024-05-07", "2024-05-08", "2024-05-09"});
    EXPECT_EQ(LoadStockBoomReason("机器人", 10, "05-09"), "first of the ninth");
    EXPECT_EQ(server_.LastRequest().path, kHistory);
}

// The day being traded is asked live whichever column shows it, or none: a grid of fewer days, and a grid
// a reload has emptied while the pick of that day still loads. Its date decides, not the grid.
TEST_F(BoomReasonTest, TheDayBeingTradedIsAskedLiveWhereverTheGridShowsIt) {
    const struct {
        const char* what;
        TextList grid;
    } cases[] = {
        {"the third of three days", {"2024-05-08", "2024-05-09", "2024-05-10"}},
        {"a grid emptied by a reload", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        themeDayList.Set(c.grid);
        EXPECT_EQ(LoadStockBoomReason(std::string("2024-05-10"), "05-10"), "live reason");
        EXPECT_EQ(server_.LastRequest().path, kLive);
        EXPECT_EQ(server_.LastRequest().query, kLiveQuery);
        EXPECT_EQ(LoadStockBoomReason(std::string("2024-05-09"), "05-09"), "first of the ninth");
        EXPECT_EQ(server_.LastRequest().path, kHistory);
    }
    themeDayList.Set({"2024-05-08", "2024-05-09", "2024-05-10"});
    EXPECT_EQ(LoadStockBoomReason("机器人", 3, "05-10"), "live reason");
    EXPECT_EQ(server_.LastRequest().path, kLive);
}

TEST_F(BoomReasonTest, AFailedRequestOrABadCodeGivesNoReason) {
    server_.Answer("GET", kHistory, CannedAnswer{502, "", {}, "<html>bad gateway</html>"});
    EXPECT_EQ(LoadStockBoomReason("机器人", 9, "05-09"), std::nullopt);  // no answer, told apart
    EXPECT_EQ(QueryBoomReason("801235", false, "05-09"), "");            // the sector window's form
    const std::size_t sent = server_.RequestCount();
    for (const char* code : {"", "801235&IsBoom=1", "80 1235"}) {
        pickedTheme.Set({"机器人", code, 9});
        EXPECT_EQ(LoadStockBoomReason("机器人", 9, "05-09"), "");  // nothing asked: no failure
    }
    EXPECT_EQ(server_.RequestCount(), sent);
    // A plain stock code passes, in either form.
    EXPECT_EQ(QueryBoomReason("600001", true, "2024-05-10"), "live reason");
    EXPECT_NE(server_.LastRequest().query.find("&StockID=600001&"), std::string::npos);
}

}  // namespace
