#include "quelline/alert_poll.h"

#include <gtest/gtest.h>

#include "common/json_reader.h"
#include "feed_builder.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"

namespace {

TEST(FindTextEx, GivesGbkPositionsOrMinusOne) {
    struct Case {
        const char* text;
        const char* search;
        int start;
        bool ignoreCase;
        int position;
    };
    for (const Case& c : {
             Case{"*ST中远", "ST", 1, false, 2},
             Case{"银行st", "ST", 1, true, 5},
             Case{"银行st", "ST", 1, false, -1},
             Case{"ＳＴ", "ST", 1, true, -1},  // full-width letters are not ASCII
             Case{"abcabc", "abc", 2, false, 4},
             Case{"", "a", 1, false, -1},
             Case{"abc", "", 1, false, -1},
         })
        EXPECT_EQ(FindTextEx(c.text, c.search, c.start, c.ignoreCase), c.position)
            << c.text << " / " << c.search;
}

TEST(PercentText, RoundsToTwoDecimalsWithoutTrailingZeros) {
    struct Case {
        double fraction;
        const char* text;
    };
    for (const Case& c : {Case{0.0312, "3.12"}, Case{0.03, "3"}, Case{0.05, "5"}, Case{-0.0312, "-3.12"},
                          Case{0.011, "1.1"}, Case{0.1001, "10.01"}, Case{0, "0"}, Case{-0.0000001, "0"}})
        EXPECT_EQ(PercentText(c.fraction), c.text) << c.fraction;
}

TEST(AlertTimeOfDay, ReadsSecondsAndMilliseconds) {
    EXPECT_EQ(AlertTimeOfDay("1695868265"), "10:31:05");
    EXPECT_EQ(AlertTimeOfDay(""), "");
    EXPECT_EQ(AlertTimeOfDay("x"), "");
}

TEST(PlateAlertRow, WritesChangesAndColours) {
    PlateColours colours = InitialPlateColours();
    PlateAlert rise;
    rise.timeOfDay = "10:31:05";
    rise.type = "11000";
    rise.name = "机器人";
    rise.change = 0.05;
    rise.related[0] = {"埃斯顿", "002747.SZ", 0.011};
    rise.related[1] = {"三花智控", "002050.SZ", -0.011};
    AlertRowTexts row = BuildPlateAlertRow(rise, colours);
    EXPECT_EQ(row[0].text, "10:31:05");
    EXPECT_EQ(row[0].argb, 0xFFCECEDAu);
    EXPECT_EQ(row[1].text, "机器人");
    EXPECT_EQ(row[1].argb, colours[kPlateNameNormal]);
    EXPECT_EQ(row[2].text, "5%");
    EXPECT_EQ(row[2].argb, colours[kPlateChangeUp]);
    EXPECT_EQ(row[3].text, "板块拉升");
    EXPECT_EQ(row[3].argb, colours[kPlateAlertUp]);
    EXPECT_EQ(row[4].text, "埃斯顿(002747.SZ)");
    EXPECT_EQ(row[4].argb, colours[kPlateStockNormal]);
    EXPECT_EQ(row[8].text, "+1.1%");
    EXPECT_EQ(row[8].argb, colours[kPlateStockUp]);
    EXPECT_EQ(row[9].text, "-1.1%");
    EXPECT_EQ(row[9].argb, colours[kPlateStockDown]);
    // A missing related stock: the brackets, and no change rather than +0%.
    EXPECT_EQ(row[6].text, "()");
    EXPECT_EQ(row[10].text, "");
    rise.related[2] = {"汇川技术", "300124.SZ", 0.0};
    EXPECT_EQ(BuildPlateAlertRow(rise, colours)[10].text, "+0%");
    rise.related[2] = {};
    for (int e : {7, 11, 12, 13, 14, 15, 16, 17, 18}) EXPECT_EQ(row[e].text, "") << e;

    // A rise whose change is negative is drawn in the falling colour.
    rise.change = -0.002;
    EXPECT_EQ(BuildPlateAlertRow(rise, colours)[2].argb, colours[kPlateChangeDown]);

    PlateAlert dive = rise;
    dive.type = "11001";
    dive.change = -0.0312;
    row = BuildPlateAlertRow(dive, colours);
    EXPECT_EQ(row[2].text, "-3.12%");
    EXPECT_EQ(row[2].argb, colours[kPlateChangeDown]);
    EXPECT_EQ(row[3].text, "板块跳水");
    EXPECT_EQ(row[3].argb, colours[kPlateAlertDown]);
    // A dive of a plate that is still up shows its real change, in the falling colour.
    dive.change = 0.012;
    row = BuildPlateAlertRow(dive, colours);
    EXPECT_EQ(row[2].text, "1.2%");
    EXPECT_EQ(row[2].argb, colours[kPlateChangeDown]);
}

class AlertPollTest : public ::testing::Test {
  protected:
    AlertPollResult Poll(const std::string& answer) {
        return RunAlertPoll(answer, input, reader, ids, spoken, queue);
    }
    static std::vector<std::string> Names(const AlertPollResult& r) {
        std::vector<std::string> names;
        for (const AlertItem& item : r.items)
            names.push_back(item.isPlate ? item.plate.name : item.stock.name);
        return names;
    }
    AlertPollInput input;
    JsonReader reader;
    EntryList ids, spoken;
    Guarded<std::string> queue;
};

TEST_F(AlertPollTest, VisitsEventsFromTheLastMemberToTheFirst) {
    const AlertPollResult r = Poll(ReadFixture("quelline/feed_five.json"));
    ASSERT_TRUE(r.answerRead);
    // Each item goes on top in turn, so the first member (机器人) ends first in the list; the Beijing
    // stock is left out.
    EXPECT_EQ(Names(r), (std::vector<std::string>{"平安银行", "光伏", "浦发银行", "机器人"}));
    EXPECT_EQ(ids.Text(), "41230\r\n41231\r\n41232\r\n41233\r\n41234\r\n");
    const PlateAlert& robots = r.items[3].plate;
    EXPECT_EQ(robots.id, "41234");
    EXPECT_EQ(robots.type, "11000");
    EXPECT_EQ(robots.timeOfDay, "10:31:05");
    EXPECT_DOUBLE_EQ(robots.change.value_or(0), 0.0312);
    EXPECT_EQ(robots.related[2].name, "三花智控");
    EXPECT_EQ(robots.related[2].symbol, "002050.SZ");
    EXPECT_DOUBLE_EQ(robots.related[2].change.value_or(0), -0.011);
    const StockAlert& bank = r.items[2].stock;
    EXPECT_EQ(bank.type, "10001");
    EXPECT_EQ(bank.symbol, "600000.SS");
    EXPECT_EQ(bank.change, "0.1");
    EXPECT_EQ(bank.timeOfDay, "10:30:42");
    // Hot topics off: the related plates, each after two blanks.
    EXPECT_EQ(bank.topics, "  银行  上海国资");

    // The same answer again adds nothing.
    const AlertPollResult again = Poll(ReadFixture("quelline/feed_five.json"));
    EXPECT_TRUE(again.answerRead);
    EXPECT_TRUE(again.items.empty());
    EXPECT_EQ(ids.Count(), 5u);
}

TEST_F(AlertPollTest, IdsAreComparedWhole) {
    Poll(feed::Answer({feed::Plate("41234", "11000", "机器人", "0.01")}));
    const AlertPollResult r = Poll(feed::Answer(
        {feed::Plate("123", "11000", "芯片", "0.01"), feed::Plate("", "11000", "无编号", "0.01")}));
    // "123" is new although "41234" holds it; an event without an id is never shown.
    EXPECT_EQ(Names(r), (std::vector<std::string>{"芯片"}));
    EXPECT_EQ(ids.Text(), "41234\r\n123\r\n");
}

TEST_F(AlertPollTest, NamesHoldingStAreRecordedButNotShown) {
    input.speak = true;
    const AlertPollResult r = Poll(feed::Answer({
        feed::Plate("1", "11000", "ST板块", "0.01"),
        feed::StockEvent("2", "10001", "*st海航", "600221.SS", "0.05"),
        feed::StockEvent("3", "10001", "浦发银行", "600000.SS", "0.1"),
    }));
    EXPECT_EQ(Names(r), (std::vector<std::string>{"浦发银行"}));
    EXPECT_EQ(ids.Count(), 3u);
    EXPECT_EQ(queue.Get(), "浦发银行封涨停板\r\n");
}

TEST_F(AlertPollTest, AnswersThatAreNoJsonStopThePoll) {
    for (const char* answer : {"", "<html>502</html>", "{\"data\":[", "no canned answer"}) {
        EXPECT_FALSE(Poll(answer).answerRead) << answer;
    }
    // JSON without "data" adds nothing, and polling goes on.
    const AlertPollResult r = Poll(R"({"code":50000,"message":"busy"})");
    EXPECT_TRUE(r.answerRead);
    EXPECT_TRUE(r.items.empty());
}

TEST_F(AlertPollTest, BeijingStocksAreNeitherShownNorQueued) {
    input.speak = true;
    const AlertPollResult r =
        Poll(feed::Answer({feed::StockEvent("1", "10009", "诺思兰德", "430047.BJ", "0.07")}));
    EXPECT_TRUE(r.items.empty());
    EXPECT_EQ(queue.Get(), "");
}

TEST_F(AlertPollTest, CustomModePassesOnlyStocksOfTheWatchedBlocks) {
    TempFolder folder;
    folder.Write("自选.blk", "\r\n1600000\r\n0000651\r\n0000002\r\n");
    input.allStocks = false;
    std::string watched = folder.Read("自选.blk") + "\r\n";
    input.readWatchedBlocks = [&] { return watched; };
    const AlertPollResult r = Poll(feed::Answer({
        feed::StockEvent("1", "10001", "浦发银行", "600000.SS", "0.1"),
        feed::StockEvent("2", "10001", "平安银行", "000001.SZ", "0.1"),
        feed::StockEvent("3", "10001", "万科A", "000002.SZ", "0.1"),
        // 000065 stands inside the line of 000651 but is not in the block.
        feed::StockEvent("4", "10001", "北方国际", "000065.SZ", "0.1"),
    }));
    EXPECT_EQ(Names(r), (std::vector<std::string>{"万科A", "浦发银行"}));

    // A block file that cannot be read holds no stock.
    watched = "\r\n";
    EXPECT_TRUE(
        Poll(feed::Answer({feed::StockEvent("5", "10001", "浦发银行", "600000.SS", "0.1")})).items.empty());
}

TEST(WatchedBlocks, MatchWholeLines) {
    struct Case {
        const char* text;
        const char* code;
        bool holds;
    };
    for (const Case& c : {Case{"1600000\r\n", "600000", true}, Case{"0000651\r\n", "000065", false},
                          Case{"0000651\r\n", "000651", true}, Case{" 600000 \r\n", "600000", true},
                          Case{"16000001\r\n", "600000", false}, Case{"\r\n", "", false},
                          Case{"x600000\r\n", "600000", false}})
        EXPECT_EQ(WatchedBlocksHold(c.text, c.code), c.holds) << c.text << " / " << c.code;
}

TEST_F(AlertPollTest, SpeechQueueAndTrigger) {
    input.speak = true;
    // Two alerts of one stock queue its name once; plate alerts queue every time; the trigger comes at
    // the fifth event and hands the whole queue over.
    const AlertPollResult r = Poll(feed::Answer({
        feed::StockEvent("5", "10001", "浦发银行", "600000.SS", "0.1"),
        feed::Plate("4", "11001", "光伏", "-0.02"),
        feed::StockEvent("3", "10005", "浦发银行", "600000.SS", "0.09"),
        feed::Plate("2", "11000", "光伏", "0.02"),
        feed::Plate("1", "11000", "光伏", "0.02"),
    }));
    EXPECT_EQ(r.items.size(), 5u);
    const std::string queued = "光伏板块拉升\r\n光伏板块拉升\r\n浦发银行逼近涨停\r\n光伏板块跳水\r\n";
    EXPECT_EQ(queue.Get(), queued);
    ASSERT_TRUE(r.handedOver);
    EXPECT_EQ(*r.handedOver, queued);
    EXPECT_TRUE(r.startSpeech);
    EXPECT_EQ(spoken.Text(), queued + "\r\n");

    // The same queue text later is not handed over again.
    const AlertPollResult same =
        Poll(feed::Answer({feed::Plate("5", "11000", "x", "0"), feed::Plate("4", "11000", "x", "0"),
                           feed::Plate("3", "11000", "x", "0"), feed::Plate("2", "11000", "x", "0"),
                           feed::Plate("1", "11000", "x", "0")}));
    EXPECT_FALSE(same.handedOver);

    // A queue that is only a part of an earlier one is new and is handed over.
    queue.Set("光伏板块跳水\r\n");
    const AlertPollResult part =
        Poll(feed::Answer({feed::Plate("5", "11000", "x", "0"), feed::Plate("4", "11000", "x", "0"),
                           feed::Plate("3", "11000", "x", "0"), feed::Plate("2", "11000", "x", "0"),
                           feed::Plate("1", "11000", "x", "0")}));
    ASSERT_TRUE(part.handedOver);
    EXPECT_EQ(*part.handedOver, "光伏板块跳水\r\n");
}

TEST_F(AlertPollTest, FourEventsStartNoSpeech) {
    input.speak = true;
    const AlertPollResult r = Poll(feed::Answer(
        {feed::Plate("4", "11000", "光伏", "0.02"), feed::Plate("3", "11000", "芯片", "0.02"),
         feed::Plate("2", "11000", "银行", "0.02"), feed::Plate("1", "11000", "机器人", "0.02")}));
    EXPECT_EQ(r.items.size(), 4u);
    EXPECT_FALSE(r.handedOver);
    EXPECT_FALSE(queue.Get().empty());  // waits for a later poll
}

TEST_F(AlertPollTest, NothingIsQueuedWithSpeechOff) {
    const AlertPollResult r = Poll(ReadFixture("quelline/feed_five.json"));
    EXPECT_EQ(r.items.size(), 4u);
    EXPECT_EQ(queue.Get(), "");
    EXPECT_FALSE(r.handedOver);
    // With speech off, a queue text left from earlier is still handed over (but not spoken).
    queue.Set("浦发银行封涨停板\r\n");
    const AlertPollResult later = Poll(ReadFixture("quelline/feed_five.json"));
    ASSERT_TRUE(later.handedOver);
    EXPECT_FALSE(later.startSpeech);
}

// The feed is asked for five events: members past data[4] are no answer to it, however many come.
TEST_F(AlertPollTest, ReadsOnlyTheFiveEventsAskedFor) {
    input.speak = true;
    std::vector<std::string> events;
    for (int k = 0; k < 8; ++k)
        events.push_back(feed::Plate(std::to_string(100 - k), "11000", "板块" + std::to_string(k), "0.01"));
    const AlertPollResult r = Poll(feed::Answer(events));
    // data[4] first, data[0] last, so the newest ends on top.
    EXPECT_EQ(Names(r), (std::vector<std::string>{"板块4", "板块3", "板块2", "板块1", "板块0"}));
    EXPECT_EQ(ids.Text(), "96\r\n97\r\n98\r\n99\r\n100\r\n");
    // The speech trigger falls on data[0], with the five events queued.
    ASSERT_TRUE(r.handedOver);
    EXPECT_EQ(*r.handedOver,
              "板块4板块拉升\r\n板块3板块拉升\r\n板块2板块拉升\r\n板块1板块拉升\r\n板块0板块拉升\r\n");
}

// A plate a stock event names twice is one plate of its hot-topic text.
TEST_F(AlertPollTest, RelatedPlatesCountOnce) {
    input.themeReasonText = "银行-降准落地\r\n上海国资-国企改革\r\n";
    struct Case {
        bool hotTopics;
        const char* topics;
    };
    int id = 0;
    for (const Case& c : {Case{false, "  银行  上海国资"}, Case{true, "银行-降准落地^上海国资-国企改革^"}}) {
        input.hotTopics = input.themeReasons = c.hotTopics;
        const AlertPollResult r =
            Poll(feed::Answer({feed::StockEvent(std::to_string(++id), "10001", "浦发银行", "600000.SS", "0.1",
                                                {"银行", "银行", "上海国资", "银行"})}));
        ASSERT_EQ(r.items.size(), 1u);
        EXPECT_EQ(r.items[0].stock.topics, c.topics);
    }
}

TEST(StockTopics, FollowTheHotTopicBoxes) {
    AlertPollInput input;
    input.themeReasonText = "银行-降准落地\r\n上海国资-国企改革\r\n";
    input.hotConceptText = "600000.SS|浦发银行fg银行fg|rq融rq|gn银行|上海gn|zt首板zt\r\n";
    // Hot topics off: the related plates after two blanks each.
    EXPECT_EQ(StockConceptText("浦发银行", {"银行", "券商"}, input), "  银行  券商");
    // Hot topics and theme reasons: the reason line of each plate that has one, each followed by "^".
    input.hotTopics = true;
    input.themeReasons = true;
    EXPECT_EQ(StockConceptText("浦发银行", {"银行", "券商", "上海国资"}, input),
              "银行-降准落地^上海国资-国企改革^");
    // No reason found: the "gn" field of the stock's hot-concept line.
    EXPECT_EQ(StockConceptText("浦发银行", {"券商"}, input), "银行|上海");
    input.themeReasons = false;
    EXPECT_EQ(StockConceptText("浦发银行", {"银行"}, input), "银行|上海");
    // No line for the stock (or no name at all): empty.
    EXPECT_EQ(StockConceptText("平安银行", {}, input), "");
    EXPECT_EQ(StockConceptText("", {}, input), "");
}

}  // namespace
