#include "harvane/sectors/plate_list_view.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/sectors/date_views.h"
#include "harvane/sectors/plate_lists.h"
#include "sector_answers.h"
#include "sector_test_env.h"

namespace fs = std::filesystem;

namespace {

const char* const kRanking =
    R"({"List":[["801001","机器人","3.45",0,0,"12345678","350000000"],["801002","创业板指","1",0,0,"1","1"],)"
    R"(["801003","芯片","-1.2",0,0,"-123456789","35000000"]]})";

class PlateListViewTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        AnswerPlateStockRequests(server_);
        for (KaiPanLaHost host : {KaiPanLaHost::kLive, KaiPanLaHost::kHistory}) {
            const std::string path = "/" + KaiPanLaHostName(host) + "/w1/api/index.php";
            server_.Answer("GET", path, "a=GetInterviewsByDateZS", OkAnswer(kRanking));
            server_.Answer("GET", path, "a=SonPlate_Info",
                           OkAnswer(ReadFixture("sectors/sub_plates_none.json")));
            server_.Answer("GET", path, "a=SonPlate_Info&PlateID=801001",
                           OkAnswer(ReadFixture("sectors/sub_plates.json")));
        }
        server_.Answer("GET", ServerPath(HotConceptsUrl()),
                       OkAnswer(R"({"data":{"plate_list":[{"name":"人工智能概念股票","hot_tag":"热"}]}})"));
        sectorWindowOpenMode.store(2);
        window_ = OpenSettledSectorWindow();
        Day()->SetCaption("2024-02-07");
    }
    SuperList* List() const { return window_->Control<SuperList>("超级列表框_题材列表"); }
    KitTabs* Tabs() const { return window_->Control<KitTabs>("选择夹_连板标识"); }
    KitMultiButton* Day() const { return window_->Control<KitMultiButton>("多功能按钮_时间"); }
    std::string Caption(const char* name) const { return window_->Control<KitMultiButton>(name)->Caption(); }
    bool WaitForRows(int n) {
        return QTest::qWaitFor([&] { return List()->RowCount() == n; }, 5000);
    }

    SectorWindow* window_ = nullptr;
};

TEST_F(PlateListViewTest, TabsLoadTheirListsWithTheirTitles) {
    Tabs()->SetCurrent(1);
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_EQ(List()->ColumnTitle(2), "成交额");
    EXPECT_EQ(List()->ColumnWidth(2), 65);
    EXPECT_EQ(List()->Text(1, 0), "3") << "the hidden plate keeps its number";
    EXPECT_EQ(List()->Text(0, 2), "3.5亿");
    EXPECT_EQ(List()->RowHeight(0), 40);
    EXPECT_TRUE(List()->CellSlotVisible(0, 1, kThemeListMarkerElement));
    EXPECT_FALSE(List()->CellSlotVisible(1, 1, kThemeListMarkerElement));
    EXPECT_EQ(currentPlateCode.Get(), "") << "the ranking leaves the current plate";

    ASSERT_TRUE(WriteDataFile(DataFilePath(kCustomSectorFile),
                              "A##2024-02-01|801001\r\n\r\nB##2024-02-02|801002\r\n"));
    Tabs()->SetCurrent(2);
    ASSERT_EQ(List()->RowCount(), 2);
    EXPECT_EQ(List()->ColumnTitle(4), "加入日期");
    EXPECT_EQ(List()->Text(1, 4), "2024-02-02");
    ASSERT_TRUE(WriteDataFile(DataFilePath(kCustomSectorFile), "C##2024-02-03|801003\r\n"));
    Tabs()->SetCurrent(4);
    Tabs()->SetCurrent(2);
    ASSERT_EQ(List()->RowCount(), 1) << "tab 2 rereads the file";
    EXPECT_EQ(ReadDataFile(DataFilePath(kCustomSectorFile)), "C##2024-02-03|801003\r\n");

    // Tab 4: the day has no record, so no row of the custom tab stays; the answer's one concept shows.
    Tabs()->SetCurrent(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->Text(0, 1) == "人工智能"; }, 5000));
    EXPECT_EQ(List()->RowCount(), 1);
    EXPECT_EQ(List()->Text(0, 0), "2");
    EXPECT_EQ(List()->ColumnTitle(2), "涨幅");

    ASSERT_TRUE(
        WriteDataFile(DataFilePath(kActiveSectorsFile), "2024-02-07=801001!机器人@3.2|!@|!@|!@|\r\n"));
    Tabs()->SetCurrent(0);
    Tabs()->SetCurrent(4);
    ASSERT_TRUE(WaitForRows(5));
    EXPECT_EQ(List()->Text(0, 0), "0");
    EXPECT_EQ(List()->Text(4, 0), "6");
}

// A change ranking whose request failed, or whose answer holds no list (another shape), leaves the list
// empty and says so; another tab does not keep the note, and a good answer shows its rows without it.
TEST_F(PlateListViewTest, AFailedChangeRankingSaysSo) {
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    for (const CannedAnswer& failed :
         {CannedAnswer{500, "", {}, "<html>error</html>"}, OkAnswer(R"({"List":{"a":1},"errcode":"0"})"),
          OkAnswer(R"({"data":{}})")}) {
        SCOPED_TRACE(failed.body);
        server_.Answer("GET", history, "a=GetInterviewsByDateZS", failed);
        Tabs()->SetCurrent(2);
        Tabs()->SetCurrent(1);
        const bool said = QTest::qWaitFor([&] { return EmptyViewNoteShown(List()); }, 5000);
        // HV_SCREENSHOT_DIR set: the window as drawn is saved there as plate_list_change_failed.png.
        if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
            EXPECT_TRUE(window_->grab().save(dir + QStringLiteral("/plate_list_change_failed.png")));
        }
        ASSERT_TRUE(said);
        EXPECT_EQ(EmptyViewNote(List()), "数据获取失败 2024-02-07");
        EXPECT_EQ(List()->RowCount(), 0);
    }

    ASSERT_TRUE(WriteDataFile(DataFilePath(kCustomSectorFile), "A##2024-02-01|801001\r\n"));
    Tabs()->SetCurrent(2);
    EXPECT_EQ(EmptyViewNote(List()), "");

    server_.Answer("GET", history, "a=GetInterviewsByDateZS", OkAnswer(kRanking));
    Tabs()->SetCurrent(1);
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_FALSE(EmptyViewNoteShown(List()));
}

// The 活跃 tab lists the hot concepts the answer names, and no empty rows; an answer without the concepts
// (a failed request, a page that is not JSON, another shape) adds no rows and, over an empty list, says
// so; an answer whose list is empty says "无数据".
TEST_F(PlateListViewTest, TheHotConceptsListTheirConceptsOrSayTheRequestFailed) {
    const struct {
        CannedAnswer answer;
        const char* note;
    } cases[] = {
        {CannedAnswer{500, "", {}, "<html>error</html>"}, "数据获取失败 2024-02-07"},
        {OkAnswer("<html>maintenance</html>"), "数据获取失败 2024-02-07"},
        {OkAnswer(R"({"data":{"plate_list":{}}})"), "数据获取失败 2024-02-07"},
        // An object whose members look like concepts is no list of them either.
        {OkAnswer(R"({"data":{"plate_list":{"0":{"name":"人工智能","hot_tag":"热"}}}})"),
         "数据获取失败 2024-02-07"},
        {OkAnswer(R"({"status_code":-1,"data":null})"), "数据获取失败 2024-02-07"},
        {OkAnswer(R"({"status_code":0,"data":{"plate_list":[]}})"), "无数据"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.body);
        server_.Answer("GET", ServerPath(HotConceptsUrl()), c.answer);
        Tabs()->SetCurrent(0);
        Tabs()->SetCurrent(4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(List()); }, 5000));
        EXPECT_EQ(EmptyViewNote(List()), c.note);
        EXPECT_EQ(List()->RowCount(), 0);
    }

    server_.Answer("GET", ServerPath(HotConceptsUrl()),
                   OkAnswer(R"({"data":{"plate_list":[{"name":"人工智能概念股票","hot_tag":"热"},{}]}})"));
    Tabs()->SetCurrent(0);
    Tabs()->SetCurrent(4);
    ASSERT_TRUE(WaitForRows(1));
    QTest::qWait(100);
    EXPECT_EQ(List()->RowCount(), 1);
    EXPECT_EQ(List()->Text(0, 1), "人工智能");
    EXPECT_FALSE(EmptyViewNoteShown(List()));

    // The day's recorded plates came and the concepts failed: the plates stay and the note under them
    // says which half failed; another tab's list, and a load of the tab that fails nothing, keep no
    // such note.
    auto* note = window_->Control<KitLabel>("标签_爆量板块");
    EXPECT_TRUE(note->isHidden());
    ASSERT_TRUE(WriteDataFile(DataFilePath(kActiveSectorsFile), "2024-02-07=801001!机器人@3.45\r\n"));
    server_.Answer("GET", ServerPath(HotConceptsUrl()), CannedAnswer{500, "", {}, "<html>error</html>"});
    Tabs()->SetCurrent(0);
    Tabs()->SetCurrent(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }, 5000));
    EXPECT_EQ(note->Text(), "热门概念 数据获取失败 2024-02-07");
    EXPECT_EQ(List()->RowCount(), 4);  // the recorded plates, no concept
    Tabs()->SetCurrent(0);
    EXPECT_TRUE(note->isHidden());
    server_.Answer("GET", ServerPath(HotConceptsUrl()),
                   OkAnswer(R"({"data":{"plate_list":[{"name":"人工智能概念股票","hot_tag":"热"}]}})"));
    Tabs()->SetCurrent(4);
    ASSERT_TRUE(WaitForRows(5));
    EXPECT_TRUE(note->isHidden());
}

// Tab 4 on a day without a record of active plates shows no row of the list before it: neither the
// change ranking's figures of tab 1 nor, on a second load of the tab, the concepts of the first.
TEST_F(PlateListViewTest, TheActiveTabKeepsNoRowOfTheListBeforeIt) {
    Tabs()->SetCurrent(1);
    ASSERT_TRUE(WaitForRows(2));
    ASSERT_EQ(List()->Text(0, 3), "3.45%");
    Tabs()->SetCurrent(4);
    // The concept comes last, after whatever the list holds then.
    const bool listed = QTest::qWaitFor(
        [&] {
            const int n = List()->RowCount();
            return n > 0 && List()->Text(n - 1, 1) == "人工智能";
        },
        5000);
    QTest::qWait(50);
    // HV_SCREENSHOT_DIR set: the window as drawn is saved there as sector_active_tab_after_ranking.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty())
        window_->grab().save(dir + QStringLiteral("/sector_active_tab_after_ranking.png"));
    ASSERT_TRUE(listed);
    ASSERT_EQ(List()->RowCount(), 1) << "no row of the ranking stays under the tab's titles";
    for (int c = 0; c < 6; ++c) EXPECT_EQ(List()->Text(0, c).find('%'), std::string::npos) << c;

    // The same tab loaded again for the day (a day step lands here too): the concepts once.
    LoadActiveSectorsAndHotConcepts(*window_);
    QTest::qWait(200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->RowCount() == 1; }, 5000));
    EXPECT_EQ(List()->Text(0, 1), "人工智能");
    EXPECT_EQ(List()->Text(0, 0), "2");
}

TEST_F(PlateListViewTest, AnUnreadableCustomFileStillEndsTheOlderLoad) {
    // The ranking of tab 1 is held back until the custom tab is open.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::string history = "/" + KaiPanLaHostName(KaiPanLaHost::kHistory) + "/w1/api/index.php";
    server_.Handle("GET", history, "a=GetInterviewsByDateZS",
                   [released](const RecordedRequest&, TestConnection& c) {
                       released.wait_for(std::chrono::seconds(10));
                       c.Send(OkAnswer(kRanking));
                   });
    const auto asked = [&](const std::string& part) {
        for (const RecordedRequest& r : server_.Requests())
            if (r.query.find(part) != std::string::npos) return true;
        return false;
    };
    Tabs()->SetCurrent(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked("a=GetInterviewsByDateZS"); }, 5000));
    {
        std::ofstream out(fs::u8path(DataFilePath(kCustomSectorFile)), std::ios::binary);
        out << "\xFF\xFE\xFF\x80 not a list";
    }
    Tabs()->SetCurrent(2);
    EXPECT_EQ(List()->RowCount(), 0);
    release.set_value();
    // The old load goes on to its last sub-plate request; its rows must not reach the custom list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked("PlateID=801003&"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_EQ(List()->RowCount(), 0);
}

TEST_F(PlateListViewTest, ARowClickMakesItsPlateCurrentForTheDay) {
    Tabs()->SetCurrent(1);
    ASSERT_TRUE(WaitForRows(2));
    stockListPage.store(4);
    stockListMode.store(2);
    const std::size_t before = server_.RequestCount();
    SelectThemeRow(*window_, 1);
    EXPECT_EQ(currentPlateCode.Get(), "801003");
    EXPECT_EQ(currentPlateName.Get(), "芯片");
    EXPECT_EQ(window_->Control<KitLabel>("标签_爆发原因")->Text(), "芯片");
    EXPECT_EQ(stockListPage.load(), 1);
    EXPECT_EQ(stockListMode.load(), 1);
    EXPECT_EQ(sectorChosenDay.Get(), "2024-02-07");
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-07");
    EXPECT_EQ(window_->Control<SuperList>("超级列表框_涨停")->HeaderText(2, 1), "02-07");
    EXPECT_TRUE(window_->Control<QWidget>("多功能按钮_下拉列表")->isEnabled());
    ASSERT_TRUE(server_.WaitForRequests(before + 5));

    // Tab 2: the stocks of the day the sector was added; the sub-plates are those of the day on the
    // button, and their header says so, also over a plate without sub-plates.
    ASSERT_TRUE(
        WriteDataFile(DataFilePath(kCustomSectorFile), "A##2024-02-01|801001\r\nB##2024-02-01|801003\r\n"));
    Tabs()->SetCurrent(2);
    auto* subs = window_->Control<SuperList>("超级列表框_子版块");
    SelectThemeRow(*window_, 0);
    EXPECT_EQ(Caption("多功能按钮_开始时间"), "2024-02-01");
    EXPECT_EQ(Caption("多功能按钮_结束时间"), "2024-02-01");
    EXPECT_EQ(sectorChosenDay.Get(), "2024-02-07");
    EXPECT_EQ(window_->Control<SuperList>("超级列表框_涨停")->HeaderText(2, 1), "02-01");
    EXPECT_EQ(subs->HeaderText(0, 0), "02-07");
    ASSERT_TRUE(QTest::qWaitFor([&] { return subs->RowCount() == 2; }, 5000));
    EXPECT_EQ(subs->HeaderText(0, 0), "02-07");
    SelectThemeRow(*window_, 1);
    EXPECT_EQ(subs->HeaderText(0, 0), "02-07");
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(subs) == kNoDataNote; }, 5000));
    EXPECT_EQ(subs->RowCount(), 0);
    EXPECT_EQ(subs->HeaderText(0, 0), "02-07") << "no sub-plate of 2024-02-01 was asked";

    // Right click: the line of the day on the button, on every tab.
    customSectorSource.store(1);
    ShowThemeRowMenu(*window_, 0);
    EXPECT_EQ(pendingCustomSectorLine.Get(), "A##2024-02-07|801001");
    EXPECT_EQ(customSectorSource.load(), 1) << "tab 2 keeps the source";
    Tabs()->SetCurrent(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return List()->RowCount() == 2 && List()->Text(1, 1).rfind("芯片", 0) == 0; }, 5000));
    ShowThemeRowMenu(*window_, 1);
    EXPECT_EQ(pendingCustomSectorLine.Get(), "芯片##2024-02-07|801003");
    EXPECT_EQ(customSectorSource.load(), 0);
}

// A plate row picked records the live active plates as the line of the day being traded, the latest
// trading date, only while the clock's date is that day: the day in front of the trading days (learned by
// the trading-date check, or the mood chart's end stepped back behind it) gets its line; a latest trading
// date that lags the grid's days, a day the clock has left, or a clock's date no feed has named a trading
// day, gets no line, and no line of another day is written in its place.
TEST_F(PlateListViewTest, ARowPickRecordsTheActivePlatesOfTheDayBeingTraded) {
    server_.Answer("POST", ServerPath(MarketInfoUrl()),
                   OkAnswer(R"({"BaceFaceList":[["机器人","3.2","801001"]]})"));
    Tabs()->SetCurrent(1);
    ASSERT_TRUE(WaitForRows(2));
    const std::vector<std::string> grid = {"2024-02-06", "2024-02-07", "2024-02-08"};
    const struct {
        const char* what;
        double now;
        const char* tradingDate;
        const char* tradingDays;
        bool gridKnown;    // themeDayList holds the days up to 02-08
        const char* line;  // the file's line afterwards, "" for none
    } cases[] = {
        {"the trading date", MakeDateTime(2024, 2, 8, 10, 0), "2024-02-08", "2024-02-08\r\n2024-02-07", false,
         "2024-02-08=801001!机器人@3.2|!@|!@|!@|"},
        {"lagging the grid", MakeDateTime(2024, 2, 8, 10, 0), "2024-02-07", "2024-02-07\r\n2024-02-06", true,
         ""},
        {"learned by the check, the mood chart's end behind it", MakeDateTime(2024, 2, 8, 10, 0),
         "2024-02-07", "2024-02-08\r\n2024-02-07", false, "2024-02-08=801001!机器人@3.2|!@|!@|!@|"},
        {"the Saturday after it", MakeDateTime(2024, 2, 10, 10, 0), "2024-02-07", "2024-02-07\r\n2024-02-06",
         true, ""},
        {"a date no feed named", MakeDateTime(2024, 2, 8, 10, 0), "2024-02-07", "2024-02-07\r\n2024-02-06",
         false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetTestClock(c.now);
        currentTradingDate.Set(c.tradingDate);
        tradingDaysText.Set(c.tradingDays);
        themeDayList.Set(c.gridKnown ? grid : std::vector<std::string>{});
        ASSERT_TRUE(WriteDataFile(DataFilePath(kActiveSectorsFile), ""));
        const auto infoAsked = [&] {
            std::size_t n = 0;
            for (const RecordedRequest& r : server_.Requests()) n += r.path == ServerPath(MarketInfoUrl());
            return n;
        };
        const std::size_t asked = infoAsked();
        SelectThemeRow(*window_, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return infoAsked() > asked; }, 5000));
        ASSERT_TRUE(WaitForWorkersToEnd());
        const std::string text = ReadDataFile(DataFilePath(kActiveSectorsFile));
        EXPECT_EQ(text, *c.line ? std::string(c.line) + "\r\n" : std::string());
        EXPECT_EQ(currentTradingDate.Get(), c.tradingDate);
    }
}

// A new day on the 活跃 tab, picked in the calendar or set by 刷新列表, loads that day's list: no
// recorded plate of the day before stays under the new day, and a concept list that fails says so with
// the new day. The custom sectors of tab 2 name their own days: the refresh leaves them as they are.
TEST_F(PlateListViewTest, ANewDayOnTheActiveTabShowsNoPlateOfTheDayBefore) {
    ASSERT_TRUE(WriteDataFile(DataFilePath(kActiveSectorsFile), "2024-02-07=801001!机器人@3.45\r\n"));
    server_.Answer("GET", ServerPath(HotConceptsUrl()), CannedAnswer{500, "", {}, "<html>error</html>"});
    const struct {
        const char* trigger;
        std::function<void()> press;
        const char* day;
    } cases[] = {
        {"calendar",
         [&] {
             calendarOwner.store(kDayButtonOwner);
             ApplyCalendarDate(*window_, "2024-02-06");
         },
         "2024-02-06"},
        {"refresh", [&] { RefreshSectorLists(*window_); }, "2024-02-08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        Day()->SetCaption("2024-02-07");
        Tabs()->SetCurrent(0);
        Tabs()->SetCurrent(4);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return List()->RowCount() == 4 && EmptyViewNote(List()) == "数据获取失败 2024-02-07"; },
            5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        c.press();
        EXPECT_EQ(Caption("多功能按钮_时间"), c.day);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return EmptyViewNote(List()) == std::string("数据获取失败 ") + c.day; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
        EXPECT_EQ(List()->RowCount(), 0) << "no plate of 2024-02-07";
        EXPECT_TRUE(EmptyViewNoteShown(List()));
    }

    ASSERT_TRUE(WriteDataFile(DataFilePath(kCustomSectorFile), "A##2024-02-01|801001\r\n"));
    Tabs()->SetCurrent(2);
    ASSERT_EQ(List()->RowCount(), 1);
    const std::size_t before = server_.RequestCount();
    RefreshSectorLists(*window_);
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_EQ(server_.RequestCount(), before) << "tab 2 is not reloaded";
    EXPECT_EQ(List()->RowCount(), 1);
}

TEST_F(PlateListViewTest, AHotConceptRowHasNoPlateAndRefreshReloadsTheTradingDatesLists) {
    Tabs()->SetCurrent(4);
    ASSERT_TRUE(WaitForRows(1));
    RefreshSectorLists(*window_);
    for (const char* name : {"多功能按钮_时间", "多功能按钮_开始时间", "多功能按钮_结束时间"})
        EXPECT_EQ(Caption(name), "2024-02-08");
    ASSERT_TRUE(WaitForWorkersToEnd());
    ASSERT_TRUE(WaitForRows(1));

    SelectThemeRow(*window_, 0);
    EXPECT_EQ(currentPlateCode.Get(), "");
    EXPECT_EQ(currentPlateName.Get(), "人工智能");
    Tabs()->SetCurrent(1);
    ASSERT_TRUE(WaitForRows(2));
    const std::size_t ranking = server_.RequestCount();
    RefreshSectorLists(*window_);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto requests = server_.Requests();
            for (std::size_t i = ranking; i < requests.size(); ++i)
                if (requests[i].query.find("st=21&c=StockLineData&DEnd=2024-02-08") != std::string::npos)
                    return true;
            return false;
        },
        5000))
        << "tab 1 reloads the trading date's ranking";
}

}  // namespace
