// A selected row or cell keeps its own colours readable: red text is not painted on the dark selection
// colour, and a cell's mark (its background) is not covered by it. Checked on the painted pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cmath>
#include <map>

#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "kit_test_util.h"

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kMark = 0xFFFFFF00;

double Luminance(QColor c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the cell have: its background as painted.
QColor BackgroundOf(const QImage& cell) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) ++counts[cell.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts)
        if (n > most) most = n, best = rgb;
    return QColor::fromRgb(best);
}

// Whether the text is painted in (nearly) the colour given: some pixel of its strokes is.
bool HasPixel(const QImage& cell, QColor colour) {
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QColor c = QColor::fromRgb(cell.pixel(x, y));
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                return true;
        }
    return false;
}

// The share of the cell's pixels (nearly) in the colour given: a mark that still covers the cell.
double ShareOf(const QImage& cell, QColor colour) {
    int near = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QColor c = QColor::fromRgb(cell.pixel(x, y));
            near += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <
                    80;
        }
    const int all = cell.width() * cell.height();
    return all > 0 ? double(near) / all : 0;
}

QImage Painted(QAbstractItemView& view, QRect cell) {
    view.show();
    DrainEvents();
    return view.viewport()->grab(cell).toImage();
}

TEST(SelectedCells, KeepTheirTextColourAndMarkReadable) {
    InitKit();
    const QColor red = ArgbColor(kRed), mark = ArgbColor(kMark);

    {  // a super list row with a red change (the sector window's plate list)
        SuperList list;
        list.resize(300, 120);
        list.InsertColumn("板块", 80);
        list.InsertColumn("涨幅", 80);
        list.AddRow({"机器人", "+3.85%"});
        list.SetTextColor(0, 1, kRed);
        list.SetCurrentRow(0);
        const QImage cell = Painted(list, list.visualRect(list.Model()->index(0, 1)));
        EXPECT_TRUE(HasPixel(cell, red));
        EXPECT_GE(Contrast(red, BackgroundOf(cell)), 3.0) << BackgroundOf(cell).name().toStdString();
    }
    {  // a super list cell with a skin stays marked when its row is selected
        SuperList list;
        list.resize(300, 120);
        list.InsertColumn("子版块", 120);
        list.AddRow({"人形机器人"});
        list.SetCellSkin(0, 0, kMark);
        list.SetCurrentRow(0);
        EXPECT_GE(ShareOf(Painted(list, list.visualRect(list.Model()->index(0, 0))), mark), 0.5);
    }
    {  // a table cell with a mark (the themes grid, the export window's sub-plates) clicked
        KitTable table;
        table.resize(300, 120);
        table.SetSize(1, 2);
        table.SetColumnWidth(0, 100);
        table.SetColumnWidth(1, 100);
        table.SetText(0, 0, "机器人");
        table.SetCellColor(0, 0, kMark);
        table.SetText(0, 1, "+2.41%");
        table.SetTextColor(0, 1, kRed);
        table.setCurrentCell(0, 0);
        EXPECT_GE(ShareOf(Painted(table, table.visualItemRect(table.item(0, 0))), mark), 0.5);
        table.setCurrentCell(0, 1);
        const QImage cell = Painted(table, table.visualItemRect(table.item(0, 1)));
        EXPECT_TRUE(HasPixel(cell, red));
        EXPECT_GE(Contrast(red, BackgroundOf(cell)), 3.0);
    }
    {  // a list box entry with a red field
        KitListBox box;
        box.resize(300, 120);
        box.SetEntryHeight(40);
        box.DefineField(0, QRect(4, 4, 200, 30), QFont());
        box.SetFieldText(box.AddEntry(), 0, "+3.85%", kRed);
        box.SetCurrentEntry(0);
        const QImage cell = Painted(box, box.visualRect(box.model()->index(0, 0)));
        EXPECT_TRUE(HasPixel(cell, red));
        EXPECT_GE(Contrast(red, BackgroundOf(cell)), 3.0);
    }
}

}  // namespace
