// The abnormal-movement watch page: the close-watch rows, the severe-movement entries, their requests,
// and a reopening that supersedes the loaders of the earlier one.
#include "harvane/pools/watch_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "common/clock.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/pools/watch_lists.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/test_server.h"

namespace {

const std::string kLive = "/apphwhq.longhuvip.com/w1/api/index.php";

TEST(WatchLists, CloseWatchRows) {
    const std::vector<ListRow> rows = YiDongWatchRows(ReadFixture("pools/watch_close.json"), "2024-05-10");
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Text(0), std::to_string(i + 1));
        EXPECT_EQ(rows[i].height, 40);
    }
    EXPECT_EQ(rows[0].Text(1), "贵州茅台\r\n600519");
    EXPECT_EQ(rows[0].Text(2), "2024-05-10");
    EXPECT_EQ(rows[0].Colour(2), 0xFFFF0000u);  // the watch starts today
    EXPECT_EQ(rows[1].Colour(2), 0xB2FFFFFFu);
    EXPECT_EQ(rows[0].Text(3), "2024-05-23");
    for (int c : {0, 1, 3, 4}) EXPECT_EQ(rows[0].Colour(c), 0xB2FFFFFFu);
    // Category "1", "0" and "".
    EXPECT_EQ(rows[0].Text(4), "监管函");
    EXPECT_EQ(rows[1].Text(4), "动态发布");
    EXPECT_EQ(rows[2].Text(4), "动态发布");
}

// Answers that repeat their rows list each stock once; a row without its code or name is none; an answer
// is read no further than kWatchMaxRows rows.
TEST(WatchLists, RepeatedKeylessAndSurplusRowsAreNoRows) {
    const std::string repeating = ReadFixture("pools/watch_repeating.json");
    std::vector<std::string> names;
    for (const ListRow& row : YiDongWatchRows(repeating, "2024-05-10")) names.push_back(row.Text(1));
    EXPECT_EQ(names, (std::vector<std::string>{"贵州茅台\r\n600519", "平安银行\r\n000001"}));
    names.clear();
    for (const WatchEntry& e : DeviationWatchEntries(repeating)) names.push_back(e[0].text + e[8].text);
    EXPECT_EQ(names, (std::vector<std::string>{"贵州茅台600519", "平安银行000001"}));

    std::string huge = R"({"List":[)";
    for (int i = 0; i <= kWatchMaxRows; ++i)
        huge += (i ? "," : "") +
                ("[\"" + std::to_string(100000 + i) + R"(","股","2024-05-10","2024-05-23","1"])");
    huge += "]}";
    EXPECT_EQ(YiDongWatchRows(huge, "2024-05-10").size(), std::size_t(kWatchMaxRows));
    EXPECT_EQ(DeviationWatchEntries(huge).size(), std::size_t(kWatchMaxRows));
}

TEST(WatchLists, DeviationEntries) {
    const std::vector<WatchEntry> entries = DeviationWatchEntries(ReadFixture("pools/watch_deviation.json"));
    ASSERT_EQ(entries.size(), 3u);
    const WatchEntry& e = entries[0];
    const std::vector<ListCell> expected{
        {"晶方科技", 0xFF00FFFF},
        {"-3.50%", 0xFF80E000},
        {"10日涨幅偏离值", 0xB2FFFFFF},
        {"92.61%", 0xFFFF0000},
        {"收盘涨幅达到            将触发严重异动", 0xB2FFFFFF},
        {"-3.50%", 0xFFFF0000},
        {"未达到严重异动情况", 0xB2FFFFFF},  // the change equals the trigger
        {"近10日涨幅偏离值达到100%", 0xB2FFFFFF},
        {"603005", 0xB2FFFFFF},
        {"次日", 0xFF00CED1},
    };
    for (std::size_t p = 0; p < expected.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(e[p], expected[p]);
    }
    // 0.01 above the trigger.
    EXPECT_EQ(entries[1][6], (ListCell{"已触发严重异动（是否停牌还要看监管情况）", 0xFFFF0000}));
    EXPECT_EQ(entries[1][9], (ListCell{"当日", 0xFFFFA500}));
    EXPECT_EQ(entries[2][1], (ListCell{"0%", 0xFFFF0000}));
    EXPECT_EQ(entries[2][9].text, "当日");
    for (const char* bad : {"", "<html>", R"({"list":[]})", R"({"List":null})", R"({"List":{}})"}) {
        EXPECT_TRUE(DeviationWatchEntries(bad).empty());
        EXPECT_TRUE(YiDongWatchRows(bad, "2024-05-10").empty());
    }
}

// A figure the answer lacks (a missing, null or empty field) shows nothing: no lone "%" or "日涨幅偏离值",
// and no verdict drawn from a change or a trigger that is not there (it would count as 0).
TEST(WatchLists, AMissingFigureShowsNothing) {
    struct Case {
        const char* what;
        const char* row;
        std::vector<std::string> parts;  // parts 1, 2, 3, 5 and 6
    } cases[] = {
        {"short row", R"(["600001","甲"])", {"", "", "", "", ""}},
        {"nulls", R"(["600001","甲","1","",null,null,null,"x",null])", {"", "", "", "", ""}},
        {"no trigger",
         R"(["600001","甲","1","","5.2","10","92.61","x",""])",
         {"5.2%", "10日涨幅偏离值", "92.61%", "", ""}},
        {"no change",
         R"(["600001","甲","1","",null,"10","92.61","x","-3.5"])",
         {"", "10日涨幅偏离值", "92.61%", "-3.5%", ""}},
        {"no window",
         R"(["600001","甲","1","","5.2","",null,"x","4"])",
         {"5.2%", "", "", "4%", "已触发严重异动（是否停牌还要看监管情况）"}},
        {"zeros",
         R"(["600001","甲","1","","0","0","0","x","0"])",
         {"0%", "0日涨幅偏离值", "0%", "0%", "未达到严重异动情况"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<WatchEntry> entries =
            DeviationWatchEntries(std::string(R"({"List":[)") + c.row + "]}");
        ASSERT_EQ(entries.size(), 1u);
        const WatchEntry& e = entries[0];
        EXPECT_EQ((std::vector<std::string>{e[1].text, e[2].text, e[3].text, e[5].text, e[6].text}), c.parts);
        EXPECT_EQ(e[0].text, "甲");
        EXPECT_EQ(e[8].text, "600001");
    }
}

class WatchPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        SetTestClock(MakeDateTime(2024, 5, 10, 10, 0, 0));
    }
    void TearDown() override { ClearTestClock(); }
    // Waits until `n` loaders have ended.
    void WaitForLoads(QSignalSpy& spy, int n) {
        while (spy.count() < n) ASSERT_TRUE(spy.wait(5000));
        QApplication::processEvents();
    }

    TestServer server_;
    ScopedBaseUrl redirect_{server_};
    // The page is made with the kit's look in place, as the program makes it.
    const bool kitReady_ = [] {
        InitKit();
        return true;
    }();
    WatchPage page_;
};

TEST_F(WatchPageTest, OpeningFillsBothListsFromTheLiveHost) {
    server_.Answer("GET", kLive, "a=GetYDTP_ZDJK_Today", OkAnswer(ReadFixture("pools/watch_close.json")));
    server_.Answer("GET", kLive, "a=GetPianLiZhi_Index", OkAnswer(ReadFixture("pools/watch_deviation.json")));
    QSignalSpy finished(&page_, &WatchPage::WatchLoadFinished);
    page_.ClearLists();
    LoadYiDongWatchThread(page_);
    LoadDeviationWatchThread(page_);
    WaitForLoads(finished, 2);

    std::vector<std::string> queries;
    for (const RecordedRequest& r : server_.Requests()) {
        EXPECT_EQ(r.path, kLive);
        queries.push_back(r.query);
    }
    std::sort(queries.begin(), queries.end());
    EXPECT_EQ(queries, (std::vector<std::string>{
                           "a=GetPianLiZhi_Index&apiv=w34&c=StockBidYiDong&PhoneOSNew=1&UserID=0&Token=0&",
                           "a=GetYDTP_ZDJK_Today&c=StockBidYiDong&"}));

    SuperList* list = page_.KeyWatchList();
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->Text(1, 0), "2");
    EXPECT_EQ(list->Text(1, 1), "平安银行\r\n000001");
    EXPECT_EQ(list->TextColor(0, 2), 0xFFFF0000u);
    KitListBox* serious = page_.SeriousMoveList();
    ASSERT_EQ(serious->EntryCount(), 3);
    EXPECT_EQ(serious->FieldText(1, 0), "岭南股份");
    EXPECT_EQ(serious->FieldText(1, 8), "002717");
    EXPECT_EQ(serious->FieldColor(1, 6), 0xFFFF0000u);
    EXPECT_EQ(KitThreadViolations(), 0);
}

// A failed request (a status other than 2xx, not JSON, an object where the List stands) leaves the lists
// empty and says so in one line with the day; a day without rows says "无数据"; a filled list shows no line;
// clearing the lists for the next opening removes the line.
TEST_F(WatchPageTest, AFailedRequestSaysSoAnEmptyDaySaysNoData) {
    const struct {
        CannedAnswer answer;
        const char* note;
    } cases[] = {
        {CannedAnswer{502, "", {}, "<html>bad gateway</html>"}, "数据获取失败 2024-05-10"},
        {OkAnswer("<html>maintenance</html>"), "数据获取失败 2024-05-10"},
        {OkAnswer(R"({"List":{"0":["600519","贵州茅台"]},"errcode":"0"})"), "数据获取失败 2024-05-10"},
        {OkAnswer(R"({"List":[]})"), "无数据"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        server_.Reset();
        server_.Answer("GET", kLive, c.answer);
        QSignalSpy finished(&page_, &WatchPage::WatchLoadFinished);
        page_.ClearLists();
        EXPECT_FALSE(EmptyViewNoteShown(page_.KeyWatchList()));
        LoadYiDongWatchThread(page_);
        LoadDeviationWatchThread(page_);
        WaitForLoads(finished, 2);
        EXPECT_EQ(page_.KeyWatchList()->RowCount(), 0);
        EXPECT_EQ(page_.SeriousMoveList()->EntryCount(), 0);
        EXPECT_EQ(EmptyViewNote(page_.KeyWatchList()), c.note);
        EXPECT_EQ(EmptyViewNote(page_.SeriousMoveList()), c.note);
        EXPECT_TRUE(EmptyViewNoteShown(page_.KeyWatchList()));
        EXPECT_TRUE(EmptyViewNoteShown(page_.SeriousMoveList()));
    }
    server_.Reset();
    server_.Answer("GET", kLive, "a=GetYDTP_ZDJK_Today", OkAnswer(ReadFixture("pools/watch_close.json")));
    server_.Answer("GET", kLive, "a=GetPianLiZhi_Index", OkAnswer(ReadFixture("pools/watch_deviation.json")));
    QSignalSpy finished(&page_, &WatchPage::WatchLoadFinished);
    page_.ClearLists();
    LoadYiDongWatchThread(page_);
    LoadDeviationWatchThread(page_);
    WaitForLoads(finished, 2);
    EXPECT_FALSE(EmptyViewNoteShown(page_.KeyWatchList()));
    EXPECT_FALSE(EmptyViewNoteShown(page_.SeriousMoveList()));
}

// The columns of `band` (a row range of `image`) that hold ink of `pick` (a test on a pixel's colour),
// from `from` on: the first and the last, or {-1, -1}.
template <class Pick>
std::pair<int, int> InkColumns(const QImage& image, int top, int bottom, int from, Pick pick) {
    std::pair<int, int> ink{-1, -1};
    for (int x = std::max(0, from); x < image.width(); ++x)
        for (int y = std::max(0, top); y < bottom && y < image.height(); ++y)
            if (pick(image.pixelColor(x, y))) {
                if (ink.first < 0) ink.first = x;
                ink.second = x;
                break;
            }
    return ink;
}

// The trigger figure stands in the gap of its sentence "收盘涨幅达到            将触发严重异动": a figure
// that fits the gap keeps its place there, and "将" where the whole sentence puts it; a wider one
// ("-12.35%", "-10.00%", a six-character one) shows whole and its ink ends a digit's width before "将"
// (the rest of the sentence makes room, nothing else moves), on the page as the loader fills it, each
// opening from the places as laid out. With HV_SCREENSHOT_DIR set each case is saved there as
// watch_trigger_<figure>.png.
TEST_F(WatchPageTest, TheTriggerFigureKeepsItsGapBeforeTheRestOfItsSentence) {
    KitListBox* list = page_.SeriousMoveList();
    page_.resize(900, 500);
    page_.show();
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const QString sentence = QString::fromUtf8("收盘涨幅达到            将触发严重异动");
    const QRect figureField(125, 25, 200, 20);
    std::vector<QRect> designed;
    for (int f = 0; f <= kTriggerSentenceRestField; ++f) designed.push_back(list->FieldRect(f));
    const QRect designedRest = designed[std::size_t(kTriggerSentenceRestField)];
    // The sentence's words up to its gap end left of the figure's field.
    const int headEnd = 40 + metrics.horizontalAdvance(sentence.left(sentence.indexOf(QLatin1Char(' '))));
    ASSERT_LE(headEnd, figureField.left());
    // Where "将" stands in the whole sentence drawn as one text in the field at x 40.
    QImage whole(400, 20, QImage::Format_RGB32);
    whole.fill(Qt::black);
    {
        QPainter p(&whole);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(40, 0, 360, 20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, sentence);
    }
    const int designedJiang =
        InkColumns(whole, 0, 20, headEnd + 2, [](const QColor& c) { return c.green() > 110; }).first;
    ASSERT_GT(designedJiang, figureField.left());

    const auto red = [](const QColor& c) { return c.red() > 150 && c.red() - c.green() > 80; };
    const auto white = [](const QColor& c) { return c.green() > 110 && std::abs(c.red() - c.green()) < 40; };
    struct Case {
        const char* trigger;
        bool fitsTheGap;
    } cases[] = {{"-12.35", false}, {"-10.00", false}, {"-3.50", false}, {"12.35", false}, {"7.5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // The entry under test, and one with a figure that fits the gap: there "将" shows unhidden.
        const std::string answer =
            std::string(R"({"List":[["603005","晶方科技","1","","-3.50","10","92.61","x",")") + c.trigger +
            R"("],["002717","岭南股份","0","","1.01","3","18.20","x","7.5"]]})";
        server_.Reset();
        server_.Answer("GET", kLive, OkAnswer(answer));
        QSignalSpy finished(&page_, &WatchPage::WatchLoadFinished);
        page_.ClearLists();
        LoadDeviationWatchThread(page_);
        WaitForLoads(finished, 1);
        ASSERT_EQ(list->EntryCount(), 2);
        EXPECT_EQ(list->FieldText(0, 5), std::string(c.trigger) + "%");
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
            EXPECT_TRUE(page_.grab().save(dir + QStringLiteral("/watch_trigger_") +
                                          QString::fromLatin1(c.trigger) + QStringLiteral(".png")));
        }

        const QRect tested = list->visualRect(list->model()->index(0, 0));
        const QRect reference = list->visualRect(list->model()->index(1, 0));
        const int line = figureField.top(), lineEnd = figureField.bottom() + 1;
        const auto figure =
            InkColumns(image, tested.top() + line, tested.top() + lineEnd, tested.left() + headEnd, red);
        const auto rest = InkColumns(image, reference.top() + line, reference.top() + lineEnd,
                                     reference.left() + headEnd + 2, white);
        ASSERT_GE(figure.first, 0);
        ASSERT_GE(rest.first, 0);
        // The whole figure shows, and its ink ends a digit's width before "将".
        EXPECT_GE(figure.second - figure.first + 2,
                  metrics.horizontalAdvance(QString::fromLatin1(c.trigger) + '%') - 2);
        EXPECT_GE(rest.first - figure.second - 1, gap)
            << "figure ink ends at " << figure.second << ", 将 starts at " << rest.first;
        // Only the rest of the sentence makes room: every other field keeps its place, and the list
        // does not scroll for it.
        for (int f = 0; f < kTriggerSentenceRestField; ++f)
            EXPECT_EQ(list->FieldRect(f), designed[std::size_t(f)]) << f;
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        // "将" of the entry under test stands where it stands in the reference entry.
        const auto restHere =
            InkColumns(image, tested.top() + line, tested.top() + lineEnd, figure.second + 1, white);
        EXPECT_EQ(restHere.first - tested.left(), rest.first - reference.left());
        if (c.fitsTheGap) {
            // What the gap holds keeps its place: the figure's field and the rest of the sentence as laid
            // out, "将" where the whole sentence puts it, the figure's ink starting in the gap after "到".
            EXPECT_EQ(list->FieldRect(5), figureField);
            EXPECT_EQ(list->FieldRect(kTriggerSentenceRestField), designedRest);
            EXPECT_NEAR(rest.first - reference.left(), designedJiang, 1);
            EXPECT_GE(figure.first - tested.left(), figureField.left() - 1);
            EXPECT_LE(figure.first - tested.left(), figureField.left() + gap);
        }
    }
}

TEST_F(WatchPageTest, ReopeningShowsOnlyTheLatestOpening) {
    // The first opening's two requests wait until released, then answer with other stocks.
    const std::string stale = R"({"List":[["111111","旧股票","2024-05-01","2024-05-02","1","","","","1"]]})";
    const std::string fresh = R"({"List":[["222222","新股票","2024-05-03","2024-05-04","0","","","","1"]]})";
    HeldAnswer held;
    server_.Handle("GET", kLive, held.Handler(OkAnswer(stale), 2, OkAnswer(fresh)));
    QSignalSpy finished(&page_, &WatchPage::WatchLoadFinished);
    page_.ClearLists();
    LoadYiDongWatchThread(page_);
    LoadDeviationWatchThread(page_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 2; }, 5000));  // both held

    page_.ClearLists();
    LoadYiDongWatchThread(page_);
    LoadDeviationWatchThread(page_);
    WaitForLoads(finished, 2);
    held.Release();
    WaitForLoads(finished, 4);
    ASSERT_EQ(page_.KeyWatchList()->RowCount(), 1);
    EXPECT_EQ(page_.KeyWatchList()->Text(0, 1), "新股票\r\n222222");
    ASSERT_EQ(page_.SeriousMoveList()->EntryCount(), 1);
    EXPECT_EQ(page_.SeriousMoveList()->FieldText(0, 8), "222222");
}

}  // namespace
