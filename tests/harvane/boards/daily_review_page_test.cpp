// The daily-review page filled from recorded-like answers of each provider, served by the test server.
#include "harvane/boards/daily_review_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

#include "common/clock.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_board_lists.h"
#include "harvane/boards/limit_up_rows.h"
#include "harvane/boards/theme_limit_up_rows.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/state/globals.h"
#include "support/ended_workers.h"
#include "support/fixtures.h"
#include "support/held_answer.h"
#include "support/mood_feed_answer.h"
#include "support/test_server.h"

namespace {

using Texts = std::vector<std::string>;

struct Box {
    std::string title, text, button;
};

class DailyReviewPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        InitMainWindowGlobals();
        currentTradingDate.Set("2026-12-11");
        // The afternoon of the trading date: no newer day can have begun.
        SetTestClock(MakeDateTime(2026, 12, 11, 16, 0, 0));
        SetMessageBoxHook([this](const std::string& t, const std::string& x, const std::string& b) {
            boxes.push_back({t, x, b});
        });
        const std::string kpl = LimitUpPlatesQueryUrl();
        server.Answer("GET", RedirectedPath(kpl), "a=GetPlateInfo",
                      Body("boards/daily_review/kaipanla_limit_up.json"));
        server.Answer("GET", RedirectedPath(XuanGuBaoLimitUpPoolUrl()), "pool_name=limit_up",
                      Body("boards/daily_review/xuangubao_pool.json"));
        server.Answer("GET", RedirectedPath(XuanGuBaoSurgePlatesUrl("2026-12-11")),
                      Body("boards/daily_review/xuangubao_plates.json"));
        server.Answer("GET", RedirectedPath(ThsLimitUpPoolQueryUrl("2026-12-11")),
                      Body("boards/daily_review/ths_limit_up_pool.json"));
        AnswerBoardLists();
        page = std::make_unique<DailyReviewPage>();
        page->resize(1400, 800);
    }
    void TearDown() override {
        // Workers never touched a widget.
        EXPECT_EQ(KitThreadViolations(), 0);
        page.reset();
        SetMessageBoxHook(nullptr);
        ClearTestClock();
    }

    static CannedAnswer Body(const char* fixture) {
        CannedAnswer a;
        a.body = ReadFixture(fixture);
        a.headers = {{"Content-Type", "application/json; charset=utf-8"}};
        return a;
    }
    // With HV_SCREENSHOT_DIR set, the page as shown, saved there as `name`.png.
    void SaveScreenshot(const char* name) {
        const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        page->show();
        QTest::qWait(300);
        EXPECT_TRUE(page->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
        page->hide();
    }
    // An answer of `status` with `body` as it stands.
    static CannedAnswer WithStatus(int status, std::string body) {
        CannedAnswer a;
        a.status = status;
        a.body = std::move(body);
        return a;
    }

    // The KaiPanLa board lists behind the overlay buttons.
    void AnswerBoardLists() {
        const char* boards[][2] = {
            {"Type=25", "boards/daily_review/kaipanla_one_word.json"},
            {"Type=4", "boards/daily_review/kaipanla_broken.json"},
            {"Type=18", "boards/daily_review/kaipanla_auction.json"},
            {"Type=6", "boards/daily_review/kaipanla_limit_down.json"},
            {"a=SharpWithdrawalList", "boards/daily_review/kaipanla_sharp_withdrawal.json"}};
        for (auto& b : boards)
            server.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), b[0], Body(b[1]));
    }

    // Answers requests to the URL's path (matching `query`) with the fixture only after `delayMs`, so
    // the load that asked is still running meanwhile.
    void AnswerLate(const std::string& url, const char* query, const char* fixture, int delayMs) {
        server.Handle("GET", RedirectedPath(url), query,
                      [fixture, delayMs](const RecordedRequest&, TestConnection& c) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                          c.Send(Body(fixture));
                      });
    }

    template <class T>
    T* Find(const char* name) {
        T* w = page->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    SuperList* List() { return Find<SuperList>("超级列表框_涨停"); }
    SuperList* Themes() { return Find<SuperList>("超级列表框_涨停原因"); }
    KitComboBox* Combo() { return Find<KitComboBox>("组合框_题材"); }

    void WaitIdle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->PendingLoads() == 0; }, 10000));
        QCoreApplication::processEvents();
    }

    Texts Column(SuperList* list, int c) {
        Texts out;
        for (int r = 0; r < list->RowCount(); ++r) out.push_back(list->Text(r, c));
        return out;
    }
    Texts ComboItems() {
        Texts out;
        for (int i = 0; i < Combo()->Count(); ++i) out.push_back(Combo()->ItemText(i));
        return out;
    }
    std::vector<RecordedRequest> Requests() { return server.Requests(); }

    TestServer server;
    ScopedBaseUrl redirect{server};
    std::vector<Box> boxes;
    std::unique_ptr<DailyReviewPage> page;
};

}  // namespace

TEST_F(DailyReviewPageTest, ControlsAreNamed) {
    for (const char* name : {"超级列表框_涨停", "超级列表框_涨停原因", "组合框_题材",     "编辑框_涨停原因",
                             "单选框_选股宝",   "单选框_开盘啦",       "单选框_同花顺",   "选择框_过滤ST",
                             "工具条_板块叠加", "多功能按钮_涨停时间", "选择框_连板高度", "单选框_叠加标记",
                             "单选框_覆盖标记", "多功能按钮_颜色",     "按钮_开始标记",   "按钮_通达信路径",
                             "按钮_清除标记",   "单选框_3天",          "单选框_5天",      "单选框_10天",
                             "单选框_今天",     "单选框_全部",         "分组框_弹出提示1"})
        EXPECT_NE(page->findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name;
    SuperList* list = List();
    ASSERT_EQ(list->ColumnCount(), 15);
    EXPECT_EQ(list->ColumnTitle(6), "涨停原因");
    EXPECT_EQ(list->ColumnTitle(14), "解读");
    EXPECT_EQ(list->ColumnWidth(6), 150);
    EXPECT_TRUE(Find<KitRadio>("单选框_今天")->Checked());
    EXPECT_TRUE(Find<KitRadio>("单选框_覆盖标记")->Checked());
    EXPECT_EQ(Find<KitMultiButton>("多功能按钮_涨停时间")->Caption(), "2026-12-11");
}

TEST_F(DailyReviewPageTest, KaiPanLaFillsListThemesAndPicker) {
    Find<KitRadio>("单选框_开盘啦")->click();
    EXPECT_EQ(limitUpSource.load(), kSourceKaiPanLa);
    WaitIdle();
    SuperList* list = List();
    ASSERT_EQ(list->RowCount(), 5);
    EXPECT_EQ(Column(list, 1), (Texts{"603666", "002527", "300474", "600654", "601012"}));
    EXPECT_EQ(list->Text(0, 2), "亿嘉和");
    EXPECT_EQ(list->Text(0, 6), "人形机器人");
    EXPECT_EQ(list->Text(0, 11), "1.23亿");
    EXPECT_EQ(list->Text(1, 11), "1亿");
    EXPECT_EQ(list->Text(0, 14), "人形机器人\r\n公司为巡检机器人龙头");
    EXPECT_EQ(list->TextColor(0, 4), kCellRed);
    EXPECT_EQ(list->TextColor(0, 6), kCellCyan);
    EXPECT_EQ(list->TextColor(0, 1), kCellWhite);
    EXPECT_EQ(list->RowHeight(0), 25);
    EXPECT_EQ(Column(Themes(), 0), (Texts{"机器人", "芯片", "ST板块", "光伏"}));
    EXPECT_EQ(Column(Themes(), 1), (Texts{"2", "1", "1", "1"}));
    EXPECT_EQ(Themes()->TextColor(0, 0), kCellLightGrey);
    EXPECT_EQ(ComboItems(), (Texts{"标记全部", "机器人", "芯片", "ST板块", "光伏"}));
    EXPECT_EQ(Combo()->CurrentText(), "标记全部");
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(Requests()[0].target,
              "/apphwhq.longhuvip.com/w1/api/index.php?a=GetPlateInfo&st=50&apiv=w29&c=DailyLimitResumption&"
              "PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&Index=0&");
}

TEST_F(DailyReviewPageTest, KaiPanLaEmptyAnswerShowsTheMessageOnce) {
    server.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), "a=GetPlateInfo",
                  Body("boards/daily_review/kaipanla_limit_up_empty.json"));
    page->SelectKaiPanLaSource();
    WaitIdle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "提示");
    EXPECT_EQ(boxes[0].text, "开盘啦复盘涨停数据还没有更新请稍后再试试");
    EXPECT_EQ(boxes[0].button, "确认");
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_EQ(Themes()->RowCount(), 0);
    EXPECT_EQ(ComboItems(), (Texts{"标记全部"}));
}

TEST_F(DailyReviewPageTest, KaiPanLaStFilter) {
    Find<KitCheckBox>("选择框_过滤ST")->SetChecked(true);
    page->SelectKaiPanLaSource();
    WaitIdle();
    EXPECT_EQ(Column(List(), 1), (Texts{"603666", "002527", "300474"}));
    EXPECT_EQ(ComboItems(), (Texts{"标记全部", "机器人", "芯片"}));
    EXPECT_EQ(Column(Themes(), 0), (Texts{"机器人", "芯片"}));
}

TEST_F(DailyReviewPageTest, TongHuaShunBoardsAndRequest) {
    Find<KitRadio>("单选框_同花顺")->click();
    WaitIdle();
    EXPECT_EQ(Column(List(), 5), (Texts{"1", "2", "3", "1", "5天3板", ""}));
    EXPECT_EQ(ComboItems(), (Texts{"标记全部"}));
    EXPECT_EQ(Themes()->RowCount(), 0);
    ASSERT_EQ(server.RequestCount(), 1u);
    const std::string target = Requests()[0].target;
    EXPECT_EQ(
        target,
        "/data.10jqka.com.cn/dataapi/limit_up/limit_up_pool?page=1&limit=500&field=199112,10,9001,330323,"
        "330324,330325,9002,330329,133971,133970,1968584,3475914,9003,9004&filter=HS,GEM2STAR&"
        "order_field=330324&order_type=0&date=20261211&_=1657953843175");
}

TEST_F(DailyReviewPageTest, XuanGuBaoListAndThemes) {
    Find<KitRadio>("单选框_选股宝")->click();
    WaitIdle();
    EXPECT_EQ(Column(List(), 1), (Texts{"603666", "600654", "002527", "300474", "601012"}));
    EXPECT_EQ(List()->Text(0, 6), "人工智能机器人");
    EXPECT_EQ(ComboItems(), (Texts{"标记全部", "机器人", "光伏", "公告", "其他"}));
    EXPECT_EQ(Column(Themes(), 0), (Texts{"机器人", "光伏", "公告", "其他"}));
    ASSERT_EQ(server.RequestCount(), 2u);
    Texts targets = {Requests()[0].target, Requests()[1].target};
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (Texts{"/flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up",
                              "/flash-api.xuangubao.cn/api/surge_stock/plates?date=1796918400"}));

    // With the ST box ticked only the stock whose plates are exactly "ST股" goes; rows stay numbered.
    Find<KitCheckBox>("选择框_过滤ST")->SetChecked(true);
    page->LoadLimitUpListThread("");
    WaitIdle();
    EXPECT_EQ(Column(List(), 1), (Texts{"603666", "002527", "300474", "601012"}));
    EXPECT_EQ(Column(List(), 0), (Texts{"1", "2", "3", "4"}));
}

// A XuanGuBao or TongHuaShun list left empty says why: the answer failed (a status other than 2xx, a
// text that is not JSON, or an answer of another shape: an object where the list stands) or held no stock
// (rows all without a name count as none). The next list with
// rows shows no note, and KaiPanLa keeps its message box without a note.
TEST_F(DailyReviewPageTest, AnEmptyXuanGuBaoOrTongHuaShunListSaysWhy) {
    const std::string xgb = RedirectedPath(XuanGuBaoLimitUpPoolUrl());
    const std::string ths = RedirectedPath(ThsLimitUpPoolQueryUrl("2026-12-11"));
    const std::string failed = "数据获取失败 2026-12-11";
    struct Case {
        const char* what;
        int source;
        CannedAnswer pool;
        std::string note;
    } cases[] = {
        {"XuanGuBao 500", kSourceXuanGuBao, WithStatus(500, "error"), failed},
        {"XuanGuBao 502 with JSON", kSourceXuanGuBao, WithStatus(502, R"({"code":20000,"data":[]})"), failed},
        {"XuanGuBao not JSON", kSourceXuanGuBao, WithStatus(200, "<html>busy</html>"), failed},
        {"XuanGuBao an object for the list", kSourceXuanGuBao, WithStatus(200, R"({"code":20000,"data":{}})"),
         failed},
        {"XuanGuBao no stock", kSourceXuanGuBao, WithStatus(200, R"({"code":20000,"data":[]})"), "无数据"},
        {"XuanGuBao no named stock", kSourceXuanGuBao,
         WithStatus(200, R"({"code":20000,"data":[{"symbol":"600001.SS"},)"
                         R"({"symbol":"600002.SS","stock_chi_name":""}]})"),
         "无数据"},
        {"TongHuaShun 500", kSourceTongHuaShun, WithStatus(500, "error"), failed},
        {"TongHuaShun not JSON", kSourceTongHuaShun, WithStatus(200, "<html>busy</html>"), failed},
        {"TongHuaShun an object for the list", kSourceTongHuaShun,
         WithStatus(200, R"({"data":{"info":{"code":"600001","name":"甲"}}})"), failed},
        {"TongHuaShun no stock", kSourceTongHuaShun, WithStatus(200, R"({"data":{"info":[]}})"), "无数据"},
        {"TongHuaShun no named stock", kSourceTongHuaShun,
         WithStatus(200, R"({"data":{"info":[{"code":"600001"},{"code":"600002","name":null}]}})"), "无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& path = c.source == kSourceXuanGuBao ? xgb : ths;
        const char* query = c.source == kSourceXuanGuBao ? "pool_name=limit_up" : "";
        server.Answer("GET", path, query, c.pool);
        if (c.source == kSourceXuanGuBao)
            page->SelectXuanGuBaoSource();
        else
            page->SelectTongHuaShunSource();
        WaitIdle();
        EXPECT_EQ(List()->RowCount(), 0);
        EXPECT_TRUE(EmptyViewNoteShown(List()));
        EXPECT_EQ(EmptyViewNote(List()), c.note);
        if (&c == cases) SaveScreenshot("daily_review_failed");
        if (c.what == std::string("XuanGuBao an object for the list"))
            SaveScreenshot("daily_review_wrong_shape");

        // The same source answering again shows its rows and no note.
        server.Answer("GET", path, query,
                      Body(c.source == kSourceXuanGuBao ? "boards/daily_review/xuangubao_pool.json"
                                                        : "boards/daily_review/ths_limit_up_pool.json"));
        page->LoadLimitUpListThread("");
        WaitIdle();
        EXPECT_GT(List()->RowCount(), 0);
        EXPECT_FALSE(EmptyViewNoteShown(List()));
        server.Answer("GET", path, query, c.pool);
        page->LoadLimitUpListThread("");
        WaitIdle();
        ASSERT_EQ(EmptyViewNote(List()), c.note);
    }
    EXPECT_TRUE(boxes.empty());

    // KaiPanLa without a plate: its message box, and no note of the load before over its list.
    server.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), "a=GetPlateInfo",
                  Body("boards/daily_review/kaipanla_limit_up_empty.json"));
    page->SelectKaiPanLaSource();
    WaitIdle();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_FALSE(EmptyViewNoteShown(List()));
}

// The XuanGuBao theme list beside it says why it is empty in the same way, from the surge-theme answer:
// failed (a status other than 2xx, a text that is not JSON, an object where the list stands) or without a
// theme. A load with themes
// shows no note, nor does a list that KaiPanLa or TongHuaShun fills.
TEST_F(DailyReviewPageTest, AnEmptyXuanGuBaoThemeListSaysWhy) {
    const std::string surge = RedirectedPath(XuanGuBaoSurgePlatesUrl("2026-12-11"));
    const std::string failed = "数据获取失败 2026-12-11";
    struct Case {
        const char* what;
        CannedAnswer themes;
        std::string note;
    } cases[] = {
        {"500", WithStatus(500, "error"), failed},
        {"502 with JSON", WithStatus(502, R"({"code":20000,"data":{"items":[{"id":1,"name":"机器人"}]}})"),
         failed},
        {"not JSON", WithStatus(200, "<html>busy</html>"), failed},
        {"an object for the list",
         WithStatus(200, R"({"code":20000,"data":{"items":{"id":1,"name":"机器人"}}})"), failed},
        {"no theme", WithStatus(200, R"({"code":20000,"data":{"items":[]}})"), "无数据"},
        {"no named theme",
         WithStatus(200, R"({"code":20000,"data":{"items":[{"id":1},{"id":2,"name":""}]}})"), "无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Answer("GET", surge, c.themes);
        page->SelectXuanGuBaoSource();
        WaitIdle();
        EXPECT_GT(List()->RowCount(), 0);  // the stocks came
        EXPECT_EQ(Themes()->RowCount(), 0);
        EXPECT_TRUE(EmptyViewNoteShown(Themes()));
        EXPECT_EQ(EmptyViewNote(Themes()), c.note);
        if (&c == cases) SaveScreenshot("daily_review_themes_failed");

        // The themes answering again show their rows and no note.
        server.Answer("GET", surge, Body("boards/daily_review/xuangubao_plates.json"));
        page->LoadLimitUpListThread("");
        WaitIdle();
        EXPECT_GT(Themes()->RowCount(), 0);
        EXPECT_FALSE(EmptyViewNoteShown(Themes()));
        EXPECT_EQ(EmptyViewNote(Themes()), "");
    }

    // A failed theme answer, then KaiPanLa and TongHuaShun: no note of the XuanGuBao load stays.
    server.Answer("GET", surge, WithStatus(500, "error"));
    page->SelectXuanGuBaoSource();
    WaitIdle();
    ASSERT_EQ(EmptyViewNote(Themes()), failed);
    page->SelectKaiPanLaSource();
    WaitIdle();
    EXPECT_GT(Themes()->RowCount(), 0);
    EXPECT_EQ(EmptyViewNote(Themes()), "");
    page->SelectXuanGuBaoSource();
    WaitIdle();
    ASSERT_EQ(EmptyViewNote(Themes()), failed);
    page->SelectTongHuaShunSource();
    WaitIdle();
    EXPECT_EQ(EmptyViewNote(Themes()), "");
    EXPECT_TRUE(boxes.empty());
}

// A KaiPanLa answer that did not come (a status other than 2xx, a text that is not JSON, an object where
// the list of plates stands) says so with the day over the list and over the theme list, beside its
// message; an answer without a plate keeps its message alone; the next answer with plates shows no note.
TEST_F(DailyReviewPageTest, AFailedKaiPanLaListSaysSoWithItsDay) {
    const std::string path = RedirectedPath(LimitUpPlatesQueryUrl());
    const std::string failed = "数据获取失败 2026-12-11";
    struct Case {
        const char* what;
        CannedAnswer answer;
        std::string note;
    } cases[] = {
        {"500", WithStatus(500, "error"), failed},
        {"not JSON", WithStatus(200, "<html>busy</html>"), failed},
        {"an object for the list", WithStatus(200, R"({"list":{"ZSName":"机器人"},"errcode":"0"})"), failed},
        {"no plate", Body("boards/daily_review/kaipanla_limit_up_empty.json"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        server.Answer("GET", path, "a=GetPlateInfo", c.answer);
        page->SelectKaiPanLaSource();
        WaitIdle();
        EXPECT_EQ(List()->RowCount(), 0);
        EXPECT_EQ(Themes()->RowCount(), 0);
        EXPECT_EQ(EmptyViewNote(List()), c.note);
        EXPECT_EQ(EmptyViewNote(Themes()), c.note);
        EXPECT_EQ(EmptyViewNoteShown(List()), !c.note.empty());
        EXPECT_EQ(EmptyViewNoteShown(Themes()), !c.note.empty());
        EXPECT_EQ(boxes.size(), 1u);
        if (&c == cases) SaveScreenshot("daily_review_kaipanla_failed");

        server.Answer("GET", path, "a=GetPlateInfo", Body("boards/daily_review/kaipanla_limit_up.json"));
        page->LoadLimitUpListThread("");
        WaitIdle();
        EXPECT_EQ(List()->RowCount(), 5);
        EXPECT_FALSE(EmptyViewNoteShown(List()));
        EXPECT_FALSE(EmptyViewNoteShown(Themes()));
    }
}

// The lists are live: they name the latest trading date, which the worker checks first for a day begun
// since the program learned its trading days (from 09:15 of the first weekday after it, whatever the
// clock's date). On the next trading day a day the mood feed lists names the rows (the day button, whose
// caption the marks are dated with); a feed that does not list it (on the Saturday after too, the Friday
// a holiday), the newest day itself or a clock after midnight before the open leave the newest day known,
// and only a due check asks the feed, once a minute.
TEST_F(DailyReviewPageTest, TheListsNameADayBegunSinceTheStartWhenTheFeedListsIt) {
    const std::string mood = "/goserver.huanshoulv.com/aimapp/surgeLimit/marketMood";
    const std::string kpl = RedirectedPath(LimitUpPlatesQueryUrl());
    server.Answer("GET", mood, "date=20261211", OkAnswer(MoodFeedAnswer({"2026-12-11", "2026-12-10"})));
    server.Answer("GET", mood, "date=20261212", OkAnswer(MoodFeedAnswer({"2026-12-10", "2026-12-09"})));
    server.Answer("GET", mood, "date=20261214", OkAnswer(MoodFeedAnswer({"2026-12-10", "2026-12-09"})));
    struct Trigger {
        const char* what;
        const char* asks;  // the query part of the list's live request (no day in it)
        std::function<void()> press;
    } triggers[] = {
        {"the KaiPanLa radio", "a=GetPlateInfo", [&] { Find<KitRadio>("单选框_开盘啦")->click(); }},
        {"a board-list button", "Type=25",
         [&] { emit Find<KitToolBar>("工具条_板块叠加")->ButtonClicked(kButtonOneWord); }},
    };
    // The newest day known is Thursday 2026-12-10.
    const struct {
        const char* what;
        double clock;
        bool feedAsked;
        const char* day;  // the rows' day
    } cases[] = {
        {"the newest day at 10:00", MakeDateTime(2026, 12, 10, 10, 0), false, "2026-12-10"},
        {"the newest day at 16:00", MakeDateTime(2026, 12, 10, 16, 0), false, "2026-12-10"},
        {"00:30 after midnight", MakeDateTime(2026, 12, 11, 0, 30), false, "2026-12-10"},
        {"the next trading day at 10:00, listed", MakeDateTime(2026, 12, 11, 10, 0), true, "2026-12-11"},
        {"the Saturday after, not listed", MakeDateTime(2026, 12, 12, 12, 0), true, "2026-12-10"},
        {"a Monday at 10:00, not listed", MakeDateTime(2026, 12, 14, 10, 0), true, "2026-12-10"},
    };
    for (const auto& c : cases) {
        for (const Trigger& t : triggers) {
            SCOPED_TRACE(std::string(c.what) + ", " + t.what);
            currentTradingDate.Set("2026-12-10");
            tradingDaysText.Set("2026-12-10\r\n2026-12-09");
            tradingDateCheckTime.store(0);
            SetTestClock(c.clock);
            // Pressed twice within the minute: the second load asks no feed.
            for (const bool first : {true, false}) {
                const std::size_t before = Requests().size();
                t.press();
                WaitIdle();
                const auto requests = Requests();
                std::size_t feed = 0, list = 0;
                for (std::size_t i = before; i < requests.size(); ++i) {
                    feed += requests[i].path == mood;
                    if (requests[i].path == kpl && requests[i].query.find(t.asks) != std::string::npos) {
                        ++list;
                        EXPECT_EQ(requests[i].query.find("Day="), std::string::npos) << requests[i].query;
                    }
                }
                EXPECT_EQ(feed, first && c.feedAsked ? 1u : 0u) << (first ? "first" : "second");
                EXPECT_EQ(list, 1u);
                EXPECT_GT(List()->RowCount(), 0);
                EXPECT_EQ(Find<KitMultiButton>("多功能按钮_涨停时间")->Caption(), c.day);
                EXPECT_EQ(LatestTradingDate(), c.day);
                EXPECT_EQ(currentTradingDate.Get(), "2026-12-10");
            }
        }
    }
}

// The reason box speaks of the stock clicked in the list. A new load of the list (a click of a source
// radio or of a board-list button) empties the list and the box with it, also when the load fails: no
// reason of a stock the list no longer shows stands beside its failure.
TEST_F(DailyReviewPageTest, ANewLoadOfTheListTakesTheClickedStocksReasonAway) {
    const std::string path = RedirectedPath(LimitUpPlatesQueryUrl());
    auto* reason = Find<QPlainTextEdit>("编辑框_涨停原因");
    struct Trigger {
        const char* what;
        std::function<void()> press;
    } triggers[] = {
        {"the KaiPanLa radio", [&] { Find<KitRadio>("单选框_开盘啦")->click(); }},
        {"the XuanGuBao radio", [&] { Find<KitRadio>("单选框_选股宝")->click(); }},
        {"a board-list button",
         [&] { emit Find<KitToolBar>("工具条_板块叠加")->ButtonClicked(kButtonOneWord); }},
    };
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.what);
        server.Reset();
        server.Answer("GET", path, "a=GetPlateInfo", Body("boards/daily_review/kaipanla_limit_up.json"));
        page->SelectKaiPanLaSource();
        WaitIdle();
        ASSERT_EQ(List()->RowCount(), 5);
        // As a click on the first row shows it.
        reason->setPlainText(QString::fromUtf8(List()->Text(0, 14)));
        ASSERT_FALSE(reason->toPlainText().isEmpty());

        server.Reset();
        server.Answer("GET", path, WithStatus(500, "error"));
        server.Answer("GET", RedirectedPath(XuanGuBaoLimitUpPoolUrl()), WithStatus(500, "error"));
        t.press();
        EXPECT_TRUE(reason->toPlainText().isEmpty());
        WaitIdle();
        EXPECT_EQ(List()->RowCount(), 0);
        EXPECT_EQ(EmptyViewNote(List()), "数据获取失败 2026-12-11");
        EXPECT_TRUE(reason->toPlainText().isEmpty());
        if (&t == triggers) SaveScreenshot("daily_review_reason_after_failed_load");
    }
}

// A board list that did not come (a status other than 2xx, not JSON, an object where its list stands)
// says so with the day; a real answer without a stock says "无数据"; the next list with rows, another
// button and a change of source show no note of it.
TEST_F(DailyReviewPageTest, AnEmptyBoardListSaysWhy) {
    page->SelectKaiPanLaSource();
    WaitIdle();
    const std::string path = RedirectedPath(LimitUpPlatesQueryUrl());
    const std::string failed = "数据获取失败 2026-12-11";
    struct Case {
        const char* what;
        int button;
        const char* query;
        CannedAnswer answer;
        std::string note;
    } cases[] = {
        {"一字板 500", kButtonOneWord, "Type=25", WithStatus(500, "error"), failed},
        {"炸扳 not JSON", kButtonBroken, "Type=4", WithStatus(200, "<html>busy</html>"), failed},
        {"竞价 an object for the list", kButtonAuction, "Type=18", WithStatus(200, R"({"list":{}})"), failed},
        {"跌停 no list", kButtonLimitDown, "Type=6", WithStatus(200, R"({"errcode":"0"})"), failed},
        {"大面 an object for the list", kButtonSharpDrop, "a=SharpWithdrawalList",
         WithStatus(200, R"({"info":{"0":["600001","甲"]}})"), failed},
        {"跌停 no stock", kButtonLimitDown, "Type=6", WithStatus(200, R"({"list":[],"errcode":"0"})"),
         "无数据"},
        {"大面 no stock", kButtonSharpDrop, "a=SharpWithdrawalList", WithStatus(200, R"({"info":[]})"),
         "无数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Answer("GET", path, c.query, c.answer);
        page->LoadKaiPanLaBoardLists(c.button);
        WaitIdle();
        EXPECT_EQ(List()->RowCount(), 0);
        EXPECT_TRUE(EmptyViewNoteShown(List()));
        EXPECT_EQ(EmptyViewNote(List()), c.note);
        if (&c == cases) SaveScreenshot("daily_review_board_list_failed");

        // The same list answering again shows its rows and no note.
        AnswerBoardLists();
        page->LoadKaiPanLaBoardLists(c.button);
        WaitIdle();
        EXPECT_GT(List()->RowCount(), 0);
        EXPECT_FALSE(EmptyViewNoteShown(List()));
    }

    // A failed list, then a button without a list, another source, and the KaiPanLa limit-up list: no note
    // of it stays.
    server.Answer("GET", path, "Type=25", WithStatus(500, "error"));
    page->LoadKaiPanLaBoardLists(kButtonOneWord);
    WaitIdle();
    ASSERT_EQ(EmptyViewNote(List()), failed);
    page->LoadKaiPanLaBoardLists(kButtonNewStocks);
    EXPECT_FALSE(EmptyViewNoteShown(List()));
    page->LoadKaiPanLaBoardLists(kButtonOneWord);
    WaitIdle();
    ASSERT_TRUE(EmptyViewNoteShown(List()));
    page->SelectTongHuaShunSource();
    WaitIdle();
    EXPECT_GT(List()->RowCount(), 0);
    EXPECT_FALSE(EmptyViewNoteShown(List()));
    page->SelectKaiPanLaSource();
    WaitIdle();
    page->LoadKaiPanLaBoardLists(kButtonOneWord);
    WaitIdle();
    ASSERT_TRUE(EmptyViewNoteShown(List()));
    page->LoadKaiPanLaBoardLists(kButtonLimitUp);
    WaitIdle();
    EXPECT_EQ(List()->RowCount(), 5);
    EXPECT_FALSE(EmptyViewNoteShown(List()));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DailyReviewPageTest, ThemePickerHandshake) {
    page->SelectXuanGuBaoSource();
    WaitIdle();
    const size_t afterFirst = server.RequestCount();
    KitComboBox* combo = Combo();

    // Changes made by the program start nothing.
    combo->SetCurrentIndex(1);
    combo->SetCurrentIndex(2);
    page->SelectXuanGuBaoSource();  // sets the text to "标记全部" after starting its own load
    WaitIdle();
    EXPECT_EQ(server.RequestCount(), afterFirst + 2);  // that one load: pool and themes

    // Opening the drop-down and picking starts exactly one load, of the picked theme.
    const size_t before = server.RequestCount();
    combo->showPopup();
    EXPECT_EQ(themeComboOpened.load(), 1);
    combo->hidePopup();
    combo->setCurrentIndex(combo->findText(QString::fromUtf8("机器人")));
    WaitIdle();
    EXPECT_EQ(themeComboOpened.load(), 0);
    EXPECT_EQ(server.RequestCount(), before + 2);  // pool and themes, as every XuanGuBao load
    EXPECT_EQ(Column(List(), 1), (Texts{"603666", "002527"}));
    EXPECT_EQ(Column(List(), 0), (Texts{"1", "2"}));
    // XuanGuBao keeps its picker on a theme load and still shows the picked theme.
    EXPECT_EQ(ComboItems(), (Texts{"标记全部", "机器人", "光伏", "公告", "其他"}));
    EXPECT_EQ(combo->CurrentText(), "机器人");
    // A further program change starts nothing.
    combo->SetCurrentIndex(0);
    WaitIdle();
    EXPECT_EQ(server.RequestCount(), before + 2);
}

TEST_F(DailyReviewPageTest, NewerLoadSupersedesOlderOne) {
    // The XuanGuBao pool answers late; the KaiPanLa load started after it wins.
    AnswerLate(XuanGuBaoLimitUpPoolUrl(), "pool_name=limit_up", "boards/daily_review/xuangubao_pool.json",
               400);
    page->SelectXuanGuBaoSource();
    ASSERT_TRUE(server.WaitForRequests(1));
    page->SelectKaiPanLaSource();
    WaitIdle();
    EXPECT_EQ(List()->RowCount(), 5);
    EXPECT_EQ(Column(List(), 1), (Texts{"603666", "002527", "300474", "600654", "601012"}));
    EXPECT_EQ(ComboItems(), (Texts{"标记全部", "机器人", "芯片", "ST板块", "光伏"}));
    EXPECT_EQ(Themes()->RowCount(), 4);
}

TEST_F(DailyReviewPageTest, BoardListButtons) {
    page->SelectKaiPanLaSource();
    WaitIdle();
    server.Reset();
    AnswerBoardLists();

    page->LoadKaiPanLaBoardLists(kButtonOneWord);
    WaitIdle();
    EXPECT_EQ(boardOverlayButton.load(), 0);
    EXPECT_EQ(Column(List(), 1), (Texts{"603666", "002527"}));
    EXPECT_EQ(List()->Text(0, 11), "1.23亿");
    EXPECT_EQ(List()->Text(1, 11), "1234.57万");

    page->LoadKaiPanLaBoardLists(kButtonLimitDown);
    WaitIdle();
    EXPECT_EQ(Column(List(), 1), (Texts{"600289"}));
    EXPECT_EQ(List()->TextColor(0, 4), kCellGreen);
    EXPECT_EQ(
        server.LastRequest().target,
        "/apphwhq.longhuvip.com/w1/api/index.php?Order=1&a=DaBanList&st=60&c=HomeDingPan&PhoneOSNew=1&&"
        "Index=0&Is_st=1&PidType=3&apiv=w34&Type=6&FilterMotherboard=0&Filter=0&FilterTIB=0&FilterGem=0&");

    page->LoadKaiPanLaBoardLists(kButtonSharpDrop);
    WaitIdle();
    EXPECT_EQ(Column(List(), 6), (Texts{"-15.68%", "-12%"}));
    EXPECT_EQ(server.RequestCount(), 3u);

    // Buttons without a list empty it and ask for nothing.
    for (int b : {5, 7, 8, 9, 10, 11}) {
        page->LoadKaiPanLaBoardLists(b);
        WaitIdle();
        EXPECT_EQ(List()->RowCount(), 0) << b;
        EXPECT_EQ(boardOverlayButton.load(), b);
    }
    EXPECT_EQ(server.RequestCount(), 3u);

    // Button 1 reloads the KaiPanLa limit-up list.
    server.Answer("GET", RedirectedPath(LimitUpPlatesQueryUrl()), "a=GetPlateInfo",
                  Body("boards/daily_review/kaipanla_limit_up.json"));
    page->LoadKaiPanLaBoardLists(kButtonLimitUp);
    WaitIdle();
    EXPECT_EQ(List()->RowCount(), 5);
}

TEST_F(DailyReviewPageTest, BoardListButtonsWithoutKaiPanLaOnlyEmptyTheList) {
    page->SelectTongHuaShunSource();
    WaitIdle();
    ASSERT_GT(List()->RowCount(), 0);
    const size_t before = server.RequestCount();
    for (int b : {0, 2, 3, 4, 6, 1}) {
        page->LoadKaiPanLaBoardLists(b);
        WaitIdle();
        EXPECT_EQ(List()->RowCount(), 0);
        EXPECT_EQ(boardOverlayButton.load(), b);
        EXPECT_EQ(Find<KitToolBar>("工具条_板块叠加")->Pressed(), b);
    }
    EXPECT_EQ(server.RequestCount(), before);
}

TEST_F(DailyReviewPageTest, BoardListSupersedesARunningLimitUpLoad) {
    AnswerLate(LimitUpPlatesQueryUrl(), "a=GetPlateInfo", "boards/daily_review/kaipanla_limit_up.json", 400);
    page->SelectKaiPanLaSource();
    ASSERT_TRUE(server.WaitForRequests(1));
    page->LoadKaiPanLaBoardLists(kButtonOneWord);
    WaitIdle();
    // Only the board list's rows; the limit-up load still fills its themes and picker.
    EXPECT_EQ(Column(List(), 1), (Texts{"603666", "002527"}));
    EXPECT_EQ(Themes()->RowCount(), 4);
    EXPECT_EQ(Combo()->Count(), 5);
}

// 超级列表框_涨停 has two kinds of writers, the limit-up loads (source radios, theme picks) and the board
// lists of 工具条_板块叠加; an earlier board list whose answer comes last leaves the newer trigger's rows.
TEST_F(DailyReviewPageTest, AnEarlierBoardListAnsweringLastLeavesTheNewerList) {
    const struct {
        const char* what;
        std::function<void()> press;
        Texts codes;
    } cases[] = {
        {"another board list", [&] { page->LoadKaiPanLaBoardLists(kButtonLimitDown); }, {"600289"}},
        {"the KaiPanLa source",
         [&] { page->SelectKaiPanLaSource(); },
         {"603666", "002527", "300474", "600654", "601012"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->SelectKaiPanLaSource();
        WaitIdle();
        AnswerLate(LimitUpPlatesQueryUrl(), "Type=25", "boards/daily_review/kaipanla_one_word.json", 400);
        page->LoadKaiPanLaBoardLists(kButtonOneWord);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server.LastRequest().query.find("Type=25") != std::string::npos; }, 5000));
        c.press();
        WaitIdle();
        QTest::qWait(500);  // the late answer has come and been dropped
        EXPECT_EQ(Column(List(), 1), c.codes);
    }
}

// Every load of 超级列表框_涨停 (a source radio, a theme picked in 组合框_题材, a board-list button) may have
// any trigger of the page come while it runs. Its answer, held back and let go only once the later
// trigger's views show, changes none of them: the rows and their note, the reason box, the day button, the
// pressed board button, and, where the later trigger is a load of the limit-up list too, its themes, its
// picker and its messages. (A board list leaves the themes and the picker to the limit-up load before it.)
TEST_F(DailyReviewPageTest, AnEarlierLoadAnsweringLastLeavesEveryViewOfTheLaterTrigger) {
    const std::string kpl = RedirectedPath(LimitUpPlatesQueryUrl());
    const std::string pool = RedirectedPath(XuanGuBaoLimitUpPoolUrl());
    auto* reason = Find<QPlainTextEdit>("编辑框_涨停原因");
    auto* bar = Find<KitToolBar>("工具条_板块叠加");
    const auto pickTheme = [&](const char* theme) {
        Combo()->showPopup();
        Combo()->hidePopup();
        Combo()->setCurrentIndex(Combo()->findText(QString::fromUtf8(theme)));
    };
    // The later trigger's own load (if any) lands; the earlier one is still held.
    const auto waitForLater = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->PendingLoads() == 1; }, 10000));
        QCoreApplication::processEvents();
    };

    struct Earlier {
        const char* what;
        std::string path;
        const char* query;
        CannedAnswer late;  // what the held request answers when let go: another list than the later's
        bool limitUp;       // a load of the limit-up list (it also owns the themes and the picker)
        std::function<void()> press;
    } earlier[] = {
        {"the KaiPanLa radio", kpl, "a=GetPlateInfo",
         Body("boards/daily_review/kaipanla_limit_up_empty.json"), true,
         [&] { Find<KitRadio>("单选框_开盘啦")->click(); }},
        {"the XuanGuBao radio", pool, "pool_name=limit_up", WithStatus(500, "error"), true,
         [&] { Find<KitRadio>("单选框_选股宝")->click(); }},
        {"a theme picked", kpl, "a=GetPlateInfo", Body("boards/daily_review/kaipanla_limit_up_empty.json"),
         true, [&] { pickTheme("芯片"); }},
        {"the 一字板 button", kpl, "Type=25", Body("boards/daily_review/kaipanla_broken.json"), false,
         [&] { emit bar->ButtonClicked(kButtonOneWord); }},
    };
    struct Later {
        const char* what;
        bool limitUp;      // a load of the limit-up list
        bool rows;         // its list shows rows
        bool kaiPanLaBar;  // a button of 工具条_板块叠加: it loads only with the KaiPanLa source
        std::function<void()> press;
    } later[] = {
        {"the KaiPanLa radio", true, true, false, [&] { Find<KitRadio>("单选框_开盘啦")->click(); }},
        {"the XuanGuBao radio", true, true, false, [&] { Find<KitRadio>("单选框_选股宝")->click(); }},
        {"the TongHuaShun radio", true, true, false, [&] { Find<KitRadio>("单选框_同花顺")->click(); }},
        {"a theme picked", true, true, false, [&] { pickTheme("机器人"); }},
        {"the 跌停 button", false, true, true, [&] { emit bar->ButtonClicked(kButtonLimitDown); }},
        {"the 涨停 button", true, true, true, [&] { emit bar->ButtonClicked(kButtonLimitUp); }},
        {"a button without a list", false, false, true, [&] { emit bar->ButtonClicked(kButtonNewStocks); }},
        {"the KaiPanLa radio, then a click on a row", true, true, false,
         [&] {
             Find<KitRadio>("单选框_开盘啦")->click();
             waitForLater();
             reason->setPlainText(QString::fromUtf8(List()->Text(0, 14)));  // as the row click shows it
         }},
    };

    struct Views {
        Texts rows, themes, items;
        std::string rowsNote, themesNote, picked, day, reason;
        int pressed = -1;
        std::size_t boxes = 0;
    };
    const auto views = [&] {
        return Views{Column(List(), 1),
                     Column(Themes(), 0),
                     ComboItems(),
                     EmptyViewNote(List()),
                     EmptyViewNote(Themes()),
                     Combo()->CurrentText(),
                     Find<KitMultiButton>("多功能按钮_涨停时间")->Caption(),
                     reason->toPlainText().toStdString(),
                     bar->Pressed(),
                     boxes.size()};
    };

    for (const Earlier& e : earlier) {
        for (const Later& l : later) {
            SCOPED_TRACE(std::string(e.what) + " answering after " + l.what);
            server.Reset();
            server.Answer("GET", kpl, "a=GetPlateInfo", Body("boards/daily_review/kaipanla_limit_up.json"));
            server.Answer("GET", pool, "pool_name=limit_up", Body("boards/daily_review/xuangubao_pool.json"));
            server.Answer("GET", RedirectedPath(XuanGuBaoSurgePlatesUrl("2026-12-11")),
                          Body("boards/daily_review/xuangubao_plates.json"));
            server.Answer("GET", RedirectedPath(ThsLimitUpPoolQueryUrl("2026-12-11")),
                          Body("boards/daily_review/ths_limit_up_pool.json"));
            AnswerBoardLists();
            page->SelectKaiPanLaSource();
            WaitIdle();
            boxes.clear();

            // Only the earlier trigger's request waits; the same request of the later trigger is answered
            // at once.
            HeldAnswer held;
            const CannedAnswer now =
                e.limitUp ? (e.path == pool ? Body("boards/daily_review/xuangubao_pool.json")
                                            : Body("boards/daily_review/kaipanla_limit_up.json"))
                          : Body("boards/daily_review/kaipanla_one_word.json");
            server.Handle("GET", e.path, e.query, held.Handler(e.late, 1, now));
            e.press();
            // The earlier request has come (and waits) before the later trigger.
            ASSERT_TRUE(QTest::qWaitFor([&] { return held.Seen() == 1; }, 5000));
            // With another source ticked, a button of the bar only empties the list.
            const bool loads = !l.kaiPanLaBar || Find<KitRadio>("单选框_开盘啦")->Checked();
            l.press();
            waitForLater();
            const Views shown = views();
            if (l.rows && loads) {
                ASSERT_FALSE(shown.rows.empty());
            }

            held.Release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return page->PendingLoads() == 0; }, 10000));
            QCoreApplication::processEvents();
            const Views after = views();
            EXPECT_EQ(after.rows, shown.rows);
            EXPECT_EQ(after.rowsNote, shown.rowsNote);
            EXPECT_EQ(after.reason, shown.reason);
            EXPECT_EQ(after.day, shown.day);
            EXPECT_EQ(after.pressed, shown.pressed);
            // The themes, the picker and the messages belong to the newest load of the limit-up list: the
            // later trigger's, or, after a board list, the earlier one's when it was such a load.
            if ((l.limitUp && loads) || !e.limitUp) {
                EXPECT_EQ(after.themes, shown.themes);
                EXPECT_EQ(after.themesNote, shown.themesNote);
                EXPECT_EQ(after.items, shown.items);
                EXPECT_EQ(after.picked, shown.picked);
                EXPECT_EQ(after.boxes, shown.boxes);
            }
        }
    }
}

// 多功能按钮_涨停时间 follows the mood chart's newest day (a chart load landing, e.g. after a step back of
// its end day) only until the list has had a load: a chart load landing while the list's load is out, or
// after it showed, leaves the day of the list's rows.
TEST_F(DailyReviewPageTest, AMoodChartLandingLeavesTheDayOfTheListsRows) {
    auto* day = Find<KitMultiButton>("多功能按钮_涨停时间");
    page->FollowMoodChartDay("2026-12-10");
    EXPECT_EQ(day->Caption(), "2026-12-10");  // no load of the list yet
    const std::string path = RedirectedPath(LimitUpPlatesQueryUrl());
    for (bool landed : {false, true}) {
        SCOPED_TRACE(landed ? "after the list showed" : "while the list loads");
        HeldAnswer held;
        server.Handle("GET", path, "a=GetPlateInfo",
                      held.Handler(Body("boards/daily_review/kaipanla_limit_up.json")));
        Find<KitRadio>("单选框_开盘啦")->click();
        ASSERT_TRUE(server.WaitForRequests(landed ? 2 : 1));
        if (landed) {
            held.Release();
            WaitIdle();
        }
        page->FollowMoodChartDay("2026-12-10");
        held.Release();
        WaitIdle();
        EXPECT_EQ(day->Caption(), "2026-12-11");
        EXPECT_EQ(List()->RowCount(), 5);
    }
}

TEST_F(DailyReviewPageTest, ThemeLimitUpListFromAWorker) {
    QWidget host;
    SuperList* list = CreateThemeLimitUpList(&host);
    EXPECT_EQ(list->objectName(), QString::fromUtf8("超级列表框_Harvane_涨停列表"));
    EXPECT_EQ(list->ColumnCount(), 6);
    std::thread worker([] {
        FillThemeLimitUpList({"1*龙1#603666$首板|亿嘉和%机器人、芯片@情绪龙^1796952303",
                              "99*#002527$2连板|新时达%机器人@^1796952360"},
                             kThemeTabKaiPanLa);
    });
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->RowCount() == 2; }, 5000));
    EXPECT_EQ(list->Text(0, 3), "机器人\r\n芯片");
    EXPECT_EQ(list->TextColor(0, 4), kCellRed);
    EXPECT_EQ(list->TextColor(1, 4), kCellWhite);
    EXPECT_EQ(list->TextColor(0, 0), kCellCornsilk);
    EXPECT_EQ(list->CellSlotText(0, 0, 2), "情绪龙");
    EXPECT_EQ(list->CellSlotColor(0, 0, 2), kCellDarkOrange);
    EXPECT_EQ(list->CellSlotText(1, 0, 2), "");
    EXPECT_EQ(list->RowHeight(0), 40);

    // Two fills in a row: only the newer one shows; on tab 2 the list is emptied.
    FillThemeLimitUpList({"机器人@603666$1|亿嘉和|1796952303"}, kThemeTabXuanGuBao);
    FillThemeLimitUpList({"光伏@601012$1|隆基绿能|1796952360", "芯片@300474$2|景嘉微|1796952303"},
                         kThemeTabXuanGuBao);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->RowCount() == 2 && list->Text(0, 5) == "601012"; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->RowCount(), 2);
    FillThemeLimitUpList({"机器人@603666$1|亿嘉和|1796952303"}, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->RowCount() == 0; }, 5000));
    themeLimitUpListObject.Reset();
}

// What the filled page shows: every named control on screen, inside the page, and the date button
// with its whole date even though the page was laid out while the date was still unknown. With
// HV_SCREENSHOT_DIR set (under Xvfb with QT_QPA_PLATFORM=xcb) the picture is also saved there as
// daily_review_page.png.
TEST_F(DailyReviewPageTest, FilledPageShowsItsControls) {
    InitKit();
    auto* dayButton = Find<KitMultiButton>("多功能按钮_涨停时间");
    dayButton->SetCaption("");  // as at start-up: the trading date comes with the mood feed
    page->setWindowTitle(QStringLiteral("Harvane - 每日复盘"));
    page->show();
    // The page is laid out, then the date arrives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    dayButton->SetCaption("2026-12-11");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const auto dateFits = [&] {
        const int body = dayButton->width() - 3 * std::min(20, dayButton->width() / 5);
        return body >= dayButton->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-11"));
    };
    EXPECT_TRUE(dateFits());
    page->SelectKaiPanLaSource();
    WaitIdle();
    List()->SetCurrentRow(0);
    Find<QPlainTextEdit>("编辑框_涨停原因")->setPlainText(QString::fromUtf8(List()->Text(0, 14)));
    QCoreApplication::processEvents();

    for (const char* name : {"多功能按钮_涨停时间", "单选框_选股宝", "单选框_开盘啦", "单选框_同花顺",
                             "选择框_过滤ST", "组合框_题材", "工具条_板块叠加", "超级列表框_涨停",
                             "超级列表框_涨停原因", "编辑框_涨停原因", "分组框_标记", "按钮_开始标记"}) {
        QWidget* w = Find<QWidget>(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_FALSE(w->visibleRegion().isEmpty()) << name;
        const QRect inPage(w->mapTo(page.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(page->rect().contains(inPage)) << name;
    }
    EXPECT_EQ(dayButton->Caption(), "2026-12-11");
    EXPECT_TRUE(dateFits());
    EXPECT_EQ(List()->RowCount(), 5);
    EXPECT_FALSE(Find<QPlainTextEdit>("编辑框_涨停原因")->toPlainText().isEmpty());

    const QPixmap shot = page->grab();
    EXPECT_EQ(shot.size(), page->size());
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(300);
        EXPECT_TRUE(page->grab().save(dir + QStringLiteral("/daily_review_page.png")));
    }
}

TEST_F(DailyReviewPageTest, WithoutATradingDateNoDayIsAskedFor) {
    currentTradingDate.Set("");
    page->SelectTongHuaShunSource();
    WaitIdle();
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(List()->RowCount(), 0);
    EXPECT_EQ(ComboItems(), (Texts{"标记全部"}));

    // XuanGuBao still shows the current pool; only its theme list needs the day.
    page->SelectXuanGuBaoSource();
    WaitIdle();
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(Requests()[0].target, "/flash-api.xuangubao.cn/api/pool/detail?pool_name=limit_up");
    EXPECT_EQ(List()->RowCount(), 5);
    EXPECT_EQ(ComboItems(), (Texts{"标记全部"}));
}

TEST_F(DailyReviewPageTest, ASupersededLoadShowsNoMessage) {
    AnswerLate(LimitUpPlatesQueryUrl(), "a=GetPlateInfo", "boards/daily_review/kaipanla_limit_up_empty.json",
               300);
    page->SelectKaiPanLaSource();
    ASSERT_TRUE(server.WaitForRequests(1));
    page->SelectTongHuaShunSource();
    WaitIdle();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(List()->RowCount(), 6);
    EXPECT_EQ(ComboItems(), (Texts{"标记全部"}));
}

TEST_F(DailyReviewPageTest, APageClosedDuringALoadIsLeftAlone) {
    AnswerLate(LimitUpPlatesQueryUrl(), "a=GetPlateInfo", "boards/daily_review/kaipanla_limit_up_empty.json",
               200);
    page->SelectKaiPanLaSource();
    ASSERT_TRUE(server.WaitForRequests(1));
    page.reset();
    // The late answer has come to the closed page.
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_TRUE(boxes.empty());
}

// The theme limit-up list in a small host: every row on screen in full, with its tag. With
// HV_SCREENSHOT_DIR set the picture is saved there as theme_limit_up_list.png.
TEST_F(DailyReviewPageTest, ThemeListShowsEveryRow) {
    InitKit();
    QWidget host;
    host.resize(560, 260);
    SuperList* list = CreateThemeLimitUpList(&host);
    list->setGeometry(0, 0, 560, 260);
    host.show();
    FillThemeLimitUpList({"1*龙1#603666$首板|亿嘉和%机器人、芯片@情绪龙^1796952303",
                          "2*龙2#002527$2连板|新时达%机器人@^1796952360",
                          "99*#300474$首板|景嘉微%国产GPU、算力、信创@补涨^1796972740"},
                         kThemeTabKaiPanLa);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->RowCount() == 3; }, 5000));
    QCoreApplication::processEvents();
    const QRect viewport = list->viewport()->rect();
    for (int r = 0; r < 3; ++r) {
        const QRect row = list->visualRect(list->model()->index(r, 0));
        EXPECT_TRUE(viewport.contains(row)) << r;
        EXPECT_EQ(row.height(), 40) << r;
    }
    EXPECT_EQ(list->CellSlotText(0, 0, 2), "情绪龙");
    EXPECT_EQ(list->CellSlotText(2, 0, 2), "补涨");
    EXPECT_EQ(host.grab().size(), host.size());
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QTest::qWait(200);
        EXPECT_TRUE(host.grab().save(dir + QStringLiteral("/theme_limit_up_list.png")));
    }
    themeLimitUpListObject.Reset();
}
