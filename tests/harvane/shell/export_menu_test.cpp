// The block export window opened from the main window: the theme menu's "导入通达信" and the header
// button of the theme limit-up list, on each source tab of the mining page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalBlocker>
#include <QTimer>

#include "common/kit/controls.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "harvane/exports/export_block_window.h"
#include "harvane/shell/main_window.h"
#include "harvane/state/globals.h"
#include "support/harvane_test.h"

namespace {

class ExportMenuTest : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        window_ = std::make_unique<MainWindow>();
        InitToolbarDropMenu(*window_);
        auto* themeList = window_->Control<SuperList>("超级列表框_Harvane_涨停列表");
        themeLimitUpListObject.Bind(themeList);
        themeList->AddRow({"1", "贵州茅台\r\n600519", "3", "白酒", "09:30:00", "600519"});
        selectedThemeName.Set("白酒/食品");
        selectedThemeDayIndex.store(0);
    }
    void TearDown() override {
        window_.reset();
        HarvaneTest::TearDown();
    }
    void SelectSource(int tab) {
        auto* tabs = window_->Control<KitTabs>("选择夹_题材切换");
        const QSignalBlocker quiet(tabs);  // no grid load
        tabs->SetCurrent(tab);
    }
    struct Seen {
        std::string blockName;
        int rows = -1;
    };
    // Runs `open`, which shows the export window modally, and reads the window before closing it.
    // The reading is bound to this call: when `open` shows no window, it is dropped on return instead
    // of firing in a later test's window and writing into `seen` after it is gone.
    Seen OpenAndRead(const std::function<void()>& open) {
        Seen seen;
        const QObject call;
        QTimer::singleShot(0, &call, [&] {
            auto* w = qobject_cast<ExportBlockWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            seen.blockName = w->Control<KitEdit>("编辑框EX1")->Text();
            seen.rows = w->Control<SuperList>("超级列表框_个股")->RowCount();
            w->close();
        });
        open();
        return seen;
    }

    std::unique_ptr<MainWindow> window_;
};

TEST_F(ExportMenuTest, ThemeMenuOpensTheWindowForEachSourceTab) {
    const struct {
        int tab;
        const char* name;
        int rows;
    } cases[] = {{0, "选股宝-白酒食品", 1}, {2, "新高-白酒食品", 1}, {1, "开盘啦-白酒食品", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        SelectSource(c.tab);
        const Seen seen = OpenAndRead([&] { window_->ThemeCellMenu()->Choose(0); });
        EXPECT_EQ(seen.blockName, c.name);
        EXPECT_EQ(seen.rows, c.rows);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ExportMenuTest, HeaderButtonOpensItOnlyWithRows) {
    SelectSource(0);
    const Seen seen = OpenAndRead([&] { OnImportTdxToolButton(*window_); });
    EXPECT_EQ(seen.blockName, "选股宝-白酒食品");
    window_->Control<SuperList>("超级列表框_Harvane_涨停列表")->DeleteAllRows();
    EXPECT_EQ(OpenAndRead([&] { OnImportTdxToolButton(*window_); }).rows, -1);
    EXPECT_EQ(messages_, std::vector<std::string>{"请先选择要导入的题材"});
}

}  // namespace
