// The one line an empty list, table or chart shows about why it is empty.
#include "common/kit/empty_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

#include "common/kit/charts.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "kit_test_util.h"

namespace {

// The line as the user sees it: the label over the view, its text and whether it is shown.
std::string ShownLine(const QWidget* view) {
    return EmptyViewNoteShown(view) ? EmptyViewNote(view) : std::string();
}

TEST(EmptyViewNote, AFailedLoadAndAnEmptyDayReadDifferently) {
    InitKit();
    EXPECT_EQ(FailedLoadNote("2023-09-28"), "数据获取失败 2023-09-28");
    EXPECT_EQ(FailedLoadNote(), "数据获取失败");
    EXPECT_NE(FailedLoadNote("2023-09-28"), std::string(kNoDataNote));

    SuperList list;
    list.InsertColumn("股票", 80);
    KitListBox box;
    KitTable table;
    const struct {
        QWidget* view;
        std::function<void()> addRow, removeRows;
    } views[] = {
        {&list, [&] { list.AddRow({"丁"}); }, [&] { list.DeleteAllRows(); }},
        {&box, [&] { box.AddEntry(); }, [&] { box.DeleteAllEntries(); }},
        {&table, [&] { table.AddRow(); }, [&] { table.DeleteAllRows(); }},
    };
    for (const auto& v : views) {
        EXPECT_EQ(ShownLine(v.view), "");
        NoteLoadOutcome(v.view, true, "2023-09-28");
        EXPECT_EQ(ShownLine(v.view), "数据获取失败 2023-09-28");
        NoteLoadOutcome(v.view, false, "2023-09-28");
        EXPECT_EQ(ShownLine(v.view), "无数据");
        // Rows hide the line; without them it shows again until it is removed.
        v.addRow();
        EXPECT_EQ(ShownLine(v.view), "");
        v.removeRows();
        EXPECT_EQ(ShownLine(v.view), "无数据");
        SetEmptyViewNote(v.view, "");
        EXPECT_EQ(ShownLine(v.view), "");
    }

    // A grid that keeps its layout of empty cells shows the line over them.
    table.SetSize(3, 3);
    NoteLoadOutcome(&table, true, "2023-09-28", false);
    EXPECT_EQ(ShownLine(&table), "数据获取失败 2023-09-28");

    // A chart shows its line until it is removed, centred over the chart.
    CurveChart chart;
    chart.resize(400, 200);
    SetEmptyViewNote(&chart, FailedLoadNote());
    EXPECT_EQ(ShownLine(&chart), "数据获取失败");
    bool centred = false;
    for (const QLabel* l : chart.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->text() == QStringLiteral("数据获取失败"))
            centred = (l->geometry().center() - chart.rect().center()).manhattanLength() <= 2;
    EXPECT_TRUE(centred);
    SetEmptyViewNote(&chart, "");
    EXPECT_EQ(ShownLine(&chart), "");
}

}  // namespace
