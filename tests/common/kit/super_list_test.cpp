#include "common/kit/super_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/kit/popups.h"
#include "common/kit/super_list_run_on.h"
#include "kit_test_util.h"
#include "support/ink.h"

namespace {

class SuperListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKit();
        violationsBefore = KitThreadViolations();
        list = Named(new SuperList, "超级列表框_涨停");
        list->resize(600, 300);
        list->InsertColumn("编号", 50);
        list->InsertColumn("股票", 80);
        list->InsertColumn("涨幅", 60);
    }
    void TearDown() override { delete list; }
    // Row 0 alone as drawn, no row current: `text` in its second cell in red and the text of that cell's
    // slot 0 in blue; where each has ink in the cell from `fromTop` down.
    struct DrawnCell {
        QRect cell;
        ink::Span text, slot;
    };
    DrawnCell DrawCell(const std::string& text, const std::string& slotText, int fromTop = 0) {
        list->DeleteAllRows();
        list->AddRow({"1", text});
        list->SetTextColor(0, 1, 0xFFFF0000u);
        list->SetCellSlotText(0, 1, 0, slotText, 0xFF0000FFu);
        list->show();
        list->SetCurrentRow(-1);
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        DrawnCell drawn;
        drawn.cell = list->visualRect(list->Model()->index(0, 1));
        const QColor back = image.pixelColor(drawn.cell.bottomRight() - QPoint(1, 1));
        const QRect area = drawn.cell.adjusted(0, fromTop, 0, 0);
        drawn.text = ink::Columns(image, area, QColor(0xFF, 0, 0), back);
        drawn.slot = ink::Columns(image, area, QColor(0, 0, 0xFF), back);
        return drawn;
    }
    SuperList* list = nullptr;
    int violationsBefore = 0;
};

TEST_F(SuperListTest, ColumnsRowsTextsColoursAndData) {
    EXPECT_EQ(list->objectName(), QString::fromUtf8("超级列表框_涨停"));
    EXPECT_EQ(list->ColumnCount(), 3);
    EXPECT_EQ(list->ColumnTitle(1), "股票");
    EXPECT_EQ(list->ColumnWidth(0), 50);
    list->SetColumnTitle(2, "涨速");
    EXPECT_EQ(list->ColumnTitle(2), "涨速");

    EXPECT_EQ(list->AddRow({"1", "贵州茅台\r\n600519", "1.5%"}, 42), 0);
    EXPECT_EQ(list->AddRow({"2"}), 1);
    EXPECT_EQ(list->InsertRow(0, {"0", "平安银行"}), 0);
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->Text(1, 1), "贵州茅台\r\n600519");  // stored as given
    EXPECT_EQ(list->Model()->index(1, 1).data().toString(), QString::fromUtf8("贵州茅台\n600519"));
    EXPECT_EQ(list->RowData(1), 42);
    EXPECT_EQ(list->Text(2, 2), "");
    list->SetText(2, 2, "-0.3%");
    EXPECT_EQ(list->Text(2, 2), "-0.3%");

    list->SetTextColor(1, 2, 0xFFFF0000);
    EXPECT_EQ(list->TextColor(1, 2), 0xFFFF0000u);
    EXPECT_EQ(list->Model()->index(1, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    list->SetRowSkin(0, 0xFF00CED1);
    list->SetCellSkin(0, 1, 0xFFFF00FF);
    EXPECT_EQ(list->Model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0, 0xCE, 0xD1));
    EXPECT_EQ(list->Model()->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 0, 255));
    list->ClearSkins();
    EXPECT_FALSE(list->Model()->index(0, 1).data(Qt::BackgroundRole).isValid());

    // Out of range: ignored, empty.
    list->SetText(9, 0, "x");
    list->SetText(0, 9, "x");
    EXPECT_EQ(list->Text(9, 0), "");
    EXPECT_EQ(list->RowData(-1), 0);

    list->DeleteRow(0);
    EXPECT_EQ(list->Text(0, 0), "1");
    list->DeleteAllRows();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(KitThreadViolations(), violationsBefore);
}

TEST_F(SuperListTest, InsertedColumnShiftsExistingCells) {
    list->AddRow({"a", "b", "c"});
    list->InsertColumn("代码", 60, 1);
    EXPECT_EQ(list->Text(0, 0), "a");
    EXPECT_EQ(list->Text(0, 1), "");
    EXPECT_EQ(list->Text(0, 2), "b");
    list->DeleteColumn(0);
    EXPECT_EQ(list->Text(0, 1), "b");
}

// The width a cell's text needs to show whole: its widest line between the style's two text margins.
int NeededWidth(const SuperList& list, const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
}

TEST_F(SuperListTest, ColumnsWidenToTheirWidestFigureAndKeepTheirWidthAsLeast) {
    // The largest real figures: prices above 1,000, market values above 10,000亿, amounts like -1235万.
    struct Case {
        const char* how;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"AddRow", {"1", "贵州茅台\r\n600519", "1529.88"}},
        {"AddRows", {"2", "宁德时代", "11586.5亿"}},
        {"InsertRow", {"3", "工业富联\r\n601138\r\n\r\n", "-1235万"}},
        {"SetText", {"4", "中国石油", "-12345.67万"}},
        {"SetCellFont", {"5", "招商银行", "9999.99"}},
    };
    QFont big = list->font();
    big.setPointSize(big.pointSize() * 2);
    for (const Case& c : cases) {
        if (std::string(c.how) == "AddRows") {
            list->AddRows({c.texts});
        } else if (std::string(c.how) == "InsertRow") {
            list->InsertRow(0, c.texts);
        } else if (std::string(c.how) == "SetText") {
            const int r = list->AddRow({c.texts[0], c.texts[1]});
            list->SetText(r, 2, c.texts[2]);
        } else {
            const int r = list->AddRow(c.texts);
            list->SetCellFont(r, 2, big);
        }
        const bool ownFont = std::string(c.how) == "SetCellFont";
        for (int col : {0, 2}) {
            QString shown =
                ToQ(c.texts[size_t(col)]).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
            EXPECT_GE(list->ColumnWidth(col),
                      NeededWidth(*list, shown, ownFont && col == 2 ? big : list->font()))
                << c.how << " " << c.texts[size_t(col)];
        }
    }
    // The code line under a name is a figure too.
    EXPECT_GE(list->ColumnWidth(1), NeededWidth(*list, QStringLiteral("601138"), list->font()));
    // Texts that fit leave the designed widths: they are the least widths. A long text that is no figure
    // (a reason, a chain of plates) may be elided as before.
    list->AddRow({"7", "人形机器人、减速器、汽车零部件、工业母机、华为概念、特斯拉概念"});
    EXPECT_EQ(list->ColumnWidth(0), 50);
    EXPECT_EQ(list->ColumnWidth(1), 80);
    // A column kept hidden or at width 0 stays so.
    list->InsertColumn("数据", 0);
    list->InsertColumn("备注", 40);
    list->setColumnHidden(4, true);
    list->AddRow({"6", "", "", "1234567890123456", "一段很长很长很长的备注文字"});
    EXPECT_EQ(list->ColumnWidth(3), 0);
    EXPECT_TRUE(list->isColumnHidden(4));
    // Shown, every figure is whole: none elided in its cell.
    list->show();
    for (int r = 0; r < list->RowCount(); ++r) {
        const QModelIndex index = list->Model()->index(r, 2);
        const QString text = index.data().toString();
        const QFont font =
            index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : list->font();
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        EXPECT_EQ(
            QFontMetrics(font).elidedText(text, Qt::ElideRight, list->visualRect(index).width() - 2 * margin),
            text);
    }
}

// A column widened for a figure leaves the gap of the designed columns between the figure and the next
// column's text (at least a digit's width beyond the two text margins), however the figure came in.
TEST_F(SuperListTest, AWidenedColumnKeepsAGapBeforeTheNextColumn) {
    list->InsertColumn("最后涨停", 70);
    list->show();
    QFont big = list->font();
    big.setPointSize(big.pointSize() * 2);
    const struct {
        const char* how;
        const char* figure;
    } cases[] = {{"AddRow", "23456.79亿"}, {"SetText", "-12345.67万"}, {"SetCellFont", "9999.99"}};
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        list->DeleteAllRows();
        const std::string how = c.how;
        const int r = list->AddRow({"1", "浦发银行", how == "SetText" ? "" : c.figure, "09:25:03"});
        if (how == "SetText") list->SetText(r, 2, c.figure);
        if (how == "SetCellFont") list->SetCellFont(r, 2, big);
        const QFontMetrics metrics(how == "SetCellFont" ? big : list->font());
        const QRect figureCell = list->visualRect(list->Model()->index(r, 2));
        const QRect nextCell = list->visualRect(list->Model()->index(r, 3));
        ASSERT_GT(figureCell.width(), 60);  // widened
        const int figureEnd =
            figureCell.left() + margin + metrics.horizontalAdvance(QString::fromUtf8(c.figure));
        const int nextStart = nextCell.left() + margin;
        EXPECT_GE(nextStart - figureEnd, 2 * margin + metrics.horizontalAdvance(QLatin1Char('0')));
    }
}

// Cleared for a new load, a list's columns are back at their designed widths: a large figure of an
// earlier load widens no column for good. A width set later is the designed one; a column the user
// has resized since keeps the user's width.
TEST_F(SuperListTest, AClearedListReturnsItsColumnsToTheirDesignedWidths) {
    list->InsertColumn("流通市值", 65);
    list->AddRow({"1", "浦发银行", "23456.79亿", "23456.79亿"});
    ASSERT_GT(list->ColumnWidth(2), 60);
    ASSERT_GT(list->ColumnWidth(3), 65);
    list->SetColumnWidth(3, 70);
    list->AddRow({"2", "宁德时代", "1.5", "123456.78亿"});
    ASSERT_GT(list->ColumnWidth(3), 70);
    list->horizontalHeader()->resizeSection(0, 90);  // the user drags the first column wider
    list->DeleteAllRows();
    EXPECT_EQ(list->ColumnWidth(0), 90);
    EXPECT_EQ(list->ColumnWidth(1), 80);
    EXPECT_EQ(list->ColumnWidth(2), 60);
    EXPECT_EQ(list->ColumnWidth(3), 70);
    list->AddRow({"3", "招商银行", "35.2", "987.65亿"});
    EXPECT_EQ(list->ColumnWidth(2), 60);
    EXPECT_EQ(list->ColumnWidth(3), 70);
}

// A slot whose click is its own (a marker) moves neither the current row nor the selection, also when the
// pointer moves while pressed; its click still comes as SlotEvent and ItemEvent. Other slots and cells
// select their row as before.
TEST_F(SuperListTest, AClickOnASlotThatSelectsNoRowKeepsTheCurrentRow) {
    list->SetRowHeight(30);
    list->DefineCellSlot(1, 0, SuperList::SlotKind::Text, QRect(50, 2, 24, 24));
    list->DefineCellSlot(1, 1, SuperList::SlotKind::Text, QRect(2, 2, 24, 24));
    list->SetCellSlotSelectsRow(1, 0, false);
    list->show();
    for (int i = 0; i < 3; ++i) {
        list->AddRow({std::to_string(i), "x", "y"});
        list->SetCellSlotText(i, 1, 0, "子");
        list->SetCellSlotText(i, 1, 1, "a");
    }
    list->SetCurrentRow(0);
    QSignalSpy slotEvents(list, &SuperList::SlotEvent);
    QSignalSpy items(list, &SuperList::ItemEvent);
    QSignalSpy current(list, &SuperList::CurrentRowChanged);
    const QPoint marker = list->visualRect(list->Model()->index(2, 1)).topLeft() + QPoint(60, 12);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, marker);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, marker);
    QTest::mouseMove(list->viewport(), marker + QPoint(3, 1));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, marker + QPoint(3, 1));
    EXPECT_EQ(list->CurrentRow(), 0);
    EXPECT_EQ(current.count(), 0);
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 0);
    int slotClicks = 0;
    for (const QList<QVariant>& event : slotEvents)
        if (event[0].toInt() == SuperList::kSlotClicked && event[1].toInt() == 2 && event[3].toInt() == 0)
            ++slotClicks;
    EXPECT_EQ(slotClicks, 2);
    int leftClicks = 0;
    for (const QList<QVariant>& item : items)
        if (item[2].toInt() == SuperList::kLeftClick && item[0].toInt() == 2) ++leftClicks;
    EXPECT_EQ(leftClicks, 2);

    // The other slot and the cell beside the slots select their row.
    const struct {
        int row;
        QPoint at;
    } selecting[] = {{1, QPoint(10, 12)}, {2, QPoint(35, 12)}};
    for (const auto& c : selecting) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->Model()->index(c.row, 1)).topLeft() + c.at);
        EXPECT_EQ(list->CurrentRow(), c.row);
    }
}

TEST_F(SuperListTest, CurrentRowScrollAndHeights) {
    list->show();
    list->SetRowHeight(40);
    for (int i = 0; i < 100; ++i) list->AddRow({std::to_string(i)}, i + 1);
    EXPECT_EQ(list->CurrentRow(), -1);
    EXPECT_EQ(list->RowHeight(5), 40);
    list->SetRowHeight(5, 60);
    EXPECT_EQ(list->RowHeight(5), 60);

    QSignalSpy changed(list, &SuperList::CurrentRowChanged);
    list->SetCurrentRow(80);
    EXPECT_EQ(list->CurrentRow(), 80);
    EXPECT_EQ(changed.count(), 1);
    list->ScrollToRow(80);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->Model()->index(80, 0))));
    list->SetCurrentRow(-1);
    EXPECT_EQ(list->CurrentRow(), -1);
}

TEST_F(SuperListTest, ClicksGiveItemEventsWithClickCodes) {
    list->show();
    for (int i = 0; i < 5; ++i) list->AddRow({std::to_string(i), "x", "y"});
    QSignalSpy events(list, &SuperList::ItemEvent);
    QRect cell = list->visualRect(list->Model()->index(2, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events[0][0].toInt(), 2);
    EXPECT_EQ(events[0][1].toInt(), 1);
    EXPECT_EQ(events[0][2].toInt(), SuperList::kLeftClick);
    EXPECT_EQ(list->CurrentRow(), 2);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(events.last()[2].toInt(), SuperList::kRightClick);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(events.last()[2].toInt(), SuperList::kDoubleClick);
}

TEST_F(SuperListTest, CellSlotsHoldTextsColoursAndTicks) {
    list->show();
    list->SetRowHeight(40);
    list->DefineCellSlot(0, 1, SuperList::SlotKind::ColorBlock, QRect(2, 20, 40, 15));
    list->DefineCellSlot(0, 2, SuperList::SlotKind::Text, QRect(2, 20, 40, 18),
                         QFont("WenQuanYi Micro Hei", 9));
    EXPECT_FALSE(list->HasCellSlots(1));
    list->DefineCellSlot(1, 0, SuperList::SlotKind::Check, QRect(25, 10, 15, 15));
    EXPECT_TRUE(list->HasCellSlots(1));
    EXPECT_FALSE(list->HasCellSlots(2));
    list->AddRow({"1", "", ""});
    list->SetCellSlotText(0, 0, 2, "机器人", 0xFFFF8C00);
    list->SetCellSlotColor(0, 0, 1, 0xFF00FF00);
    list->SetCellSlotText(0, 0, 1, "600519");  // a hidden text kept in a slot
    EXPECT_EQ(list->CellSlotText(0, 0, 2), "机器人");
    EXPECT_EQ(list->CellSlotColor(0, 0, 2), 0xFFFF8C00u);
    EXPECT_EQ(list->CellSlotText(0, 0, 1), "600519");
    EXPECT_EQ(list->CellSlotColor(0, 0, 1), 0xFF00FF00u);
    EXPECT_EQ(list->CellSlotText(0, 2, 0), "");

    list->SetCellSlotChecked(0, 1, 0, false);
    list->DefineCellSlot(2, 0, SuperList::SlotKind::Button, QRect(5, 5, 50, 25));
    list->SetCellSlotText(0, 2, 0, "浦发银行", 0xFFCECEDA);
    QSignalSpy slotEvents(list, &SuperList::SlotEvent);
    QRect cell = list->visualRect(list->Model()->index(0, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(30, 15));
    ASSERT_EQ(slotEvents.count(), 1);
    EXPECT_EQ(slotEvents[0][0].toInt(), SuperList::kSlotClicked);
    EXPECT_EQ(slotEvents[0][3].toInt(), 0);
    EXPECT_TRUE(list->CellSlotChecked(0, 1, 0));
    // A button slot: a click on its face reports the slot; beside it, nothing.
    QRect buttonCell = list->visualRect(list->Model()->index(0, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, buttonCell.topLeft() + QPoint(20, 15));
    ASSERT_EQ(slotEvents.count(), 2);
    EXPECT_EQ(slotEvents[1][2].toInt(), 2);
    EXPECT_EQ(slotEvents[1][3].toInt(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, buttonCell.topLeft() + QPoint(58, 35));
    EXPECT_EQ(slotEvents.count(), 2);
    EXPECT_EQ(list->CellSlotText(0, 2, 0), "浦发银行");
    list->grab();  // paints the slots without trouble
}

TEST_F(SuperListTest, SlotsReportThePointerEnteringAndLeaving) {
    list->show();
    list->SetRowHeight(40);
    list->DefineCellSlot(1, 3, SuperList::SlotKind::Text, QRect(5, 5, 40, 20));
    list->AddRow({"1", "", ""});
    list->SetCellSlotText(0, 1, 3, "浦发银行");
    // The pointer starts on the row's first cell, away from the slot, wherever an earlier test left it: a
    // pointer already standing where the test moves it moves nowhere and reports nothing.
    QTest::mouseMove(list->viewport(), list->visualRect(list->Model()->index(0, 0)).center());
    QSignalSpy events(list, &SuperList::SlotEvent);
    const QRect cell = list->visualRect(list->Model()->index(0, 1));
    QTest::mouseMove(list->viewport(), cell.topLeft() + QPoint(10, 10));
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events[0][0].toInt(), SuperList::kSlotEntered);
    EXPECT_EQ(events[0][1].toInt(), 0);
    EXPECT_EQ(events[0][3].toInt(), 3);
    QTest::mouseMove(list->viewport(), cell.topLeft() + QPoint(20, 12));  // still on it: nothing new
    EXPECT_EQ(events.count(), 1);
    QTest::mouseMove(list->viewport(), cell.topLeft() + QPoint(60, 35));
    ASSERT_EQ(events.count(), 2);
    EXPECT_EQ(events[1][0].toInt(), SuperList::kSlotLeft);
    QTest::mouseMove(list->viewport(), cell.topLeft() + QPoint(10, 10));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list, &leave);
    ASSERT_EQ(events.count(), 4);
    EXPECT_EQ(events[3][0].toInt(), SuperList::kSlotLeft);
}

TEST_F(SuperListTest, HeaderButtonsReportClicks) {
    list->show();
    list->SetHeaderHeight(30);
    list->SetHeaderButton(1, "导入通达信", QRect(2, 3, 60, 24));
    QSignalSpy buttons(list, &SuperList::HeaderButtonEvent);
    QSignalSpy titles(list, &SuperList::HeaderClicked);
    QHeaderView* header = list->horizontalHeader();
    int left = header->sectionViewportPosition(1);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(left + 10, 10));
    ASSERT_GE(buttons.count(), 1);
    EXPECT_EQ(buttons.last()[0].toInt(), SuperList::kButtonClicked);
    EXPECT_EQ(buttons.last()[1].toInt(), 1);
    EXPECT_EQ(titles.count(), 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, 10));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][0].toInt(), 2);
}

// True when some pixel of `area` in `image` has exactly the colour `rgb`.
bool HasColour(const QImage& image, QRect area, QRgb rgb) {
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) return true;
    return false;
}

TEST_F(SuperListTest, HeaderTextsTitleLookAndPictureButton) {
    list->show();
    list->SetHeaderHeight(30);
    list->DefineHeaderText(1, 1, QRect(30, 5, 40, 20), QFont("WenQuanYi Micro Hei", 12));
    EXPECT_EQ(list->HeaderText(1, 1), "");
    list->SetHeaderText(1, 1, "02-08", 0xFFFF0000u);
    list->SetHeaderText(7, 1, "x");  // no such column: ignored
    EXPECT_EQ(list->HeaderText(1, 1), "02-08");
    EXPECT_EQ(list->HeaderTextColor(1, 1), 0xFFFF0000u);
    EXPECT_EQ(list->HeaderText(0, 1), "");
    list->SetHeaderText(1, 1, "02-09");  // colour 0 keeps the colour
    EXPECT_EQ(list->HeaderTextColor(1, 1), 0xFFFF0000u);

    QHeaderView* header = list->horizontalHeader();
    const QImage shot = header->grab().toImage();
    const int left = header->sectionViewportPosition(1);
    EXPECT_TRUE(HasColour(shot, QRect(left + 30, 5, 40, 20), 0xFF0000))
        << "the header text is drawn in its colour";
    EXPECT_FALSE(HasColour(shot, QRect(header->sectionViewportPosition(0), 0, 50, 30), 0xFF0000));

    list->SetColumnTitleColor(2, 0xFFC0C0C0u);
    EXPECT_EQ(list->ColumnTitleColor(2), 0xFFC0C0C0u);
    EXPECT_EQ(list->Model()->headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color().rgba(),
              0xFFC0C0C0u);
    QFont bold("WenQuanYi Micro Hei", 12);
    bold.setBold(true);
    list->SetColumnTitleFont(2, bold);
    EXPECT_TRUE(list->Model()->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

    QPixmap picture(20, 20);
    picture.fill(QColor(0, 0, 255));
    list->SetHeaderPictureButton(2, picture, QRect(30, 5, 20, 20));
    EXPECT_TRUE(list->HasHeaderButton(2));
    EXPECT_FALSE(list->HasHeaderButton(1));
    EXPECT_TRUE(HasColour(header->grab().toImage(), QRect(header->sectionViewportPosition(2) + 30, 5, 20, 20),
                          0x0000FF));
    QSignalSpy buttons(list, &SuperList::HeaderButtonEvent);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 40, 15));
    ASSERT_GE(buttons.count(), 1);
    EXPECT_EQ(buttons.last()[0].toInt(), SuperList::kButtonClicked);
    EXPECT_EQ(buttons.last()[1].toInt(), 2);
}

TEST_F(SuperListTest, PictureSlotShowsOnlyWhereSwitchedOn) {
    list->show();
    list->SetRowHeight(30);
    QPixmap picture(20, 20);
    picture.fill(QColor(0, 0, 255));
    list->DefineCellPicture(1, 0, QRect(5, 5, 20, 20), picture);
    list->AddRow({"1", "a"});
    list->AddRow({"2", "b"});
    list->SetCellSlotVisible(1, 1, 0, true);
    EXPECT_FALSE(list->CellSlotVisible(0, 1, 0));
    EXPECT_TRUE(list->CellSlotVisible(1, 1, 0));
    const QImage shot = list->viewport()->grab().toImage();
    const QRect first = list->visualRect(list->Model()->index(0, 1));
    const QRect second = list->visualRect(list->Model()->index(1, 1));
    EXPECT_FALSE(HasColour(shot, first, 0x0000FF));
    EXPECT_TRUE(HasColour(shot, second, 0x0000FF));

    QSignalSpy slotEvents(list, &SuperList::SlotEvent);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.topLeft() + QPoint(10, 10));
    EXPECT_EQ(slotEvents.count(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.topLeft() + QPoint(10, 10));
    ASSERT_EQ(slotEvents.count(), 1);
    EXPECT_EQ(slotEvents[0][1].toInt(), 1);
    EXPECT_EQ(slotEvents[0][3].toInt(), 0);
}

// A left-aligned cell text ends a digit's width before the slots its cell shows on each line: a line
// that needs more is cut and the whole text is the cell's tip; a figure line is never cut, and a slot
// without a text, or on another line, cuts nothing.
TEST_F(SuperListTest, CellTextKeepsItsGapBeforeTheSlotsOfItsLines) {
    list->SetColumnWidth(1, 160);
    const QFont font = list->font();
    list->DefineCellSlot(1, 0, SuperList::SlotKind::Text, QRect(60, 0, 70, 20), font);
    list->DefineCellSlot(1, 1, SuperList::SlotKind::Text, QRect(42, 18, 70, 20), font);
    list->SetRowHeight(40);
    struct Case {
        const char* text;
        const char* first;   // slot 0, on the first line
        const char* second;  // slot 1, on the second line
        bool cut;
    };
    for (const Case& c :
         {Case{"甲\r\n600001\r\n", "破板", "", false},
          Case{"人形机器人减速器\r\n600001\r\n", "破板", "", true},
          Case{"人形机器人减速器\r\n600001\r\n", "", "", false}, Case{"甲\r\n600001\r\n", "", "龙头", false},
          Case{"甲\r\n人形机器人减速器\r\n", "", "龙头", true}}) {
        SCOPED_TRACE(c.text);
        list->DeleteAllRows();
        list->AddRow({"1", c.text});
        list->SetCellSlotText(0, 1, 0, c.first);
        list->SetCellSlotText(0, 1, 1, c.second);
        list->show();
        QApplication::processEvents();
        const QRect cell = list->visualRect(list->Model()->index(0, 1));
        HideTip();
        QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list->viewport(), &help);
        const QString whole =
            QString::fromUtf8(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == whole, c.cut);
    }
}

// A right-aligned slot text that runs on left past its rectangle (not clipped) is in the text's way
// where its ink begins: the cell's text keeps its gap before that ink, not only before the rectangle.
TEST_F(SuperListTest, CellTextKeepsItsGapBeforeTheInkOfARightAlignedSlot) {
    list->SetColumnWidth(1, 160);
    const QFont font = list->font();
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    list->DefineCellSlot(1, 0, SuperList::SlotKind::Text, QRect(-10, 0, 20, 20), font,
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip);
    const QString boards = QStringLiteral("5天3板");
    // A name that keeps its gap before the slot's rectangle but runs into the boards' ink.
    const int inkLeft = 160 - 10 + 20 - 1 - metrics.horizontalAdvance(boards);
    QString name;
    while (6 + metrics.horizontalAdvance(name) + gap <= inkLeft) name += QStringLiteral("机");
    ASSERT_LT(6 + metrics.horizontalAdvance(name) + gap, 160 - 10 - 6);
    list->AddRow({"1", name.toStdString()});
    list->SetCellSlotText(0, 1, 0, boards.toStdString());
    list->show();
    QApplication::processEvents();
    const QRect cell = list->visualRect(list->Model()->index(0, 1));
    HideTip();
    const QPoint on(cell.left() + 10, cell.center().y());
    QHelpEvent help(QEvent::ToolTip, on, list->viewport()->mapToGlobal(on));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == name) << "the name is cut before the boards";
}

// On the drawn row a left-aligned cell text ends its ink at least a digit's width before the ink of a slot
// its cell shows on its line: a name that would come closer is cut. The slot is a left-aligned one, or a
// right-aligned one whose text runs on left past its rectangle; either starts its ink 2 px after where the
// whole name's ink ends.
TEST_F(SuperListTest, TheDrawnCellTextEndsADigitsWidthBeforeTheSlotsInk) {
    list->SetColumnWidth(1, 200);
    list->SetRowHeight(24);
    const QFont font = list->font();
    const QFontMetrics metrics(font);
    const std::string name = "人形机器人减速器", boards = "5天3板";
    // Where the whole name's ink ends in the cell, drawn while the slot does not show (no text).
    list->DefineCellSlot(1, 0, SuperList::SlotKind::Text, QRect(150, 0, 40, 24), font);
    const DrawnCell whole = DrawCell(name, "");
    ASSERT_FALSE(whole.text.Empty());
    ASSERT_TRUE(whole.slot.Empty());
    const int wholeEnds = whole.text.right - whole.cell.left();
    const int boardsWidth = metrics.horizontalAdvance(QString::fromStdString(boards));
    ASSERT_LT(wholeEnds + 2 + boardsWidth, whole.cell.width());
    const struct {
        const char* what;
        QRect rect;
        int flags;
    } cases[] = {
        {"a left-aligned slot", QRect(wholeEnds + 2, 0, 60, 24), SuperList::kSlotTextFlags},
        {"a right-aligned slot running on left", QRect(wholeEnds + 2 + boardsWidth - 20, 0, 20, 24),
         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list->DefineCellSlot(1, 0, SuperList::SlotKind::Text, c.rect, font, c.flags);
        const auto [cell, text, slot] = DrawCell(name, boards);
        ASSERT_FALSE(text.Empty());
        ASSERT_FALSE(slot.Empty());
        EXPECT_LE(slot.left - cell.left(), wholeEnds + 3) << "the slot's ink starts where it was laid out";
        EXPECT_GE(slot.left - text.right - 1, metrics.horizontalAdvance(QLatin1Char('0')))
            << "the name's ink runs into the slot's";
    }
}

// A cell text that starts after a slot (a colour swatch before a name) begins its ink a digit's width
// after the slot's, the blanks it begins with counted in the gap; a name too long for the rest of the
// cell is cut with "…" and shows whole as a tip. Without the setting the text lies where it always did,
// against the swatch, and a cell whose swatch is off starts where it always did too.
TEST_F(SuperListTest, ACellTextStartsAfterItsSwatch) {
    list->SetColumnWidth(1, 110);
    list->SetRowHeight(30);
    list->DefineCellSlot(1, 0, SuperList::SlotKind::ColorBlock, QRect(2, 10, 10, 10));
    const QFontMetrics metrics(list->font());
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF);  // the swatch, the cell's text
    struct Case {
        const char* text;
        bool after;
        bool swatch;
        bool cut;
    };
    int plainLeft = -1;  // where the text's ink starts without the setting
    for (const Case& c :
         {Case{"  减速器", false, false, false}, Case{"  减速器", false, true, false},
          Case{"  减速器", true, true, false}, Case{"减速器", true, true, false},
          Case{"  减速器", true, false, false}, Case{"  人形机器人减速器总成", true, true, true}}) {
        SCOPED_TRACE(std::string(c.text) + (c.after ? " after" : "") + (c.swatch ? "" : " no swatch"));
        list->SetCellTextStartsAfterSlot(1, 0, c.after);
        list->DeleteAllRows();
        list->AddRow({"1", c.text});
        list->SetTextColor(0, 1, 0xFF0000FFu);
        list->SetCellSlotColor(0, 1, 0, c.swatch ? 0xFFFF0000u : 0u);
        list->show();
        list->SetCurrentRow(-1);
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        const QRect cell = list->visualRect(list->Model()->index(0, 1));
        const QColor back = image.pixelColor(cell.bottomRight() - QPoint(1, 1));
        const ink::Span swatch = ink::Columns(image, cell, red, back);
        const ink::Span text = ink::Columns(image, cell, blue, back);
        ASSERT_FALSE(text.Empty());
        ASSERT_EQ(swatch.Empty(), !c.swatch);
        EXPECT_LE(text.right, cell.right());
        if (!c.swatch) {
            if (!c.after) plainLeft = text.left;
            EXPECT_EQ(text.left, plainLeft);
        } else if (c.after) {
            EXPECT_NEAR(text.left - swatch.right - 1, gap, 2);
        } else {
            EXPECT_LT(text.left - swatch.right - 1, gap - 2) << "the plain list draws as before";
        }
        HideTip();
        const QPoint on = cell.center();
        QHelpEvent help(QEvent::ToolTip, on, list->viewport()->mapToGlobal(on));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == QString::fromUtf8(c.text), c.cut);
    }
}

// A text slot that keeps clear of figures moves right past a figure line of its cell (the code under a
// name) to a digit's width after its ink, and is cut with "…" where the rest of the cell is too narrow,
// whole as a tip where the pointer rests on it; a press at its new place is a press on it. Beside a text
// line it stays where it was laid out (the text is cut before it), and a slot that was not asked to keep
// clear stays over the figure.
TEST_F(SuperListTest, ASlotKeepsClearOfTheFigureOnItsLine) {
    list->SetColumnWidth(1, 105);
    list->SetRowHeight(40);
    const QFont font = list->font();
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    list->DefineCellSlot(1, 0, SuperList::SlotKind::Text, QRect(42, 15, 60, 20), font);
    struct Case {
        const char* text;
        const char* slot;
        bool clears;
        int left;  // where the slot's ink starts, from the cell's left (-1: past the figure)
        bool cut;
    };
    for (const Case& c : {Case{"丁\r\n300001\r\n", "龙头", true, -1, false},
                          Case{"丁\r\n300001\r\n", "人形机器人减速器龙头", true, -1, true},
                          Case{"丁\r\n人形机器人\r\n", "龙头", true, 42, false},
                          Case{"丁\r\n300001\r\n", "龙头", false, 42, false}}) {
        SCOPED_TRACE(std::string(c.text) + c.slot + (c.clears ? " clear" : ""));
        list->SetCellSlotClearsFigures(1, 0, c.clears);
        // The cell's second line.
        const auto [cell, text, slot] = DrawCell(c.text, c.slot, metrics.lineSpacing() + 1);
        ASSERT_FALSE(text.Empty());
        ASSERT_FALSE(slot.Empty());
        EXPECT_LE(slot.right, cell.right());
        if (c.left < 0)
            EXPECT_GE(slot.left - text.right, gap - 2) << "the slot runs into the figure";
        else
            EXPECT_NEAR(slot.left - cell.left(), c.left, 2);

        const QPoint onSlot(slot.left + 3, cell.top() + 25);
        HideTip();
        QHelpEvent help(QEvent::ToolTip, onSlot, list->viewport()->mapToGlobal(onSlot));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == QString::fromUtf8(c.slot), c.cut);
        // A press where the slot shows is a press on it; one on the figure's last digits only where the
        // slot lies over them.
        for (const QPoint at : {onSlot, cell.topLeft() + QPoint(44, 25)}) {
            QSignalSpy slotEvents(list, &SuperList::SlotEvent);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            const auto clicks =
                std::count_if(slotEvents.begin(), slotEvents.end(), [](const QList<QVariant>& e) {
                    return e[0].toInt() == SuperList::kSlotClicked && e[3].toInt() == 0;
                });
            EXPECT_EQ(clicks, at == onSlot || c.left >= 0 ? 1 : 0) << at.x() - cell.left();
        }
    }
}

// A text slot that runs on along the foot of its row ends a digit's width before the first text or slot
// a later cell shows on that line, cut with "…" and whole as a tip where the pointer rests on it; where
// the later cells leave the line free (their texts on other lines) it runs on whole, with no tip.
TEST_F(SuperListTest, ARunOnSlotKeepsItsGapBeforeTheTextsOnItsLine) {
    list->InsertColumn("板块", 200);
    list->SetRowHeight(45);
    const QFont font = list->font();
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const QString running = QStringLiteral("减速器、伺服系统、工业机器人本体、控制器、");
    ASSERT_GT(metrics.horizontalAdvance(running), 200);
    list->DefineCellSlot(0, 0, SuperList::SlotKind::Text, QRect(0, 27, 800, 18), font);
    SetCellSlotRunsOn(*list, 0, 0);
    list->DefineCellSlot(2, 0, SuperList::SlotKind::Text, QRect(5, 27, 50, 18), font);
    const QColor blue(0, 0, 0xFF), red(0xFF, 0, 0);  // the running slot, what lies in its way
    struct Case {
        const char* text;  // of the third cell
        const char* slot;  // of the third cell, on the running line
        bool cut;
    };
    for (const Case& c : {Case{"1.5%\r\n\r\n", "", false}, Case{"机器人\r\n芯片\r\n", "", false},
                          Case{"机器人\r\n人形机器人\r\n减速器\r\n", "", true}, Case{"", "首板", true}}) {
        SCOPED_TRACE(std::string(c.text) + c.slot);
        list->DeleteAllRows();
        list->AddRow({"1", "", c.text});
        list->SetTextColor(0, 2, 0xFFFF0000u);
        list->SetCellSlotText(0, 0, 0, running.toStdString(), 0xFF0000FFu);
        list->SetCellSlotText(0, 2, 0, c.slot, 0xFFFF0000u);
        list->show();
        list->SetCurrentRow(-1);
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        const QRect row =
            list->visualRect(list->Model()->index(0, 0)).united(list->visualRect(list->Model()->index(0, 3)));
        const QRect third = list->visualRect(list->Model()->index(0, 2));
        const QRect line(row.left(), row.top() + 27, row.width(), 18);
        const QColor back = image.pixelColor(row.topLeft() + QPoint(1, 1));
        const ink::Span shown = ink::Columns(image, line, blue, back);
        ASSERT_FALSE(shown.Empty());
        if (c.cut) {
            const ink::Span inTheWay = ink::Columns(image, line & third, red, back);
            ASSERT_FALSE(inTheWay.Empty());
            EXPECT_GE(inTheWay.left - shown.right, gap - 2) << "the running text runs into it";
        } else {
            EXPECT_GT(shown.right, third.right()) << "a free line keeps the running text whole";
        }
        const QPoint onIt(shown.left + 5, line.center().y());
        HideTip();
        QHelpEvent help(QEvent::ToolTip, onIt, list->viewport()->mapToGlobal(onIt));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == running, c.cut);
    }
}

// A column whose lines show whole makes a row as high as they need; the height given stays the least,
// for fewer lines and after a sort moves the texts.
TEST_F(SuperListTest, ColumnOfWholeLinesGrowsItsRows) {
    const int lineSpacing = list->fontMetrics().lineSpacing();
    list->AddRow({"1", "甲\r\n乙\r\n丙\r\n丁\r\n"});
    list->SetRowHeight(0, 35);
    list->AddRow({"2", "甲"});
    list->SetRowHeight(1, 35);
    EXPECT_EQ(list->RowHeight(0), 35);  // lines past the foot are cut unless asked otherwise
    list->SetColumnLinesWhole(1, true);
    EXPECT_EQ(list->RowHeight(0), 4 * lineSpacing + 2);
    EXPECT_EQ(list->RowHeight(1), 35);
    SortSuperListByColumn(list, 0, 0, true, false);  // row 0 now holds "甲"
    EXPECT_EQ(list->Text(0, 1), "甲");
    EXPECT_EQ(list->RowHeight(0), 35);
    EXPECT_EQ(list->RowHeight(1), 4 * lineSpacing + 2);
    list->SetText(1, 1, "甲\r\n乙");
    EXPECT_EQ(list->RowHeight(1), 35);
    list->SetRowHeight(1, 80);
    EXPECT_EQ(list->RowHeight(1), 80);
}

TEST_F(SuperListTest, PointerReportsTheCellUnderItAndLeaving) {
    list->show();
    list->AddRow({"1", "a", "b"});
    list->AddRow({"2", "c", "d"});
    // The pointer starts below the rows, wherever an earlier test left it.
    QTest::mouseMove(list->viewport(), QPoint(5, list->viewport()->height() - 5));
    QSignalSpy hovered(list, &SuperList::CellHovered);
    QSignalSpy left(list, &SuperList::PointerLeft);
    const QPoint cell = list->visualRect(list->Model()->index(1, 2)).center();
    QTest::mouseMove(list->viewport(), cell);
    QTest::mouseMove(list->viewport(), cell + QPoint(1, 0));  // the same cell: no second report
    ASSERT_EQ(hovered.count(), 1);
    EXPECT_EQ(hovered[0][0].toInt(), 1);
    EXPECT_EQ(hovered[0][1].toInt(), 2);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list, &leave);
    EXPECT_EQ(left.count(), 1);
}

// A worker builds the rows and hands them over; it never touches the list itself.
void FillFromWorker(SuperList* list, LoadGeneration& loads, LoadGeneration::Token load,
                    const std::string& tag, int rows, const std::function<void(int)>& afterRow = {}) {
    loads.Post(list, load, [list] { list->DeleteAllRows(); });
    for (int i = 0; i < rows; ++i) {
        std::vector<std::string> texts{std::to_string(i), tag, tag + std::to_string(i)};
        loads.Post(list, load, [list, texts = std::move(texts), i] { list->AddRow(texts, i + 1); });
        if (afterRow) afterRow(i);
    }
}

TEST_F(SuperListTest, WorkerFillsFiveThousandRowsOnlyThroughTheWindowThread) {
    int before = KitThreadViolations();
    LoadGeneration loads;
    auto load = loads.Begin();
    std::thread worker([&] { FillFromWorker(list, loads, load, "A", 5000); });
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return list->RowCount() == 5000; }));
    EXPECT_EQ(KitThreadViolations(), before);
    EXPECT_EQ(list->Text(4999, 2), "A4999");
    EXPECT_EQ(list->RowData(4999), 5000);
}

TEST_F(SuperListTest, RowsOfTwoLoadsNeverMix) {
    LoadGeneration loads;
    // The first load is held after 2,500 rows until the second load has begun and handed over all of
    // its rows; its late rows must be dropped.
    std::mutex m;
    std::condition_variable cv;
    bool secondStarted = false;
    auto first = loads.Begin();
    std::thread a([&] {
        FillFromWorker(list, loads, first, "A", 5000, [&](int i) {
            if (i != 2500) return;
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return secondStarted; });
        });
    });
    // Let some of the first load's rows reach the list.
    ASSERT_TRUE(PumpUntil([&] { return list->RowCount() > 100; }));
    auto second = loads.Begin();
    std::thread b([&] { FillFromWorker(list, loads, second, "B", 3000); });
    b.join();
    {
        std::lock_guard lock(m);
        secondStarted = true;
    }
    cv.notify_all();
    a.join();
    ASSERT_TRUE(PumpUntil([&] { return list->RowCount() == 3000; }));
    DrainEvents();
    ASSERT_EQ(list->RowCount(), 3000);
    for (int r = 0; r < list->RowCount(); ++r) ASSERT_EQ(list->Text(r, 1), "B") << r;

    // Two loads racing freely: only the newer one's rows remain.
    auto third = loads.Begin();
    std::thread c([&] { FillFromWorker(list, loads, third, "C", 4000); });
    auto fourth = loads.Begin();
    std::thread d([&] { FillFromWorker(list, loads, fourth, "D", 2000); });
    c.join();
    d.join();
    DrainEvents();
    ASSERT_EQ(list->RowCount(), 2000);
    for (int r = 0; r < list->RowCount(); ++r) ASSERT_EQ(list->Text(r, 1), "D") << r;
    EXPECT_EQ(KitThreadViolations(), violationsBefore);
}

}  // namespace

namespace {

class SortTest : public SuperListTest {
  protected:
    // Fills column 1 with `texts`; column 0 keeps the original row number, row data = row + 1.
    void Fill(const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i)
            list->AddRow({std::to_string(i), texts[i], "x"}, int(i) + 1);
    }
    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        for (int r = 0; r < list->RowCount(); ++r) out.push_back(list->Text(r, c));
        return out;
    }
};

TEST_F(SortTest, NumericColumnAscendingAndDescending) {
    Fill({"5", "12", "12.0", ""});
    SortSuperListByColumn(list, 1, 0, true, true);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"", "5", "12", "12.0"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"3", "0", "1", "2"}));
    EXPECT_EQ(list->RowData(0), 4);  // the data moved with the texts
    SortSuperListByColumn(list, 1, 0, true, false);
    // Descending reverses the whole sequence, so the equal 12s swap too.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"12.0", "12", "5", ""}));
}

TEST_F(SortTest, FalseLastModeAndCurrentRowFollowsItsRow) {
    Fill({"真", "假", "真", "假"});
    list->SetCurrentRow(1);
    SortSuperListByColumn(list, 1, 3);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"2", "0", "1", "3"}));
    EXPECT_EQ(list->CurrentRow(), 2);  // original row 1 now sits at 2
    EXPECT_EQ(list->Text(list->CurrentRow(), 0), "1");
}

TEST_F(SortTest, CurrentRowIsRestoredEvenWhenRowDataIsAllZero) {
    for (const char* t : {"3", "1", "2"}) list->AddRow({t, t});
    list->SetCurrentRow(0);  // the "3" row
    SortSuperListByColumn(list, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(list->CurrentRow(), 2);
    EXPECT_EQ(list->RowData(2), 0);  // the sort leaves row data as it was
}

TEST_F(SortTest, TextAndDateModesAndFixedAttributes) {
    Fill({"b", "A", "c", "a"});
    list->SetTextColor(0, 1, 0xFFFF0000);
    SortSuperListByColumn(list, 1, 1, false);
    // Without case: A and a are equal and keep their order of insertion.
    EXPECT_EQ(Column(1)[3], "c");
    EXPECT_EQ(list->TextColor(0, 1), 0xFFFF0000u);  // colours stay in place
    list->DeleteAllRows();
    Fill({"2026-12-11", "2025-01-02", " 2026-03-04 "});
    SortSuperListByColumn(list, 1, 2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "0"}));
    list->DeleteAllRows();
    Fill({"b", "a"});
    SortSuperListByColumn(list, 1, 9);  // out-of-range mode sorts as text
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
