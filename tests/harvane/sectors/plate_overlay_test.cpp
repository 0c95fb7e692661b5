#include "harvane/sectors/plate_overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/sectors/sector_menus.h"
#include "sector_answers.h"
#include "sector_test_env.h"

namespace {

const char* const kLines = "801001|机器人#JQR@机器人\r\n801101|减速器#JSQ@机器人";

TEST(PlateOverlayTest, HotPlateRowsNameTheKnownPlates) {
    EXPECT_EQ(HotPlatePicksUrl(),
              KaiPanLaUrl(KaiPanLaHost::kList,
                          "a=TodayTopList&apiv=w32&Type=3&c=Search&PhoneOSNew=1&UserID=0&DeviceID="
                          "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&VerSion=5.8.0.2&Token=0&"));
    const std::vector<ListRow> rows =
        BuildHotPlateRows(R"({"list":[{"ID":"801101","Name":"x"},{"ID":"809999"},{"ID":801001}]})", kLines);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Text(0), "减速器#JSQ@机器人");
    EXPECT_EQ(rows[0].Colour(0), 0xFFFFA500u);
    EXPECT_EQ(rows[0].Text(1), "801101");
    EXPECT_EQ(rows[0].height, 25);
    EXPECT_EQ(rows[1].Text(0), "809999");
    EXPECT_EQ(rows[1].Colour(0), 0xFFFFFFFFu);
    EXPECT_EQ(rows[2].Text(0), "机器人#JQR@机器人");
    EXPECT_TRUE(BuildHotPlateRows("oops", kLines).empty());
}

// The picks name no count: a long answer is cut far above any real one; an entry without an ID is no
// row and an ID met before no new one.
TEST(PlateOverlayTest, HotPlatePicksWithoutRepeatsOrBlankEntries) {
    const auto rows = BuildHotPlateRows(
        R"({"list":[{"ID":"801101"},{"ID":null},{"Name":"x"},{"ID":"801101"},{"ID":"809999"},{"ID":""}]})",
        kLines);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text(1), "801101");
    EXPECT_EQ(rows[1].Text(1), "809999");

    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += std::string(i ? "," : "") + R"({"ID":")" + std::to_string(900000 + i) + R"("})";
    EXPECT_EQ(BuildHotPlateRows(R"({"list":[)" + many + "]}", kLines).size(), std::size_t(kHotPlatePickRows));
}

class PlateOverlayWindowTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        ASSERT_TRUE(WriteDataFile(DataFilePath(kPlateDirectoryFile), kLines));
        server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kList) + "/w1/api/index.php",
                       "a=TodayTopList",
                       OkAnswer(R"({"list":[{"ID":"801001"},{"ID":"801101"},{"ID":"809999"}]})"));
        sectorWindowOpenMode.store(2);
        window_ = OpenSectorWindow();
        LoadHotPlatePicksThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return List()->RowCount() == 3; }, 5000));
        SectorMenusOf(*window_).tools->Choose(int(SectorTool::kOverlayPick));
    }
    KitToolBar* Bar() const { return window_->Control<KitToolBar>("工具条_板块叠加"); }
    SuperList* List() const { return window_->Control<SuperList>("超级列表框_热门题材"); }
    QWidget* Box() const { return window_->Control<QWidget>("搜索框"); }

    SectorWindow* window_ = nullptr;
};

TEST_F(PlateOverlayWindowTest, PicksPutPlatesOnTheButtonsOnce) {
    KitToolBar* bar = Bar();
    ASSERT_EQ(bar->ButtonCount(), 4);
    for (int b = 0; b < 4; ++b) EXPECT_EQ(bar->Caption(b), "点击选择板块");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->pos(), QPoint(520, 300));
    EXPECT_TRUE(Box()->isHidden());

    // Button 2: the pick opens under the bar, 240 pixels right of its left edge.
    bar->Button(2)->click();
    EXPECT_FALSE(Box()->isHidden());
    EXPECT_FALSE(List()->isHidden());
    EXPECT_EQ(Box()->pos(), QPoint(520 + 240, 300 + bar->height()));
    EXPECT_EQ(List()->pos(), QPoint(520 + 240, Box()->y() + Box()->height()));
    EXPECT_EQ(overlayButtonIndex.load(), 2);

    PickOverlayPlate(*window_, 1);
    EXPECT_EQ(bar->Caption(2), "减速器#JSQ@机器人");
    EXPECT_TRUE(bar->Selected(2));
    EXPECT_TRUE(List()->isHidden());
    EXPECT_EQ(overlayPlatesText.Get(), "减速器#JSQ@机器人|801101\r\n");

    // The same plate again from button 0: nothing changes and the list stays open.
    bar->Button(0)->click();
    PickOverlayPlate(*window_, 1);
    EXPECT_EQ(bar->Caption(0), "点击选择板块");
    EXPECT_FALSE(bar->Selected(0));
    EXPECT_FALSE(List()->isHidden());
    EXPECT_EQ(overlayPlatesText.Get(), "减速器#JSQ@机器人|801101\r\n");
    PickOverlayPlate(*window_, 2);
    EXPECT_EQ(bar->Caption(0), "809999");

    // A click on a placed button releases it; the record stays.
    bar->Button(2)->click();
    EXPECT_EQ(bar->Caption(2), "点击选择板块");
    EXPECT_FALSE(bar->Selected(2));
    EXPECT_EQ(overlayPlatesText.Get(), "减速器#JSQ@机器人|801101\r\n809999|809999\r\n");
}

// The day's hot plates that did not come (an error status whatever its body, an answer without the list)
// leave the pick list empty with the failed-load note; an answer whose list is empty says "无数据".
TEST_F(PlateOverlayWindowTest, AnEmptyPickListSaysWhy) {
    const std::string path = "/" + KaiPanLaHostName(KaiPanLaHost::kList) + "/w1/api/index.php";
    for (const CannedAnswer& failed : {CannedAnswer{500, "", {}, R"({"list":[{"ID":"801001"}]})"},
                                       OkAnswer(R"({"list":{}})"), OkAnswer("<html>error</html>")}) {
        SCOPED_TRACE(failed.body);
        server_.Answer("GET", path, "a=TodayTopList", OkAnswer(R"({"errcode":"0","list":[]})"));
        LoadHotPlatePicksThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return EmptyViewNoteShown(List()) && EmptyViewNote(List()) == kNoDataNote; }, 5000));
        EXPECT_EQ(List()->RowCount(), 0);
        server_.Answer("GET", path, "a=TodayTopList", failed);
        LoadHotPlatePicksThread(*window_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNote(List()) == "数据获取失败"; }, 5000));
        EXPECT_TRUE(EmptyViewNoteShown(List()));
        EXPECT_EQ(List()->RowCount(), 0);
    }
}

TEST_F(PlateOverlayWindowTest, ThePickClosesWhenTheFocusLeavesIt) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    Bar()->Button(1)->click();
    List()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(List()->isHidden());
    // From the list into the box: the pick stays open.
    Box()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(List()->isHidden());
    EXPECT_FALSE(Box()->isHidden());
    // Elsewhere: it closes.
    window_->Control<QWidget>("超级列表框_涨停")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return List()->isHidden() && Box()->isHidden(); }, 1000));
}

// The box under a pressed button shows before it has the focus: its frame stands out from what lies
// around it.
TEST_F(PlateOverlayWindowTest, TheSearchBoxShowsWithoutTheFocus) {
    window_->resize(1400, 860);
    Bar()->Button(0)->click();
    QApplication::processEvents();
    ASSERT_TRUE(Box()->isVisible());
    EXPECT_FALSE(Box()->hasFocus());
    const QImage image = window_->grab().toImage();
    const QRect box = Box()->geometry();
    for (const int y : {box.center().y(), box.center().y() + 3}) {
        const int frame = qGray(image.pixel(box.left(), y));
        const int around = qGray(image.pixel(box.left() - 2, y));
        EXPECT_GT(std::abs(frame - around), 60) << "frame " << frame << ", around " << around;
    }
    // HV_SCREENSHOT_DIR set: the window as drawn is saved there as plate_overlay_search_box.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(image.save(dir + QStringLiteral("/plate_overlay_search_box.png")));
    }
}

// A menu opening over the window takes the focus from the box and gives it back when it closes: that
// is no change, so the pick stays as it was (here: the plate picked, the list closed, the box open).
TEST_F(PlateOverlayWindowTest, AMenuOverTheWindowLeavesThePickAsItWas) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    Bar()->Button(0)->click();
    Box()->setFocus();
    QApplication::processEvents();
    PickOverlayPlate(*window_, 0);
    ASSERT_TRUE(List()->isHidden());
    for (QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {
        QFocusEvent event(type, Qt::PopupFocusReason);
        QApplication::sendEvent(Box(), &event);
        QApplication::processEvents();
    }
    EXPECT_TRUE(List()->isHidden());
    EXPECT_FALSE(Box()->isHidden());
    EXPECT_EQ(Bar()->Caption(0), List()->Text(0, 0));
}

// 区间涨幅统计 takes the bar away, and the pick that was open under it goes too.
TEST_F(PlateOverlayWindowTest, ThePickGoesWithTheBar) {
    Bar()->Button(1)->click();
    ASSERT_FALSE(List()->isHidden());
    SectorMenusOf(*window_).tools->Choose(int(SectorTool::kRangeStatistics));
    EXPECT_TRUE(Bar()->isHidden());
    EXPECT_TRUE(Box()->isHidden());
    EXPECT_TRUE(List()->isHidden());
}

}  // namespace
