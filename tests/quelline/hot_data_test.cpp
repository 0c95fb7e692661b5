#include "quelline/hot_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "common/clock.h"
#include "common/gbk.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "quelline/monitor_globals.h"
#include "quelline/monitor_window.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

namespace {

const std::string kRankingPath = "/apphwhq.longhuvip.com/w1/api/index.php";
const std::string kSurgePath = "/flash-api.xuangubao.cn/api/surge_stock/plates";
const std::string kLabelPath = "/flash-api.xuangubao.cn/api/stock_label/labels";

// A ranking answer: one row per code, name "股票<code>" (or the given names), 24 columns.
std::string Ranking(const std::vector<std::string>& codes, const std::vector<std::string>& names = {}) {
    std::string list;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string name = i < names.size() ? names[i] : "股票" + codes[i];
        std::string row = "[\"" + codes[i] + "\",\"" + name + "\",\"龙头\"," + (i % 2 ? "\"0\"" : "\"1\"") +
                          ",\"机器人、芯片\"";
        for (int c = 5; c < 23; ++c) row += ",0";
        row += ",\"首板\"]";
        list += (list.empty() ? "" : ",") + row;
    }
    return R"({"list":[)" + list + "]}";
}

std::vector<std::string> Codes(int n, int first = 600000) {
    std::vector<std::string> codes;
    for (int i = 0; i < n; ++i) codes.push_back(std::to_string(first + i));
    return codes;
}

class HotDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProgramFolder(folder.Path());
        InitMonitorGlobals();
        hotDataFirstRun = 1;
    }
    void TearDown() override { SetProgramFolder(""); }
    std::string File(const char* name) { return GbkToUtf8(folder.Read(name)); }

    TempFolder folder;
    TestServer server;
    ScopedBaseUrl redirect{server};
};

TEST(HotDataTexts, RankingLinesAndCodeLines) {
    JsonReader r;
    ASSERT_TRUE(
        r.ParseJsonText(Ranking({"600000", "000001", "300750"}, {"浦发银行", "*ST平安", "宁德时代"})));
    const RankingTexts texts = BuildRankingTexts(r);
    EXPECT_EQ(texts.hotConcepts,
              "600000.SS|浦发银行fg龙头fg|rq融rq|gn机器人、芯片gn|zt首板zt\r\n"
              "300750.SZ|宁德时代fg龙头fg|rq融rq|gn机器人、芯片gn|zt首板zt\r\n");
    // The ST row counts in the codes.
    EXPECT_EQ(texts.codes, "600000.SS,000001.SZ,300750.SZ,");

    struct Case {
        int rows;
        std::vector<std::string> lines;  // as SplitLines gives them
        bool endsWithBreak;
    };
    for (const Case& c : {Case{45, {}, false}, Case{40, {}, true}}) {
        ASSERT_TRUE(r.ParseJsonText(Ranking(Codes(c.rows))));
        const std::string codes = BuildRankingTexts(r).codes;
        const std::vector<std::string> lines = SplitLines(codes);
        EXPECT_EQ(lines.size(), c.rows == 45 ? 3u : 2u);
        EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 20);
        EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 20);
        if (c.rows == 45) {
            EXPECT_EQ(lines[2], "600040.SS,600041.SS,600042.SS,600043.SS,600044.SS,");
        }
        EXPECT_EQ(codes.size() >= 2 && codes.compare(codes.size() - 2, 2, "\r\n") == 0, c.endsWithBreak);
    }

    // A row whose code has no market suffix (Beijing) is left out of both texts.
    ASSERT_TRUE(r.ParseJsonText(Ranking({"830799", "600000"})));
    EXPECT_EQ(BuildRankingTexts(r).codes, "600000.SS,");
    EXPECT_EQ(RankingSymbol("830799"), "");
    EXPECT_EQ(RankingSymbol("000001"), "000001.SZ");
}

TEST(HotDataTexts, LabelLines) {
    JsonReader r;
    ASSERT_TRUE(r.ParseJsonText(R"({"data":{
        "600000.SS":[{"label_name":"解禁","description":"三日后解禁","effect":"-1"},
                     {"label_name":"业绩","description":"预增"}],
        "000001.SZ":[{"label_name":"融资","description":"可融资","effect":"0"}],
        "300750.SZ":[],
        "a']['b":[{"label_name":"x","description":"y","effect":"1"}]}})"));
    EXPECT_EQ(BuildStockLabelLines(r, "600000.SS,000001.SZ,300750.SZ,002594.SZ,"),
              "600000.SS=解禁^三日后解禁^-1|业绩^预增^0\r\n000001.SZ=融资^可融资^0\r\n");
    // A symbol is a literal member name.
    EXPECT_EQ(BuildStockLabelLines(r, "a']['b,"), "a']['b=x^y^1\r\n");
}

TEST(HotDataTexts, ThemeReasons) {
    std::string text = "old";
    EXPECT_FALSE(BuildThemeReasonText("<html>", text));
    EXPECT_EQ(text, "old");
    ASSERT_TRUE(BuildThemeReasonText(
        R"({"data":{"items":[{"id":1,"name":"机器人","description":"人形机器人量产"},{"id":-1,"name":"公告"}]}})",
        text));
    EXPECT_EQ(text, "机器人-人形机器人量产\r\n公告-\r\n");
}

// A row whose key an earlier row of the same answer holds is no new row: a stock listed again, a plate
// named again, a label of a symbol named again.
TEST(HotDataTexts, RepeatedRowsAreNoNewRows) {
    JsonReader r;
    ASSERT_TRUE(r.ParseJsonText(Ranking({"600000", "000001", "600000", "000001"})));
    const RankingTexts texts = BuildRankingTexts(r);
    EXPECT_EQ(texts.codes, "600000.SS,000001.SZ,");
    EXPECT_EQ(SplitLines(texts.hotConcepts).size(), 2u);

    std::string reasons;
    ASSERT_TRUE(BuildThemeReasonText(R"({"data":{"items":[{"name":"机器人","description":"量产"},
        {"name":"芯片","description":"涨价"},{"name":"机器人","description":"又一条"}]}})",
                                     reasons));
    EXPECT_EQ(reasons, "机器人-量产\r\n芯片-涨价\r\n");

    ASSERT_TRUE(r.ParseJsonText(R"({"data":{"600000.SS":[
        {"label_name":"解禁","description":"三日后解禁","effect":"-1"},{"label_name":"业绩","description":"预增"},
        {"label_name":"解禁","description":"再一次","effect":"1"}]}})"));
    EXPECT_EQ(BuildStockLabelLines(r, "600000.SS,"), "600000.SS=解禁^三日后解禁^-1|业绩^预增^0\r\n");
}

TEST_F(HotDataTest, RefreshWritesTheFilesAndKeepsThemOnFailures) {
    server.Answer("POST", kRankingPath, Ranking(Codes(45)));
    server.Answer("GET", kSurgePath, R"({"data":{"items":[{"name":"机器人","description":"量产"}]}})");
    RefreshHotData();
    const RecordedRequest ranking = server.Requests()[0];
    EXPECT_EQ(ranking.method, "POST");
    EXPECT_EQ(ranking.body.substr(0, 42), "Order=1&a=RealRankingInfo_W8&st=5000&c=New");
    EXPECT_EQ(hotDataFirstRun, 0);
    EXPECT_EQ(SplitLines(File("股票代码.txt")).size(), 3u);
    EXPECT_EQ(GetLineAt(File("热门概念.txt"), 1),
              "600000.SS|股票600000fg龙头fg|rq融rq|gn机器人、芯片gn|zt首板zt");
    EXPECT_EQ(GetLineAt(File("热门概念.txt"), 2),
              "600001.SS|股票600001fg龙头fg|rqrq|gn机器人、芯片gn|zt首板zt");
    EXPECT_EQ(File("题材上涨理由.txt"), "机器人-量产\r\n");
    EXPECT_EQ(themeReasonText.Get(), "机器人-量产\r\n");

    // Later runs never write 股票代码.txt; failed answers keep every file and text as they were.
    const std::string concepts = hotConceptText.Get();
    server.Answer("POST", kRankingPath, "<html>busy</html>");
    server.Answer("GET", kSurgePath, CannedAnswer{502, "", {}, ""});
    folder.Write("题材上涨理由.txt", "");
    RefreshHotData();
    EXPECT_EQ(hotConceptText.Get(), concepts);
    EXPECT_EQ(GetLineAt(File("热门概念.txt"), 1).substr(0, 10), "600000.SS|");
    EXPECT_EQ(File("题材上涨理由.txt"), "机器人-量产\r\n");  // written again from the text
    server.Answer("POST", kRankingPath, Ranking(Codes(5, 300001)));
    RefreshHotData();
    EXPECT_EQ(SplitLines(File("股票代码.txt")).size(), 3u);
    EXPECT_EQ(GetLineAt(File("热门概念.txt"), 1).substr(0, 10), "300001.SZ|");
}

// A refresh that starts while the last one still waits (the minute's tick during a slow start-up run)
// asks nothing and writes nothing: the files and texts are the running one's, never an older answer
// over a newer one.
TEST_F(HotDataTest, ARefreshWhileOneRunsAsksAndWritesNothing) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    server.Handle("POST", kRankingPath, [release](const RecordedRequest&, TestConnection& c) {
        for (int i = 0; i < 500 && !*release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c.Send(OkAnswer(Ranking(Codes(2))));
    });
    server.Answer("GET", kSurgePath, R"({"data":{"items":[{"name":"机器人","description":"量产"}]}})");
    std::thread first(RefreshHotData);
    ASSERT_TRUE(server.WaitForRequests(1));
    RefreshHotData();  // returns at once
    EXPECT_EQ(server.RequestCount(), 1u);
    *release = true;
    first.join();
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(GetLineAt(File("热门概念.txt"), 1).substr(0, 10), "600000.SS|");
    EXPECT_EQ(themeReasonText.Get(), "机器人-量产\r\n");
}

TEST_F(HotDataTest, LabelsForEveryCodeLine) {
    folder.Write("股票代码.txt", "600000.SS,000001.SZ,\r\n300750.SZ,\r\n002594.SZ,");
    folder.Write("个股标签.txt", Utf8ToGbk("300750.SZ=旧^旧标签^1\r\n"));
    server.Answer(
        "GET", kLabelPath, "symbols=600000.SS,000001.SZ,",
        OkAnswer(R"({"data":{"600000.SS":[{"label_name":"解禁","description":"三日后","effect":"-1"}]}})"));
    server.Answer("GET", kLabelPath, "symbols=300750.SZ,", CannedAnswer{500, "", {}, "oops"});
    server.Answer("GET", kLabelPath, "symbols=002594.SZ,", OkAnswer(R"({"data":{}})"));
    RefreshStockLabels();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].query, "symbols=600000.SS,000001.SZ,");
    EXPECT_EQ(requests[2].query, "symbols=002594.SZ,");
    // The failed line keeps its old labels.
    EXPECT_EQ(File("个股标签.txt"), "600000.SS=解禁^三日后^-1\r\n300750.SZ=旧^旧标签^1\r\n");
}

// A symbol that an earlier line of 股票代码.txt holds gets no second line in 个股标签.txt.
TEST_F(HotDataTest, ASymbolListedAgainGetsOneLabelLine) {
    folder.Write("股票代码.txt", "600000.SS,000001.SZ,\r\n600000.SS,\r\n");
    const std::string labels =
        R"({"data":{"600000.SS":[{"label_name":"解禁","description":"三日后","effect":"-1"}],)"
        R"("000001.SZ":[{"label_name":"融资","description":"可融资","effect":"0"}]}})";
    server.Answer("GET", kLabelPath, OkAnswer(labels));
    RefreshStockLabels();
    EXPECT_EQ(File("个股标签.txt"), "600000.SS=解禁^三日后^-1\r\n000001.SZ=融资^可融资^0\r\n");
}

TEST(HotDataTimer, StartsTheRefreshInTradingHoursOnly) {
    std::vector<std::string> started;
    SetMonitorWorkerStarter([&](const char* name, std::function<void()>) { started.push_back(name); });
    struct Case {
        int h, m, s;
        bool starts;
    };
    for (const Case& c : {Case{9, 24, 51, false}, Case{9, 24, 52, true}, Case{12, 0, 0, true},
                          Case{15, 3, 50, true}, Case{15, 3, 51, false}, Case{3, 0, 0, false}}) {
        started.clear();
        SetTestClock(MakeDateTime(2026, 12, 14, c.h, c.m, c.s));
        OnHotDataTimer();
        EXPECT_EQ(started.size(), c.starts ? 1u : 0u) << c.h << ":" << c.m << ":" << c.s;
    }
    ClearTestClock();
    SetMonitorWorkerStarter({});
}

TEST(MonitorLayout, FollowsTheWindowSize) {
    InitKit();
    MonitorWindow window;
    window.resize(500, 800);
    window.show();
    EXPECT_EQ(window.AlertList()->size(), QSize(490, 740));
    EXPECT_EQ(window.Panel()->size(), QSize(490, 750));
    EXPECT_EQ(window.Control<QWidget>("图片按钮_关闭")->x(), 468);
    EXPECT_EQ(window.Control<QWidget>("图片按钮_最小化")->x(), 445);
    EXPECT_EQ(window.Control<QWidget>("图片按钮_设置")->x(), 415);
    EXPECT_EQ(window.Control<QWidget>("选择框_置顶")->x(), 350);
}

}  // namespace

// One bad answer of a service never wipes, garbles or blows up a hot-data file: it is replaced only
// by an answer that holds rows, decoded by its charset, cut to what was asked.
TEST_F(HotDataTest, ABadLabelAnswerKeepsTheFile) {
    const std::string old = "600000.SS=解禁^三日后解禁^-1\r\n000001.SZ=融资^可融资^0\r\n";
    const std::string gbkLabels =
        Utf8ToGbk(R"({"data":{"600000.SS":[{"label_name":"业绩","description":"预增","effect":"1"}]}})");
    struct Case {
        const char* what;
        CannedAnswer answer;
    };
    for (const Case& c : std::vector<Case>{
             {"an array", OkAnswer("[1,2]")},
             {"no data", OkAnswer(R"({"code":20000,"message":"OK"})")},
             {"data is an array", OkAnswer(R"({"data":[]})")},
             {"labels are no array", OkAnswer(R"({"data":{"600000.SS":"解禁","000001.SZ":{}}})")},
             {"labels without names", OkAnswer(R"({"data":{"600000.SS":[{"description":"x"},null]}})")},
             {"GBK without a charset", OkAnswer(gbkLabels)},
             {"an error page", CannedAnswer{500, "", {}, R"({"data":{"600000.SS":[{"label_name":"错"}]}})"}},
         }) {
        SCOPED_TRACE(c.what);
        folder.Write("股票代码.txt", "600000.SS,000001.SZ,");
        folder.Write("个股标签.txt", Utf8ToGbk(old));
        server.Answer("GET", kLabelPath, c.answer);
        RefreshStockLabels();
        EXPECT_EQ(File("个股标签.txt"), old);
    }

    // A GBK answer that names its charset is read as every other answer is.
    server.Answer("GET", kLabelPath,
                  CannedAnswer{200, "", {{"Content-Type", "application/json; charset=GBK"}}, gbkLabels});
    RefreshStockLabels();
    EXPECT_EQ(File("个股标签.txt"), "600000.SS=业绩^预增^1\r\n");

    // 50,000 rows: only the asked symbols, each once, with a bounded number of labels.
    std::string huge = R"({"data":{"600000.SS":[)";
    for (int i = 0; i < 50000; ++i)
        huge += std::string(i ? "," : "") + R"({"label_name":"标签","description":"说明"})";
    huge += "]";
    for (int i = 0; i < 1000; ++i)
        huge += ",\"" + std::to_string(300000 + i) + R"(.SZ":[{"label_name":"别的"}])";
    huge += "}}";
    folder.Write("股票代码.txt", "600000.SS,000001.SZ,600000.SS,");
    server.Answer("GET", kLabelPath, OkAnswer(huge));
    RefreshStockLabels();
    // The one label named 50,000 times is one entry.
    EXPECT_EQ(File("个股标签.txt"), "600000.SS=标签^说明^0\r\n");
}

TEST_F(HotDataTest, ABadRankingOrSurgeAnswerKeepsTheFiles) {
    server.Answer("POST", kRankingPath, Ranking(Codes(45)));
    server.Answer("GET", kSurgePath, R"({"data":{"items":[{"name":"机器人","description":"量产"}]}})");
    RefreshHotData();
    const std::string concepts = File("热门概念.txt"), codes = File("股票代码.txt");
    ASSERT_FALSE(concepts.empty());
    // Wrong shapes, nameless rows and a GBK answer without its charset change no file and no text.
    for (const std::string& surge :
         {std::string(R"({"data":{"items":{}}})"), std::string(R"({"data":[1,2]})"),
          std::string(R"({"data":{"items":[{"name":null,"description":"x"},{}]}})"),
          Utf8ToGbk(R"({"data":{"items":[{"name":"芯片","description":"涨价"}]}})")}) {
        server.Answer("POST", kRankingPath, R"({"list":[["600001",null,"龙头"],[null,"甲"]],"x":[1]})");
        server.Answer("GET", kSurgePath, OkAnswer(surge));
        hotDataFirstRun = 1;
        RefreshHotData();
        EXPECT_EQ(File("热门概念.txt"), concepts);
        EXPECT_EQ(hotConceptText.Get(), concepts);
        EXPECT_EQ(File("股票代码.txt"), codes);
        EXPECT_EQ(File("题材上涨理由.txt"), "机器人-量产\r\n");
        EXPECT_EQ(themeReasonText.Get(), "机器人-量产\r\n");
    }
    // A ranking of 50,000 rows: only the 5000 the request asks for.
    server.Answer("POST", kRankingPath, Ranking(Codes(50000, 300000)));
    hotDataFirstRun = 1;
    RefreshHotData();
    EXPECT_EQ(SplitLines(File("热门概念.txt")).size(), 5000u);
    EXPECT_EQ(SplitLines(File("股票代码.txt")).size(), 250u);

    // A surge answer of 50,000 items that repeat a few plates: each plate once, at its first place.
    std::string surge = R"({"data":{"items":[)";
    for (int i = 0; i < 50000; ++i)
        surge += std::string(i ? "," : "") + R"({"name":"题材)" + std::to_string(i % 3) +
                 R"(","description":"理由"})";
    server.Answer("GET", kSurgePath, OkAnswer(surge + "]}}"));
    RefreshHotData();
    EXPECT_EQ(File("题材上涨理由.txt"), "题材0-理由\r\n题材1-理由\r\n题材2-理由\r\n");
}
