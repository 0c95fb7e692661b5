#include "common/kit/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "kit_test_util.h"

namespace {

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override { InitKit(); }
};

// A date button laid out in a row while its caption was empty shows the whole date once it is set,
// and grows for a longer caption.
TEST_F(ControlsTest, DateButtonMakesRoomForItsCaption) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* day = new KitMultiButton(KitMultiButton::Style::Date, &row);
    layout->addWidget(day);
    layout->addWidget(new KitCheckBox("过滤ST", &row));
    layout->addStretch(1);
    row.resize(600, 40);
    row.show();
    const auto bodyWidth = [&] {
        QCoreApplication::processEvents();
        layout->activate();
        return day->width() - 3 * std::min(20, day->width() / 5);
    };
    for (const char* caption : {"2026-12-11", "2026-12-11 星期五", "2026-12-11"}) {
        day->SetCaption(caption);
        const int text = day->fontMetrics().horizontalAdvance(QString::fromUtf8(caption));
        EXPECT_GE(bodyWidth(), text) << caption;
    }
    // A row too narrow for everything squeezes the others, never the date.
    row.resize(60, 40);
    EXPECT_GE(bodyWidth(), day->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-11")));
}

// A label's own text is drawn whole and sets the row's least width. A text set later (what a load
// writes) never widens the row: it is cut with "…" where the room is short, the whole text is the tip
// while it is cut, and a wrapping label wraps within its room.
TEST_F(ControlsTest, LoadedLabelTextsNeverWidenTheirRow) {
    const std::string theme = "人形机器人减速器概念";
    const std::string caption = theme + "板块 09-27 股票涨停数量:17只";
    const std::string reason =
        "公司为国内领先的人形机器人关节模组供应商，谐波减速器、行星滚柱丝杠与无框力矩电机均已小批量供货，"
        "并与多家整车厂合作开发具身智能平台。";
    struct Case {
        const char* what;
        std::string made;    // the label's own text
        std::string loaded;  // then set by SetText ("": none)
        bool wrap;
        bool widens;  // the row's least width takes the whole text
    };
    const Case cases[] = {
        {"own text", caption, "", false, true},
        {"loaded caption", "", caption, false, false},
        {"loaded over an own text", "涨停", caption, false, false},
        {"two loaded lines", "", theme + "\n" + caption, false, false},
        {"loaded reason, wrapped", "", reason, true, false},
    };
    for (const Case& c : cases) {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->addWidget(new KitButton("设置", &row));
        auto* label = new KitLabel(c.made, &row);
        label->setWordWrap(c.wrap);
        layout->addWidget(label, 1);
        layout->addWidget(new KitButton("清除缓存", &row));
        row.resize(300, 60);
        row.show();
        if (!c.loaded.empty()) label->SetText(c.loaded);
        QCoreApplication::processEvents();
        layout->activate();
        const QString whole = ToQ(c.loaded.empty() ? c.made : c.loaded);
        int textWidth = 0;
        for (const QString& line : whole.split(QLatin1Char('\n')))
            textWidth = std::max(textWidth, label->fontMetrics().horizontalAdvance(line));
        EXPECT_EQ(label->Text(), FromQ(whole)) << c.what;
        if (c.widens) {
            EXPECT_GE(label->minimumSizeHint().width(), textWidth) << c.what;
            EXPECT_GT(row.minimumSizeHint().width(), 300) << c.what;
            continue;
        }
        EXPECT_LT(label->minimumSizeHint().width(), 60) << c.what;
        EXPECT_LE(row.minimumSizeHint().width(), 300) << c.what;
        EXPECT_EQ(row.width(), 300) << c.what;
        ASSERT_LT(label->width(), textWidth) << c.what;
        // A cut line shows its start and "…", and the tip tells the whole text.
        EXPECT_EQ(label->IsCut(), !c.wrap) << c.what;
        EXPECT_EQ(label->toolTip(), c.wrap ? QString() : whole) << c.what;
    }
}

// The tip of a cut text goes once the text fits its room again; a tip of the program's own stays.
TEST_F(ControlsTest, CutLabelTipFollowsItsRoom) {
    KitLabel label;
    const std::string longText = "人形机器人减速器概念板块 09-27 股票涨停数量:17只";
    label.resize(80, 20);
    label.show();
    label.SetText(longText);
    EXPECT_TRUE(label.IsCut());
    EXPECT_EQ(FromQ(label.toolTip()), longText);
    label.resize(label.sizeHint().width() + 10, 20);
    EXPECT_FALSE(label.IsCut());
    EXPECT_TRUE(label.toolTip().isEmpty());
    label.resize(80, 20);
    label.SetText("机器人");
    EXPECT_FALSE(label.IsCut());
    EXPECT_TRUE(label.toolTip().isEmpty());
    label.setToolTip(QStringLiteral("单击复制"));
    label.SetText("机器人");
    EXPECT_EQ(label.toolTip(), QStringLiteral("单击复制"));
    // A loaded text that looks like markup is shown as it is.
    label.SetText("<b>机器人</b>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

// A caption whose start may be cut: where the room is short only the start is cut, and the label's
// least width keeps the end (the count) whole after one character and "…".
TEST_F(ControlsTest, CutLabelKeepsTheEndItIsGivenToKeep) {
    const std::string theme = "人形机器人减速器概念";
    const std::string end = "板块 09-27  股票涨停数量:0只";
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new KitLabel({}, &row);
    layout->addWidget(label, 1);
    layout->addWidget(new KitButton("清除缓存", &row));
    label->SetTextKeepingEnd(theme, end);
    const QFontMetrics metrics = label->fontMetrics();
    const int endWidth = metrics.horizontalAdvance(ToQ(end));
    EXPECT_EQ(label->Text(), theme + end);
    EXPECT_GE(label->minimumSizeHint().width(), endWidth + metrics.horizontalAdvance(QStringLiteral("…")));
    EXPECT_LT(label->minimumSizeHint().width(), metrics.horizontalAdvance(ToQ(theme + end)));
    row.resize(10, 40);  // the row keeps its least width
    row.show();
    QCoreApplication::processEvents();
    layout->activate();
    ASSERT_TRUE(label->IsCut());
    EXPECT_TRUE(label->ShownText().endsWith(QStringLiteral("…") + ToQ(end))) << FromQ(label->ShownText());
    EXPECT_TRUE(label->ShownText().startsWith(ToQ(theme).left(1)));
    EXPECT_EQ(FromQ(label->toolTip()), theme + end);
    // With room the whole text shows; a plain text written later is cut at its end again.
    row.resize(row.sizeHint().width() + 20, 40);
    layout->activate();
    EXPECT_FALSE(label->IsCut());
    EXPECT_EQ(FromQ(label->ShownText()), theme + end);
    label->SetText(theme + end);
    EXPECT_LT(label->minimumSizeHint().width(), endWidth);
    label->resize(endWidth, label->height());
    EXPECT_TRUE(label->ShownText().endsWith(QStringLiteral("…")));
}

// Cutting a name before what it keeps: the name keeps the longest start that fits with "…" and the
// kept end, which stays whole; where even "…" and the end do not fit the whole is cut at its end.
TEST_F(ControlsTest, ElideKeepingEndCutsOnlyTheName) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    const QFontMetrics m(font);
    const QString name = QStringLiteral("人形机器人减速器概念");
    const QString count = QStringLiteral("[2]");
    const QString dots = QStringLiteral("…");
    const int whole = m.horizontalAdvance(name + count);
    const int least = m.horizontalAdvance(dots + count);
    EXPECT_EQ(FromQ(ElideKeepingEnd(name, count, m, whole)), FromQ(name + count));
    for (const int room : {whole - 1, whole / 2, m.horizontalAdvance(name.left(1) + dots + count), least}) {
        const QString shown = ElideKeepingEnd(name, count, m, room);
        ASSERT_TRUE(shown.endsWith(dots + count)) << room << " " << FromQ(shown);
        const qsizetype kept = shown.size() - dots.size() - count.size();
        EXPECT_EQ(shown.left(kept), name.left(kept)) << room;
        EXPECT_LE(m.horizontalAdvance(shown), room) << room;
        // No longer start of the name fits.
        EXPECT_GT(m.horizontalAdvance(name.left(kept + 1) + dots + count), room) << room;
    }
    EXPECT_EQ(FromQ(ElideKeepingEnd(name, count, m, least - 1)),
              FromQ(m.elidedText(name + count, Qt::ElideRight, least - 1)));
    EXPECT_EQ(FromQ(ElideKeepingEnd({}, count, m, 1)), FromQ(m.elidedText(count, Qt::ElideRight, 1)));
}

TEST_F(ControlsTest, SmallControlsCarryNamesTextsAndStates) {
    QWidget page;
    auto* box = Named(new KitCheckBox("过滤ST", &page), "选择框_过滤ST");
    auto* radio = Named(new KitRadio("开盘啦", &page), "单选框_开盘啦");
    auto* combo = Named(new KitComboBox(&page), "组合框_题材");
    auto* edit = Named(new KitEdit("22", &page), "编辑框_天数");
    auto* label = Named(new KitLabel("涨停 0", &page), "标签EX1");
    auto* button = Named(new KitButton("刷新", &page), "按钮EX1");
    auto* slider = Named(new KitSlider(Qt::Horizontal, &page), "滑块条1");
    Named(new KitGroupBox("选项", &page), "分组框EX2");

    EXPECT_EQ(page.findChild<KitCheckBox*>(QString::fromUtf8("选择框_过滤ST")), box);
    box->SetCheckedText("真");
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(box->CheckedText(), "真");
    box->SetCheckedText("假");
    EXPECT_EQ(box->CheckedText(), "假");
    radio->SetChecked(true);
    EXPECT_TRUE(radio->Checked());

    EXPECT_EQ(combo->AddItem("标记全部"), 0);
    EXPECT_EQ(combo->AddItem("机器人", 7), 1);
    EXPECT_EQ(combo->ItemData(1), 7);
    EXPECT_EQ(combo->Find("机器人"), 1);
    EXPECT_EQ(combo->Find("无"), -1);
    combo->SetCurrentIndex(1);
    EXPECT_EQ(combo->CurrentText(), "机器人");
    combo->SetItems({"a", "b"});
    EXPECT_EQ(combo->Count(), 2);

    EXPECT_EQ(edit->Text(), "22");
    edit->SetText("三十");
    EXPECT_EQ(edit->Text(), "三十");
    label->SetText("涨停 58");
    label->SetTextColor(0xFFFF0000);
    EXPECT_EQ(label->Text(), "涨停 58");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QSignalSpy labelClicks(label, &KitLabel::Clicked);
    label->resize(80, 20);
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_EQ(labelClicks.count(), 1);
    button->SetColors(0xFFF5F5F5, 0xFF336699);
    EXPECT_EQ(button->BackColor(), 0xFF336699u);
    slider->SetRange(0, 100);
    slider->SetPosition(40);
    EXPECT_EQ(slider->Position(), 40);
}

TEST_F(ControlsTest, ToolbarReportsHoverAndLeaveEditReportsFocus) {
    KitToolBar bar;
    bar.AddButton("人气");
    bar.AddButton("龙虎");
    bar.show();
    QSignalSpy hovered(&bar, &KitToolBar::ButtonHovered);
    QSignalSpy left(&bar, &KitToolBar::PointerLeft);
    for (int button : {1, 0, 1}) {
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QCoreApplication::sendEvent(bar.Button(button), &enter);
    }
    ASSERT_EQ(hovered.count(), 3);
    EXPECT_EQ(hovered[0][0].toInt(), 1);
    EXPECT_EQ(hovered[1][0].toInt(), 0);
    EXPECT_EQ(hovered[2][0].toInt(), 1);
    EXPECT_EQ(bar.Pressed(), -1);  // hovering presses nothing
    EXPECT_EQ(left.count(), 0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(left.count(), 1);

    KitEdit edit("30");
    QSignalSpy focus(&edit, &KitEdit::FocusChanged);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&edit, &in);
    QCoreApplication::sendEvent(&edit, &out);
    ASSERT_EQ(focus.count(), 2);
    EXPECT_EQ(focus[0][0].toInt(), 1);
    EXPECT_EQ(focus[1][0].toInt(), 0);
}

TEST_F(ControlsTest, ReadOnlySliderIsABarWithTwoPositions) {
    KitSlider bar;
    bar.resize(200, 20);
    bar.SetRange(0, 100);
    bar.SetPosition(30);
    bar.SetSecondPosition(80);
    EXPECT_EQ(bar.SecondPosition(), 80);
    EXPECT_EQ(bar.Maximum(), 100);
    bar.SetSecondPosition(500);  // kept within the range
    EXPECT_EQ(bar.SecondPosition(), 100);
    bar.SetReadOnly(true);
    bar.show();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(190, 10));
    QTest::keyClick(&bar, Qt::Key_End);
    EXPECT_EQ(bar.Position(), 30);  // neither pointer nor keys move a bar
    bar.grab();
    bar.SetReadOnly(false);
    QTest::keyClick(&bar, Qt::Key_End);
    EXPECT_EQ(bar.Position(), 100);
}

TEST_F(ControlsTest, ToolbarItemsCarryElementTexts) {
    KitToolBar bar;
    bar.AddButton({}, 110);
    bar.AddButton({}, 110);
    bar.DefineItemElement(0, QRect(20, 7, 70, 20), QFont());
    bar.DefineItemElement(5, QRect(10, 7, 70, 20), QFont());
    bar.SetItemElementText(1, 5, "炸 板 率：32%", 0xFFC0C0C0);
    bar.SetItemElementText(0, 0, "涨停板", 0xFFFFFFFF);
    EXPECT_EQ(bar.ItemElementText(1, 5), "炸 板 率：32%");
    EXPECT_EQ(bar.ItemElementColor(1, 5), 0xFFC0C0C0u);
    EXPECT_EQ(bar.ItemElementText(0, 5), "");
    EXPECT_EQ(bar.ItemElementText(7, 0), "");
    bar.SetItemElementText(9, 0, "no such button");
    bar.show();
    bar.grab();
}

TEST_F(ControlsTest, TableCellsColoursAndClicks) {
    KitTable table;
    table.resize(400, 300);
    table.show();
    table.SetSize(11, 11);
    table.SetText(1, 1, "机器人[12]");
    table.SetCellColor(1, 1, 0xFFC0C0C0);
    table.SetTextColor(1, 1, 0xFFFF0000);
    EXPECT_EQ(table.Text(1, 1), "机器人[12]");
    EXPECT_EQ(table.CellColor(1, 1), 0xFFC0C0C0u);
    EXPECT_EQ(table.TextColor(1, 1), 0xFFFF0000u);
    EXPECT_EQ(table.Text(5, 5), "");
    // A text with a line break reads back as it was given, CR LF included.
    table.SetText(0, 2, "大模型\r\n3.5");
    EXPECT_EQ(table.Text(0, 2), "大模型\r\n3.5");
    table.ClearCellColors();
    EXPECT_EQ(table.CellColor(1, 1), 0u);
    table.SetColumnWidth(1, 60);
    table.SetRowHeight(1, 30);
    QSignalSpy clicks(&table, &KitTable::CellEvent);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.item(1, 1)).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(clicks[0][2].toInt(), KitTable::kLeftClick);
    table.DeleteAllRows();
    table.DeleteAllColumns();
    EXPECT_EQ(table.RowCount(), 0);
}

// A counted text ("{name}[{count}]") too long for its cell keeps its count and cuts its name; with
// cut-cell tips on the whole text is the cell's tip. Other texts are cut at their end as before, and a
// cell tall enough to wrap shows its text whole.
TEST_F(ControlsTest, CutTableCellKeepsItsCount) {
    KitTable table;
    table.resize(600, 300);
    table.SetSize(2, 4);
    table.SetColumnWidth(0, 90);
    table.SetColumnWidth(1, 400);
    table.SetColumnWidth(2, 90);
    table.SetColumnWidth(3, 90);
    table.SetRowHeight(0, 24);
    table.SetRowHeight(1, 80);
    const std::string counted = "人形机器人减速器概念[2]";
    for (int c = 0; c < 4; ++c) table.SetText(0, c, counted);
    table.SetText(0, 2, "人形机器人减速器概念[新]");
    table.SetText(0, 3, "人形机器人减速器概念[12]x");
    table.SetText(1, 0, counted);
    table.show();
    QCoreApplication::processEvents();
    const QString cut = table.ShownText(0, 0);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("…[2]"))) << FromQ(cut);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("人形"))) << FromQ(cut);
    EXPECT_EQ(table.Text(0, 0), counted);
    EXPECT_EQ(FromQ(table.ShownText(0, 1)), counted);  // room for all
    // No count: handed to the style as it is, which cuts it at its end.
    EXPECT_EQ(FromQ(table.ShownText(0, 2)), "人形机器人减速器概念[新]");
    EXPECT_EQ(FromQ(table.ShownText(0, 3)), "人形机器人减速器概念[12]x");
    EXPECT_EQ(FromQ(table.ShownText(1, 0)), counted);  // wraps in its two lines

    auto tipOver = [&](int row, int column) {
        HideTip();
        const QPoint at = table.visualRect(table.model()->index(row, column)).center();
        QHelpEvent help(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(table.viewport(), &help);
        return QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string();
    };
    EXPECT_EQ(tipOver(0, 0), "");  // tips are the program's own unless asked for
    table.SetCutCellTips(true);
    EXPECT_EQ(tipOver(0, 0), counted);
    EXPECT_EQ(tipOver(0, 1), "");
    EXPECT_EQ(tipOver(1, 0), "");
    HideTip();
}

// An empty cell with a note shows the note, grey, while the cell's own text stays empty; a text set
// later shows instead, and "" removes the note.
TEST_F(ControlsTest, EmptyCellShowsItsNote) {
    KitTable table;
    table.resize(300, 120);
    table.SetSize(2, 2);
    table.SetColumnWidth(0, 120);
    table.SetColumnWidth(1, 120);
    table.SetCellNote(1, 0, "数据获取失败");
    table.SetCellNote(1, 1, "数据获取失败");
    table.SetText(1, 1, "机器人[3]");
    table.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(table.Text(1, 0), "");
    EXPECT_EQ(table.CellNote(1, 0), "数据获取失败");
    EXPECT_EQ(FromQ(table.ShownText(1, 0)), "数据获取失败");
    EXPECT_EQ(FromQ(table.ShownText(1, 1)), "机器人[3]");
    EXPECT_EQ(FromQ(table.ShownText(0, 0)), "");
    // Drawn: the note's grey marks in its cell.
    const QImage image = table.viewport()->grab().toImage();
    const QRect cell = table.visualRect(table.model()->index(1, 0));
    int grey = 0;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - 0x80) < 24 && std::abs(c.green() - 0x80) < 24 &&
                std::abs(c.blue() - 0x80) < 24)
                ++grey;
        }
    EXPECT_GT(grey, 10);
    table.SetCellNote(1, 0, "");
    EXPECT_EQ(table.CellNote(1, 0), "");
    EXPECT_EQ(FromQ(table.ShownText(1, 0)), "");
    table.SetCellNote(0, 7, "");  // beyond the table: nothing
}

TEST_F(ControlsTest, ListBoxFieldTextsStayReadable) {
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString warning = QString::fromUtf8("已触发严重异动（是否停牌还要看监管情况）");
    ASSERT_GT(metrics.horizontalAdvance(warning), 200);
    // One line high: one line, cut at the right edge, its start kept.
    const FieldTextLayout oneLine = LayoutFieldText(warning, QRect(30, 50, 200, 20), metrics);
    EXPECT_TRUE(oneLine.flags & Qt::TextSingleLine);
    EXPECT_FALSE(oneLine.flags & Qt::TextWordWrap);
    EXPECT_LE(metrics.horizontalAdvance(oneLine.text), 200);
    EXPECT_TRUE(oneLine.text.startsWith(QString::fromUtf8("已触发严重异动"))) << oneLine.text.toStdString();
    // Room for two lines: the whole text, wrapped.
    const FieldTextLayout twoLines =
        LayoutFieldText(warning, QRect(30, 50, 200, 2 * metrics.height()), metrics);
    EXPECT_EQ(twoLines.text, warning);
    EXPECT_TRUE(twoLines.flags & Qt::TextWordWrap);
    // A short text as given; lines of their own from the top.
    EXPECT_EQ(LayoutFieldText(QStringLiteral("603005"), QRect(0, 0, 200, 20), metrics).text,
              QStringLiteral("603005"));
    const FieldTextLayout lines = LayoutFieldText(QStringLiteral("a\nb"), QRect(0, 0, 200, 20), metrics);
    EXPECT_EQ(lines.text, QStringLiteral("a\nb"));
    EXPECT_TRUE(lines.flags & Qt::AlignTop);
}

TEST_F(ControlsTest, FiguresInTheDesignFontFitTheFieldsSizedForThem) {
    // The hot list's change field: 60 pixels wide, 微软雅黑 at 15 pixels.
    QFont font(QString::fromUtf8(kTemplateFont));
    font.setPixelSize(15);
    const QFontMetrics metrics(font);
    for (const char* change : {"+1.25%", "+0.00%", "+10.00%", "-10.00%"})
        EXPECT_EQ(
            LayoutFieldText(QString::fromUtf8(change), QRect(260, 5, 60, 18), metrics).text.toStdString(),
            change);
}

TEST_F(ControlsTest, ListBoxEntriesHoldPositionedFields) {
    KitListBox box;
    box.resize(400, 300);
    box.show();
    box.SetEntryHeight(100);
    for (int f = 0; f < 10; ++f)
        box.DefineField(f, QRect(10 + f * 20, 5, 80, 18), QFont("WenQuanYi Micro Hei", 9));
    EXPECT_EQ(box.AddEntry(), 0);
    EXPECT_EQ(box.AddEntry(), 1);
    box.SetFieldText(1, 8, "600519", 0xFFFFFF00);
    EXPECT_EQ(box.FieldText(1, 8), "600519");
    EXPECT_EQ(box.FieldColor(1, 8), 0xFFFFFF00u);
    EXPECT_EQ(box.FieldText(0, 8), "");
    QSignalSpy clicks(&box, &KitListBox::EntryClicked);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(50, 150));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    box.SetFieldText(0, 9, "机器人\r\n芯片\r\n", 0xFF00FFFF);  // several lines in one field
    box.grab();

    // The pointer over the entries: each new entry once, then leaving the list.
    QSignalSpy hovered(&box, &KitListBox::EntryHovered);
    QSignalSpy left(&box, &KitListBox::PointerLeft);
    for (int y : {20, 60, 150, 160, 250}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(50, y), QPointF(50, y), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(box.viewport(), &move);
    }
    ASSERT_EQ(hovered.count(), 3);
    EXPECT_EQ(hovered[0][0].toInt(), 0);
    EXPECT_EQ(hovered[1][0].toInt(), 1);
    EXPECT_EQ(hovered[2][0].toInt(), -1);  // below the last entry
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(box.viewport(), &leave);
    EXPECT_EQ(left.count(), 1);

    box.DeleteAllEntries();
    EXPECT_EQ(box.EntryCount(), 0);
}

// Entries are as wide as the list: more entries than the list shows bring a vertical scroll bar, never a
// horizontal one (also when the entries were laid out before the vertical bar took its room).
TEST_F(ControlsTest, ListBoxEntriesNeverNeedAHorizontalScrollBar) {
    KitListBox box;
    box.resize(600, 300);
    box.SetEntryHeight(70);
    box.DefineField(0, QRect(10, 5, 80, 20), QFont("WenQuanYi Micro Hei", 9));
    box.DefineField(1, QRect(70, 5, 500, 60), QFont("WenQuanYi Micro Hei", 11));
    box.show();
    for (int shown : {2, 20}) {
        SCOPED_TRACE(shown);
        box.DeleteAllEntries();
        for (int e = 0; e < shown; ++e) {
            box.AddEntry();
            box.SetFieldText(e, 0, "14:59:00");
            box.SetFieldText(e, 1, "机器人板块异动拉升，埃斯顿涨超5%");
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(box.verticalScrollBar()->isVisible(), shown == 20);
        EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
        EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
        EXPECT_EQ(box.visualRect(box.model()->index(0, 0)).width(), box.viewport()->width());
    }
}

// A figure too wide for the room up to the next field of its line widens its field and moves every field
// from that next one on (on any line) right, keeping a digit's gap; fields left of that edge, fields placed
// from the right edge and texts that are no figures move nothing; deleting the entries restores the
// rectangles. A list too narrow for the moved fields scrolls.
TEST_F(ControlsTest, ListBoxFiguresMoveLaterFieldsAndKeepTheirGap) {
    const QFont font("WenQuanYi Micro Hei", 9);
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const std::vector<QRect> rects = {
        {10, 5, 40, 18},    // 0: the measured field; its line's next field is 1, 50 px on
        {60, 5, 80, 18},    // 1
        {150, 5, 40, 18},   // 2: last of its line
        {20, 25, 100, 18},  // 3: second line, left of field 1's edge: stays
        {100, 25, 60, 18},  // 4: second line, right of it: moves along
        {-10, 45, 50, 18},  // 5: placed from the right edge: stays
    };
    struct Case {
        const char* text;    // written into field 0 of the entry
        const char* widest;  // the line that needs the room ("": none)
    };
    for (const Case& c : std::initializer_list<Case>{
             {"12", ""},
             {"23456.79亿", "23456.79亿"},
             {"-1235万\r\n11586.5亿", "11586.5亿"},  // the widest line counts
             {"机器人板块异动拉升", ""},             // no figure: cut at its field's edge as designed
         }) {
        SCOPED_TRACE(c.text);
        KitListBox box;
        box.resize(200, 200);
        box.SetEntryHeight(70);
        for (int f = 0; f < int(rects.size()); ++f) box.DefineField(f, rects[size_t(f)], font);
        box.show();
        QSignalSpy placed(&box, &KitListBox::FieldsPlaced);
        box.AddEntry();
        box.SetFieldText(0, 0, c.text);
        const int width = metrics.horizontalAdvance(QString::fromUtf8(c.widest));
        const int lack = *c.widest ? std::max(0, width + gap - 50) : 0;
        EXPECT_EQ(box.FieldRect(0), QRect(10, 5, std::max(40, width + (width >= 40 ? 1 : 0)), 18));
        for (int f : {1, 2, 4}) EXPECT_EQ(box.FieldRect(f), rects[size_t(f)].translated(lack, 0)) << f;
        for (int f : {3, 5}) EXPECT_EQ(box.FieldRect(f), rects[size_t(f)]) << f;
        EXPECT_EQ(placed.count(), lack > 0 ? 1 : 0);
        // A later, narrower figure moves nothing back while the entries stay.
        box.AddEntry();
        box.SetFieldText(1, 0, "1");
        EXPECT_EQ(box.FieldRect(1).x(), 60 + lack);
        QCoreApplication::processEvents();
        EXPECT_EQ(box.horizontalScrollBar()->maximum() > 0, 190 + lack > box.viewport()->width());

        box.DeleteAllEntries();
        for (int f = 0; f < int(rects.size()); ++f) EXPECT_EQ(box.FieldRect(f), rects[size_t(f)]) << f;
        QCoreApplication::processEvents();
        EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
    }
}

// A text that is no figure keeps a digit's width before the next field of its line that shows a text in
// its entry: where it needs more (rectangles reaching into each other), that field and every later one
// move right; an empty field between asks nothing. A text cut at its field's edge shows whole as a tip
// where the pointer rests on it; a whole one gives none.
TEST_F(ControlsTest, ListBoxTextsKeepTheirGapBeforeTheNextShownText) {
    const QFont font("WenQuanYi Micro Hei", 9);
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    const std::vector<QRect> rects = {
        {5, 0, 70, 20},   // 0: a name
        {55, 0, 30, 15},  // 1: a mark, reaching into the name's room and the count's
        {80, 0, 70, 20},  // 2: a count
        {5, 20, 70, 20},  // 3: second line, left of every pushed edge: stays
    };
    const auto advance = [&](const char* text) {
        return std::min(metrics.horizontalAdvance(QString::fromUtf8(text)), 70);
    };
    struct Case {
        const char* name;
        const char* mark;  // "": none shown
        int markMove, countMove;
        bool nameCut;
    };
    const int nameLack = std::max(0, advance("贵州茅台") + gap - 50);
    const int markLack = std::max(0, metrics.horizontalAdvance(QStringLiteral("炸扳")) + gap - 25);
    const int cutLack = std::max(0, 70 + gap - 75);
    for (const Case& c : {Case{"甲乙", "", 0, 0, false}, Case{"贵州茅台", "", 0, 0, false},
                          Case{"贵州茅台", "炸扳", nameLack, nameLack + markLack, false},
                          Case{"人形机器人减速器股份有限公司", "", 0, cutLack, true}}) {
        SCOPED_TRACE(c.name);
        KitListBox box;
        box.resize(300, 200);
        box.SetEntryHeight(40);
        box.SetTextsKeepClear(true);
        for (int f = 0; f < int(rects.size()); ++f) box.DefineField(f, rects[size_t(f)], font);
        box.show();
        box.AddEntry();
        box.SetFieldText(0, 0, c.name);
        if (*c.mark) box.SetFieldText(0, 1, c.mark);
        box.SetFieldText(0, 2, "0");
        box.SetFieldText(0, 3, "600519.SH");
        EXPECT_EQ(box.FieldRect(0), rects[0]);
        EXPECT_EQ(box.FieldRect(1), rects[1].translated(c.markMove, 0));
        EXPECT_EQ(box.FieldRect(2), rects[2].translated(c.countMove, 0));
        EXPECT_EQ(box.FieldRect(3), rects[3]);
        QApplication::processEvents();
        const QRect entry = box.visualRect(box.model()->index(0, 0));
        for (const auto& [field, whole] : {std::pair{0, c.nameCut}, std::pair{2, false}}) {
            const QPoint on = entry.topLeft() + box.FieldRect(field).topLeft() + QPoint(4, 8);
            HideTip();
            QHelpEvent help(QEvent::ToolTip, on, box.viewport()->mapToGlobal(on));
            QApplication::sendEvent(box.viewport(), &help);
            EXPECT_EQ(QToolTip::isVisible() &&
                          QToolTip::text() == QString::fromUtf8(box.FieldText(0, field).c_str()),
                      whole)
                << field;
        }
        box.DeleteAllEntries();
        for (int f = 0; f < int(rects.size()); ++f) EXPECT_EQ(box.FieldRect(f), rects[size_t(f)]) << f;
    }
}

// A list that does not ask its texts to keep clear keeps its designed places: a figure set in the gap
// of a sentence stays there. Two fields whose figures need room before the same field move it by the
// larger lack, not by both.
TEST_F(ControlsTest, ListBoxPlacesOnlyWhatItMust) {
    const QFont font("WenQuanYi Micro Hei", 9);
    const QFontMetrics metrics(font);
    const int gap = metrics.horizontalAdvance(QLatin1Char('0'));
    {
        KitListBox box;
        box.SetEntryHeight(40);
        box.DefineField(0, QRect(5, 0, 240, 20), font);   // "收盘涨幅达到      将触发严重异动"
        box.DefineField(1, QRect(125, 0, 40, 20), font);  // the figure in the sentence's gap
        box.AddEntry();
        box.SetFieldText(0, 0, "收盘涨幅达到            将触发严重异动");
        box.SetFieldText(0, 1, "7.5%");
        EXPECT_EQ(box.FieldRect(1), QRect(125, 0, 40, 20));
    }
    {
        KitListBox box;
        box.SetEntryHeight(40);
        box.DefineField(0, QRect(5, 0, 40, 20), font);   // a figure on the first line
        box.DefineField(1, QRect(5, 20, 40, 20), font);  // a wider one on the second
        box.DefineField(2, QRect(50, 0, 60, 40), font);  // a field over both lines
        box.AddEntry();
        box.SetFieldText(0, 0, "123456");
        box.SetFieldText(0, 1, "123456789");
        box.SetFieldText(0, 2, "甲");
        const int lack = metrics.horizontalAdvance(QStringLiteral("123456789")) + gap - 45;
        ASSERT_GT(lack, 0);
        EXPECT_EQ(box.FieldRect(2), QRect(50 + lack, 0, 60, 40));
    }
}

// The columns a text drawn in pure red (or green) inks in `image`: the first and the last, or {-1, -1}.
std::pair<int, int> InkColumns(const QImage& image, bool red) {
    std::pair<int, int> ink{-1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int own = red ? c.red() : c.green();
            const int other = std::max(red ? c.green() : c.red(), c.blue());
            if (own - other < 60) continue;
            if (ink.first < 0 || x < ink.first) ink.first = x;
            ink.second = std::max(ink.second, x);
        }
    return ink;
}

// A figure wider than its field is drawn where the field was widened to: whole, and its ink ends before
// the ink of the next field of its line begins (in a list box's entries and on a toolbar's items alike).
TEST_F(ControlsTest, WidenedFiguresAreDrawnWholeClearOfTheNextField) {
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(12);
    const QString figure = QString::fromUtf8("23456.79亿");
    const QRect figureRect(10, 5, 40, 18), nextRect(55, 5, 80, 18);
    const int figureInk = QFontMetrics(font).tightBoundingRect(figure).width();
    ASSERT_GT(figureInk, figureRect.width() + 10);  // needs the widened field
    const auto expectWholeAndClear = [&](const QImage& image) {
        const auto [figureLeft, figureRight] = InkColumns(image, true);
        const auto [nextLeft, nextRight] = InkColumns(image, false);
        ASSERT_GE(figureLeft, 0);
        ASSERT_GE(nextLeft, 0);
        EXPECT_GE(figureRight - figureLeft + 1, figureInk - 2) << "the figure is cut";
        EXPECT_LT(figureRight, nextLeft) << "the figure runs into the next field";
    };
    {
        SCOPED_TRACE("list box");
        KitListBox box;
        box.resize(300, 100);
        box.SetEntryHeight(40);
        box.DefineField(0, figureRect, font);
        box.DefineField(1, nextRect, font);
        box.show();
        box.AddEntry();
        box.SetFieldText(0, 1, "机器人", 0xFF00FF00);
        box.SetFieldText(0, 0, figure.toStdString(), 0xFFFF0000);
        ASSERT_GT(box.FieldRect(1).x(), nextRect.x());
        QCoreApplication::processEvents();
        expectWholeAndClear(box.viewport()->grab().toImage());
    }
    {
        SCOPED_TRACE("toolbar");
        KitToolBar bar;
        bar.AddButton({}, 250);
        bar.DefineItemElement(0, figureRect, font);
        bar.DefineItemElement(1, nextRect, font);
        bar.SetItemElementText(0, 1, "机器人", 0xFF00FF00);
        bar.SetItemElementText(0, 0, figure.toStdString(), 0xFFFF0000);
        ASSERT_GT(bar.ItemElementRect(1).x(), nextRect.x());
        bar.show();
        QCoreApplication::processEvents();
        expectWholeAndClear(bar.Button(0)->grab().toImage());
    }
}

// Tabs whose strip is hidden (pages switched by other buttons) ask no room for the strip: at their least
// size the page has its own least height, and no more than the strip's height would give. A shown strip
// keeps its room.
TEST_F(ControlsTest, HiddenTabStripTakesNoRoom) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden strip" : "shown strip");
        KitTabs tabs;
        auto* page = new QWidget;
        page->setMinimumHeight(200);
        tabs.AddTab("市场情绪", page);
        tabs.AddTab("龙头挖掘");
        tabs.setDocumentMode(true);
        if (hidden) tabs.tabBar()->hide();
        tabs.resize(400, tabs.minimumSizeHint().height());
        tabs.show();
        QCoreApplication::processEvents();
        EXPECT_GE(page->height(), 200);
        if (hidden)
            EXPECT_LT(page->height(), 200 + tabs.tabBar()->minimumSizeHint().height()) << "room for no strip";
        else
            EXPECT_GE(tabs.minimumSizeHint().height(), 200 + tabs.tabBar()->minimumSizeHint().height());
    }
}

TEST_F(ControlsTest, TabsToolbarMultiButtonAndCalendar) {
    KitTabs tabs;
    tabs.AddTab("2板");
    tabs.AddTab("3板");
    tabs.DefineElement(0, KitTabs::ElementKind::ColorBlock, QRect(40, 5, 20, 15));
    tabs.DefineElement(4, KitTabs::ElementKind::Text, QRect(45, 7, 20, 15));
    tabs.SetElementColor(0, 0xFFFF0000);
    tabs.SetElementText(4, "12", 0xFFFFFFFF);
    EXPECT_EQ(tabs.ElementText(4), "12");
    EXPECT_EQ(tabs.ElementColor(0), 0xFFFF0000u);
    QSignalSpy tabChanges(&tabs, &KitTabs::TabChanged);
    tabs.SetCurrent(1);
    EXPECT_EQ(tabs.Current(), 1);
    EXPECT_EQ(tabChanges.count(), 1);
    tabs.grab();

    KitToolBar bar;
    bar.AddButton("情绪");
    bar.AddButton("龙头");
    bar.AddButton("红", 40, 0xFFFF0000);
    bar.show();
    QSignalSpy clicked(&bar, &KitToolBar::ButtonClicked);
    QTest::mouseClick(bar.Button(1), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(bar.Pressed(), 1);
    bar.SetPressed(0);
    EXPECT_TRUE(bar.Button(0)->isChecked());
    EXPECT_FALSE(bar.Button(1)->isChecked());
    // A selected switch stays shown beside the pressed button, also through clicks and presses.
    bar.SetPressOnClick(false);
    bar.SetSelected(2, true);
    QTest::mouseClick(bar.Button(2), Qt::LeftButton);
    bar.SetPressed(1);
    EXPECT_TRUE(bar.Selected(2));
    EXPECT_TRUE(bar.Button(2)->isChecked());
    EXPECT_TRUE(bar.Button(1)->isChecked());
    EXPECT_FALSE(bar.Button(0)->isChecked());
    bar.SetSelected(2, false);
    EXPECT_FALSE(bar.Button(2)->isChecked());
    EXPECT_EQ(bar.Pressed(), 1);
    EXPECT_EQ(bar.Swatch(2), 0xFFFF0000u);
    bar.SetButtonSize(1, 0, 0);
    EXPECT_FALSE(bar.Button(1)->isVisible());

    KitMultiButton day(KitMultiButton::Style::Date);
    day.resize(160, 26);
    day.SetCaption("2026-12-11");
    day.show();
    QSignalSpy parts(&day, &KitMultiButton::PartClicked);
    QTest::mouseClick(&day, Qt::LeftButton, {}, QPoint(150, 13));  // the right-most part
    QTest::mouseClick(&day, Qt::LeftButton, {}, QPoint(20, 13));
    ASSERT_EQ(parts.count(), 2);
    EXPECT_EQ(parts[0][0].toInt(), KitMultiButton::kNextPart);
    EXPECT_EQ(parts[1][0].toInt(), KitMultiButton::kBody);
    KitMultiButton number(KitMultiButton::Style::Number);
    number.resize(100, 26);
    number.show();
    QSignalSpy steps(&number, &KitMultiButton::PartClicked);
    QTest::mouseClick(&number, Qt::LeftButton, {}, QPoint(95, 3));
    QTest::mouseClick(&number, Qt::LeftButton, {}, QPoint(95, 22));
    ASSERT_EQ(steps.count(), 2);
    EXPECT_EQ(steps[0][0].toInt(), KitMultiButton::kUpPart);
    EXPECT_EQ(steps[1][0].toInt(), KitMultiButton::kDownPart);

    KitCalendar calendar;
    calendar.SetDateText("2026-12-11");
    EXPECT_EQ(calendar.DateText(), "2026-12-11");
    calendar.SetDateBound("2026-12-31");
    EXPECT_EQ(calendar.DateBound(), "2026-12-31");
    calendar.SetDateText("2027-01-05");  // beyond the bound
    EXPECT_EQ(calendar.DateText(), "2026-12-31");
    calendar.SetDateText("not a day");
    EXPECT_EQ(calendar.DateText(), "2026-12-31");

    // Turning the page is reported only when the program did not turn it.
    QSignalSpy turns(&calendar, &KitCalendar::PageTurned);
    calendar.SetDateText("2026-03-05");
    calendar.SetDateBound("2026-02-28");  // moves the page back to February
    EXPECT_EQ(calendar.monthShown(), 2);
    EXPECT_EQ(turns.count(), 0);
    calendar.showPreviousMonth();
    ASSERT_EQ(turns.count(), 1);
    EXPECT_EQ(turns[0][1].toInt(), 1);
}

TEST_F(ControlsTest, MenuItemsCarryColoursAndCommands) {
    KitMenu menu;
    menu.AddItem("手动添加股票", 1, 0xFF000000, 0xFF808080);
    menu.AddItem("复制股票到剪辑版", 2, 0xFF000000, 0xFF808080);
    EXPECT_EQ(menu.ItemCount(), 2);
    EXPECT_EQ(menu.ItemText(1), "复制股票到剪辑版");
    EXPECT_EQ(menu.ItemColor(0), 0xFF000000u);
    QSignalSpy commands(&menu, &KitMenu::Command);
    menu.Choose(1);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands[0][0].toInt(), 2);
}

// A menu popped by a right press lies under the pointer: letting that button go chooses nothing and
// leaves the menu open; a click on an item chooses it.
TEST_F(ControlsTest, MenuPoppedByAPressIgnoresThatButtonsRelease) {
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    KitMenu menu(&window);
    menu.AddItem("加入自选", 7, 0xFF000000, 0xFF808080, 100, 22);
    QSignalSpy commands(&menu, &KitMenu::Command);
    const QPoint at(40, 40);
    struct PopOnRightPress : QObject {
        KitMenu* menu;
        QWidget* window;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                menu->PopUp(window->mapToGlobal(static_cast<QMouseEvent*>(event)->position().toPoint()));
            return false;
        }
    } popper;
    popper.menu = &menu;
    popper.window = &window;
    window.installEventFilter(&popper);

    QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, at);
    ASSERT_TRUE(menu.isVisible());
    QWidget* item = menu.childAt(menu.mapFromGlobal(window.mapToGlobal(at)) + QPoint(2, 2));
    ASSERT_NE(item, nullptr);
    // The right button comes up over the item the menu put under the pointer.
    QTest::mouseRelease(item, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, at);
    EXPECT_EQ(commands.count(), 0);
    EXPECT_TRUE(menu.isVisible());

    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands[0][0].toInt(), 7);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(ControlsTest, MenuItemsStayReadableOnTheDarkGround) {
    // Black item texts (as every menu of the programs gives them) and a light one, normal and hot.
    KitMenu menu;
    menu.AddItem("导入通达信", 1, 0xFF000000, 0xFF808080);
    menu.AddItem("打开板块梳理", 2, 0xFF000000, 0xFF000000);
    menu.AddItem("浅色", 3, 0xFFF5F5F5, 0xFFFFFFFF);
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(PumpUntil([&] { return menu.isVisible(); }, 2000));
    const QList<QLabel*> items = menu.findChildren<QLabel*>();
    ASSERT_EQ(items.size(), 3);
    for (QLabel* item : items) {
        for (bool hot : {false, true}) {
            QEvent event(hot ? QEvent::Enter : QEvent::Leave);
            if (hot) {
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QCoreApplication::sendEvent(item, &enter);
            } else {
                QCoreApplication::sendEvent(item, &event);
            }
            const int text = qGray(item->palette().color(QPalette::WindowText).rgb());
            const int back = qGray(item->palette().color(QPalette::Window).rgb());
            EXPECT_GE(std::abs(text - back), 100) << item->text().toStdString() << (hot ? " hot" : "");
        }
    }
    menu.close();
}

TEST_F(ControlsTest, PopupNoteSlidesInBesideItsControlAndGoesAway) {
    QWidget window;
    window.resize(500, 300);
    auto* button = new QWidget(&window);
    button->setGeometry(20, 100, 80, 30);
    window.show();
    QPointer<QWidget> note = ShowPopupNote(button, "已导入 12 只股票", 400);
    ASSERT_TRUE(note);
    EXPECT_TRUE(PumpUntil([&] { return note && note->x() == button->geometry().right() + 6; }, 2000));
    EXPECT_TRUE(PumpUntil([&] { return !note; }, 2000));
}

TEST_F(ControlsTest, ColorPickerAndDialogsAnswerThroughTheirHooks) {
    std::vector<std::uint32_t> seenPresets;
    SetColorPickerHook([&](std::uint32_t current, const std::vector<std::uint32_t>& presets) {
        seenPresets = presets;
        return std::optional<std::uint32_t>(current == 0xFFFF0000 ? 0xFF00FF00 : 0);
    });
    auto picked = PickColor(nullptr, 0xFFFF0000, {0xFFFF0000, 0xFF00FFFF, 0xFF00FF00});
    SetColorPickerHook(nullptr);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, 0xFF00FF00u);
    EXPECT_EQ(seenPresets.size(), 3u);
}

TEST_F(ControlsTest, ColorPickerWithACancelButton) {
    // "确定&&取消": the second button cancels (no colour); the picker opens where it is told.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8("取消") && w->isVisible()) b->click();
    });
    EXPECT_FALSE(PickColor(nullptr, 0xFFFF0000, {}, "确定&&取消", 300, QPoint(70, 80)).has_value());
    EXPECT_EQ(LastColorPickerPlace().topLeft, std::optional<QPoint>(QPoint(70, 80)));
    EXPECT_EQ(LastColorPickerPlace().size, 300);
    EXPECT_EQ(LastColorPickerPlace().buttons, "确定&&取消");
}

TEST_F(ControlsTest, ColourChosenForAButtonWithoutColourIsOpaque) {
    // A colour button that has none yet holds 0, fully transparent. A colour the user then picks from
    // the picker's wells must come back drawable; pressing 确定 without picking keeps 0.
    struct Case {
        bool pickWell;
        bool opaque;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        QTimer::singleShot(0, [pick = c.pickWell] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) continue;
                for (QWidget* child : w->findChildren<QWidget*>())
                    if (pick && QByteArray(child->metaObject()->className()) == "QWellArray") {
                        // The basic colours: eight columns of 28 × 24 cells; row 4, column 2 is red.
                        QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(42, 84));
                        break;
                    }
                for (auto* b : w->findChildren<QPushButton*>())
                    if (b->text() == QString::fromUtf8("确定")) b->click();
            }
        });
        const std::optional<std::uint32_t> picked =
            PickColor(nullptr, 0, {0xFFFF0000, 0xFF00FFFF, 0xFF00FF00});
        ASSERT_TRUE(picked.has_value());
        if (c.opaque) {
            EXPECT_EQ(*picked >> 24, 0xFFu) << std::hex << *picked;
            EXPECT_NE(*picked & 0xFFFFFFu, 0u) << std::hex << *picked;
        } else {
            EXPECT_EQ(*picked, 0u);
        }
    }
}

TEST_F(ControlsTest, TipsTakeTheirOwnColours) {
    ShowTip("设置", 3000, QPoint(10, 10), nullptr, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 0, 0));
    // The next tip without colours has the kit's again.
    ShowTip("其他", 3000, QPoint(10, 10));
    EXPECT_NE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0, 0, 0));
    HideTip();
}

// Item views and charts answer Qt's own tool-tip event (the pointer resting in an active window) by
// closing any tip, having none of their own: a kit tip still stays for its time over them.
TEST_F(ControlsTest, TipStaysItsTimeOverListsAndChartsInAnActiveWindow) {
    for (const bool chart : {false, true}) {
        SCOPED_TRACE(chart ? "chart" : "list");
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        QWidget* area = nullptr;
        QStandardItemModel model(4, 2);
        QGraphicsScene scene;
        scene.addRect(0, 0, 100, 100);
        if (chart) {
            auto* view = new QGraphicsView(&scene, &window);
            area = view->viewport();
            layout->addWidget(view);
        } else {
            auto* view = new QTableView(&window);
            view->setModel(&model);
            area = view->viewport();
            layout->addWidget(view);
        }
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        ShowTip("留住", 3000, area->mapToGlobal(QPoint(20, 20)), area);
        QTest::mouseMove(area, QPoint(20, 20));
        QTest::mouseMove(area, QPoint(22, 21));
        QTest::qWait(2000);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("留住"));
        // Its time over, it goes.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2500));
    }
}

}  // namespace
