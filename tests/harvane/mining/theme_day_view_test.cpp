// The pullback list and the rise-reason label take their rows and text on the window thread.
#include "harvane/mining/theme_day_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <thread>

#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "harvane/mining/theme_limit_up_cache.h"

namespace {

TEST(ThemeDayView, WorkersHandRowsAndReasonToTheNamedControls) {
    InitKit();
    QWidget page;
    SuperList* list = CreatePullbackList(&page);
    KitLabel* label = CreateBoomReasonLabel(&page);
    EXPECT_EQ(list->ColumnCount(), 5);
    list->AddRow({"old", "old"});
    label->SetText("old reason");

    std::thread worker([&] {
        ShowThemePullbackRows(&page, {ThemePullbackRow(1, {"300001", "跌1", "-9.10", "机器人、芯片"}),
                                      ThemePullbackRow(2, {"300002", "跌2", "-8.00", "芯片"})});
        ShowBoomReason(&page, "政策利好");
    });
    worker.join();
    QApplication::processEvents();
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->Text(0, 1), "跌1\r\n300001");
    EXPECT_EQ(list->TextColor(0, 2), 0xFF00FA9Au);
    EXPECT_EQ(list->Text(1, 4), "300002");
    EXPECT_EQ(label->Text(), "政策利好");

    // An empty result empties them; an older write still queued is dropped.
    ShowThemePullbackRows(&page, {ThemePullbackRow(1, {"1", "a", "-9", ""})});
    ShowThemePullbackRows(&page, {});
    ShowBoomReason(&page, "stale");
    ShowBoomReason(&page, "");
    QApplication::processEvents();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(label->Text(), "");
    EXPECT_EQ(KitThreadViolations(), 0);
}

TEST(ThemeDayView, AnEmptyPullbackListSaysWhy) {
    InitKit();
    QWidget page;
    SuperList* list = CreatePullbackList(&page);
    page.show();
    struct Case {
        std::vector<ListRow> rows;
        bool failed;
        const char* note;  // what the list says ("" for nothing shown)
    };
    const Case cases[] = {
        {{}, true, "数据获取失败 05-09"},
        {{ThemePullbackRow(1, {"300001", "跌1", "-9.10", "机器人"})}, false, ""},
        {{}, false, "无数据"},
    };
    for (const Case& c : cases) {
        std::thread worker([&] { ShowThemePullbackRows(&page, c.rows, c.failed, "05-09"); });
        worker.join();
        QApplication::processEvents();
        EXPECT_EQ(list->RowCount(), int(c.rows.size())) << c.note;
        EXPECT_EQ(EmptyViewNoteShown(list), *c.note != '\0') << c.note;
        if (*c.note) {
            EXPECT_EQ(EmptyViewNote(list), c.note);
        }
    }
}

}  // namespace
