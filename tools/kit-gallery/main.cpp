// kit-gallery: shows every control and chart of the interface kit with sample market data.
//   kit-gallery                 opens the window
//   kit-gallery --shot FILE     renders the window into FILE (PNG) and exits
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <thread>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"

namespace {

struct Stock {
    const char* name;
    const char* code;
    const char* boards;
    const char* reason;
    const char* time;
    double change;
};

const Stock kStocks[] = {
    {"贵州茅台", "600519", "1", "白酒、消费复苏", "09:25:00", 10.01},
    {"宁德时代", "300750", "2", "锂电池、储能", "09:31:12", 20.00},
    {"平安银行", "000001", "1", "银行、高股息", "10:02:45", 9.98},
    {"中际旭创", "300308", "3", "CPO、算力", "09:25:00", 19.99},
    {"科大讯飞", "002230", "1", "人工智能、大模型", "13:15:20", 10.00},
    {"东方财富", "300059", "2", "互联网金融", "09:45:33", 19.98},
    {"北方华创", "002371", "1", "半导体设备", "14:21:08", -3.25},
    {"赛力斯", "601127", "4", "汽车整车、华为", "09:25:00", 10.02},
    {"工业富联", "601138", "1", "服务器、算力", "10:30:00", -1.12},
    {"中国平安", "601318", "1", "保险", "11:05:12", 2.31},
};

QWidget* BuildSuperList(QWidget* parent) {
    auto* list = Named(new SuperList(parent), "超级列表框_涨停");
    const std::pair<const char*, int> columns[] = {{"编号", 44},      {"股票", 96},     {"连板", 50},
                                                   {"涨停原因", 150}, {"涨停时间", 80}, {"涨幅", 70},
                                                   {"代码", 70}};
    for (auto [title, width] : columns) list->InsertColumn(title, width);
    list->SetColumnAlignment(0, Qt::AlignHCenter);
    list->SetColumnAlignment(5, Qt::AlignRight);
    list->SetRowHeight(40);
    list->SetHeaderHeight(30);
    list->SetHeaderButton(6, "导入", QRect(-4, 4, 34, 22), 0xFFF5F5F5, 0xFF2F5D8C);
    list->DefineCellSlot(0, 1, SuperList::SlotKind::ColorBlock, QRect(2, 30, 40, 6));
    list->DefineCellSlot(3, 2, SuperList::SlotKind::Text, QRect(-2, 2, 40, 14),
                         QFont(QStringLiteral("WenQuanYi Micro Hei"), 7));
    list->DefineCellSlot(2, 0, SuperList::SlotKind::Check, QRect(-4, 12, 15, 15));
    // A worker builds the rows; the window thread writes them.
    static LoadGeneration loads;
    auto load = loads.Begin();
    std::thread([list, load] {
        loads.Post(list, load, [list] { list->DeleteAllRows(); });
        int i = 0;
        for (const Stock& s : kStocks) {
            ++i;
            std::vector<std::string> texts = {
                std::to_string(i),
                std::string(s.name) + "\r\n" + s.code,
                s.boards,
                s.reason,
                s.time,
                (s.change > 0 ? "+" : "") + std::to_string(s.change).substr(0, 5) + "%",
                s.code};
            Stock stock = s;
            loads.Post(list, load, [list, texts, stock, i] {
                int r = list->AddRow(texts, i);
                list->SetTextColor(r, 1, 0xFFFFFFFF);
                list->SetTextColor(r, 3, 0xFF00FFFF);
                list->SetTextColor(r, 4, std::string(stock.time) == "09:25:00" ? 0xFFFF0000 : 0xFFFFFFFF);
                list->SetTextColor(r, 5, stock.change >= 0 ? 0xFFFF3B3B : 0xFF1EC85A);
                list->SetCellSlotColor(r, 0, 1, stock.change >= 10 ? 0xFFFF8C00 : 0xFF4A9EFF);
                if (std::atoi(stock.boards) > 1) list->SetCellSlotText(r, 3, 2, "龙头", 0xFFFF8C00);
                list->SetCellSlotChecked(r, 2, 0, r % 3 == 0);
            });
        }
        loads.Post(list, load, [list] {
            list->SetRowSkin(3, 0x3000CED1);
            list->SetCurrentRow(1);
        });
    }).detach();
    return list;
}

QWidget* BuildTable(QWidget* parent) {
    auto* table = Named(new KitTable(parent), "高级表格_题材列表");
    table->SetSize(6, 5);
    const char* days[] = {"", "12-05", "12-08", "12-09", "12-10"};
    const char* themes[5][4] = {{"机器人[12]", "算力[9]", "机器人[15]", "固态电池[8]"},
                                {"算力[9]", "机器人[8]", "低空经济[7]", "机器人[11]"},
                                {"消费[5]", "固态电池[6]", "算力[6]", "算力[6]"},
                                {"军工[4]", "消费[4]", "消费[3]", "低空经济[5]"},
                                {"", "军工[3]", "", "消费[2]"}};
    for (int c = 0; c < 5; ++c) {
        table->SetText(0, c, days[c]);
        table->SetColumnWidth(c, c == 0 ? 34 : 92);
    }
    for (int r = 1; r < 6; ++r) {
        table->SetText(r, 0, std::to_string(r));
        for (int c = 1; c < 5; ++c) {
            table->SetText(r, c, themes[r - 1][c - 1]);
            if (std::string(themes[r - 1][c - 1]).rfind("机器人", 0) == 0)
                table->SetCellColor(r, c, 0x90FF00FF);
        }
    }
    for (int r = 0; r < 6; ++r) table->SetRowHeight(r, 28);
    return table;
}

QWidget* BuildListBox(QWidget* parent) {
    auto* box = Named(new KitListBox(parent), "列表框_异动监管_严重异动");
    box->SetEntryHeight(64);
    QFont small(QStringLiteral("WenQuanYi Micro Hei"), 9), big(QStringLiteral("WenQuanYi Micro Hei"), 10);
    box->DefineField(0, QRect(10, 4, 80, 18), big);
    box->DefineField(1, QRect(90, 4, 60, 18), small);
    box->DefineField(2, QRect(160, 4, 140, 18), small);
    box->DefineField(4, QRect(10, 24, 300, 18), small);
    box->DefineField(8, QRect(10, 44, 200, 18), small);
    const char* rows[][5] = {
        {"天风证券", "601162", "严重异常波动", "10个交易日涨幅偏离值累计达100%", "600 601162"},
        {"中毅达", "600610", "异常波动", "3个交易日涨幅偏离值累计达20%", "600 600610"},
        {"克来机电", "603960", "严重异常波动", "30个交易日内4次异常波动", "600 603960"}};
    for (auto& r : rows) {
        int e = box->AddEntry();
        box->SetFieldText(e, 0, r[0], 0xFFFFFFFF);
        box->SetFieldText(e, 1, r[1], 0xFFB0B0B0);
        box->SetFieldText(e, 2, r[2], 0xFFFF4500);
        box->SetFieldText(e, 4, r[3], 0xFFDDDDDD);
        box->SetFieldText(e, 8, std::string("代码 ") + r[4], 0xFF808890);
    }
    return box;
}

QWidget* BuildControls(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* bar = Named(new KitToolBar(panel), "工具条_导航");
    for (const char* caption : {"情绪", "龙头", "复盘", "题材", "股票池", "监控"})
        bar->AddButton(caption, 56);
    bar->AddButton("红", 44, 0xFFFF0000);
    bar->AddButton("蓝", 44, 0xFF0000FF);
    bar->AddButton("绿", 44, 0xFF00FF00);
    bar->SetPressed(2);
    grid->addWidget(bar, 0, 0, 1, 4);

    auto* start = Named(new KitMultiButton(KitMultiButton::Style::Date, panel), "多功能按钮_开始时间");
    start->SetCaption("2026-12-11");
    start->setMinimumWidth(150);
    auto* count = Named(new KitMultiButton(KitMultiButton::Style::Number, panel), "多功能按钮_数量");
    count->SetCaption("22");
    count->setMinimumWidth(70);
    QObject::connect(count, &KitMultiButton::PartClicked, count, [count](int part) {
        int v = std::atoi(count->Caption().c_str());
        if (part == KitMultiButton::kUpPart) v += 1;
        if (part == KitMultiButton::kDownPart) v = std::max(1, v - 1);
        count->SetCaption(std::to_string(v));
    });
    auto* colour = Named(new KitMultiButton(KitMultiButton::Style::Color, panel), "多功能按钮_颜色");
    colour->SetCaption("标注颜色");
    colour->SetColor(0xFFFF8C00);
    colour->setMinimumWidth(90);
    auto* row = new QHBoxLayout;
    row->addWidget(start);
    row->addWidget(count);
    row->addWidget(colour);
    auto* combo = Named(new KitComboBox(panel), "组合框_题材");
    combo->SetItems({"标记全部", "机器人", "算力", "固态电池"});
    row->addWidget(combo);
    row->addStretch(1);
    grid->addLayout(row, 1, 0, 1, 4);

    auto* group = Named(new KitGroupBox("数据来源", panel), "分组框EX2");
    auto* gl = new QHBoxLayout(group);
    auto* r1 = Named(new KitRadio("选股宝", group), "单选框_选股宝");
    auto* r2 = Named(new KitRadio("开盘啦", group), "单选框_开盘啦");
    auto* r3 = Named(new KitRadio("同花顺", group), "单选框_同花顺");
    r2->SetChecked(true);
    gl->addWidget(r1);
    gl->addWidget(r2);
    gl->addWidget(r3);
    grid->addWidget(group, 2, 0, 1, 2);
    auto* st = Named(new KitCheckBox("过滤ST", panel), "选择框_过滤ST");
    st->SetChecked(true);
    grid->addWidget(st, 2, 2);
    auto* link = Named(new KitCheckBox("联动通达信", panel), "选择框_联动通达信");
    grid->addWidget(link, 2, 3);

    auto* edit = Named(new KitEdit("", panel), "编辑框_搜索");
    edit->setPlaceholderText(QStringLiteral("代码 / 拼音首字母"));
    grid->addWidget(edit, 3, 0);
    auto* label = Named(new KitLabel("涨停 58  跌停 3  封板率 78%", panel), "标签EX1");
    label->SetTextColor(0xFFFFD24A);
    grid->addWidget(label, 3, 1, 1, 2);
    auto* refresh = Named(new KitButton("刷新", panel), "按钮_刷新");
    refresh->SetColors(0xFFF5F5F5, 0xFF2F5D8C);
    grid->addWidget(refresh, 3, 3);
    QObject::connect(refresh, &QPushButton::clicked, refresh,
                     [refresh] { ShowPopupNote(refresh, "已刷新 10 只股票", 2000); });
    auto* slider = Named(new KitSlider(Qt::Horizontal, panel), "滑块条_透明度");
    slider->SetRange(0, 100);
    slider->SetPosition(70);
    grid->addWidget(slider, 4, 0, 1, 2);

    auto* tabs = Named(new KitTabs(panel), "选择夹_连板标识");
    for (const char* t : {"2板", "3板", "4板", "5板+"}) tabs->AddTab(std::string(t) + "      ");
    const std::uint32_t colours[] = {0xFFFF4500, 0xFFFF8C00, 0xFFFFD700, 0xFFFF00FF};
    const char* counts[] = {"12", "5", "2", "1"};
    QFont badge(QStringLiteral("WenQuanYi Micro Hei"), 8);
    QTabBar* tb = tabs->tabBar();
    tabs->setFixedHeight(tb->sizeHint().height() + 4);
    for (int k = 0; k < 4; ++k) {
        QRect r = tb->tabRect(k);
        tabs->DefineElement(k, KitTabs::ElementKind::ColorBlock,
                            QRect(r.right() - 30, r.top() + 6, 24, r.height() - 12));
        tabs->DefineElement(4 + k, KitTabs::ElementKind::Text,
                            QRect(r.right() - 30, r.top() + 6, 24, r.height() - 12), badge);
        tabs->SetElementColor(k, colours[k]);
        tabs->SetElementText(4 + k, counts[k], 0xFF000000);
    }
    grid->addWidget(tabs, 4, 2, 1, 2);
    return panel;
}

QWidget* BuildCharts(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    std::vector<std::string> days = {"11-27", "11-28", "12-01", "12-02", "12-03", "12-04",
                                     "12-05", "12-08", "12-09", "12-10", "12-11"};

    auto* curve = Named(new CurveChart(panel), "曲线图_涨停数量");
    curve->SetTitle("涨停 / 跌停 / 炸板");
    curve->SetXLabels(days);
    int up = curve->AddSeries("涨停", 0xFFFF3B3B);
    int down = curve->AddSeries("跌停", 0xFF1EC85A);
    int broken = curve->AddSeries("炸板", 0xFFFFD24A);
    curve->SetPoints(up, {48, 62, 55, 71, 80, 66, 59, 92, 74, 68, 85});
    curve->SetPoints(down, {12, 5, 8, 3, 2, 9, 15, 1, 4, 6, 2});
    curve->SetPoints(broken, {20, 18, 25, 15, 22, 30, 19, 17, 21, 24, 16});
    curve->SetPointLabelsVisible(up, true);
    grid->addWidget(curve, 0, 0);

    auto* bars = Named(new BarChart(panel), "曲线图_涨停高度");
    bars->SetTitle("连板高度");
    bars->SetXLabels({"1板", "2板", "3板", "4板", "5板", "6板+"});
    int today = bars->AddSet("今日", 0xFFFF4500);
    int before = bars->AddSet("昨日", 0xFF4A9EFF);
    bars->SetValues(today, {58, 12, 5, 2, 1, 1});
    bars->SetValues(before, {49, 15, 4, 3, 0, 1});
    bars->SetValueLabelsVisible(true);
    grid->addWidget(bars, 0, 1);

    auto* pie = Named(new PieChart(panel), "饼图_涨跌分布");
    pie->SetTitle("涨跌分布");
    pie->AddSlice("上涨 3215", 3215, 0xFFFF3B3B);
    pie->AddSlice("平盘 186", 186, 0xFF9096A0);
    pie->AddSlice("下跌 1872", 1872, 0xFF1EC85A);
    pie->SetHole(0.35);
    grid->addWidget(pie, 1, 0);

    auto* candles = Named(new CandleChart(panel), "曲线图_K线");
    candles->SetTitle("机器人指数 5分钟");
    std::vector<CandleChart::Candle> data;
    std::vector<std::string> labels;
    double price = 1520;
    for (int i = 0; i < 48; ++i) {
        double open = price;
        double close = open + std::sin(i * 0.7) * 9 + (i % 5 - 2) * 2.5;
        double high = std::max(open, close) + 3 + (i % 3);
        double low = std::min(open, close) - 3 - (i % 4);
        data.push_back({open, high, low, close, 8000 + 3000 * std::fabs(std::sin(i * 0.9)) + (i % 7) * 400});
        int minute = 9 * 60 + 35 + i * 5;
        if (minute > 11 * 60 + 30) minute += 90;
        char label[8];
        std::snprintf(label, sizeof label, "%02d:%02d", minute / 60, minute % 60);
        labels.push_back(label);
        price = close;
    }
    candles->SetCandles(data, labels);
    candles->AddAverage(5, 0xFFFFFFFF);
    candles->AddAverage(10, 0xFFFFD24A);
    candles->AddAverage(20, 0xFFFF00FF);
    grid->addWidget(candles, 1, 1);
    return panel;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitKit();
    QString shot;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromUtf8(argv[i]) == QStringLiteral("--shot")) shot = QString::fromUtf8(argv[i + 1]);

    QWidget window;
    window.setObjectName(QStringLiteral("窗口_组件一览"));
    window.setWindowTitle(QStringLiteral("组件一览"));
    auto* outer = new QHBoxLayout(&window);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildControls(&window));
    left->addWidget(BuildSuperList(&window), 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildTable(&window), 3);
    bottom->addWidget(BuildListBox(&window), 2);
    left->addLayout(bottom, 2);
    outer->addLayout(left, 11);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildCharts(&window), 1);
    auto* calendar = Named(new KitCalendar(&window), "日历框EX1");
    calendar->SetDateText("2026-12-11");
    calendar->SetDateBound("2026-12-31");
    calendar->setMaximumHeight(230);
    right->addWidget(calendar);
    outer->addLayout(right, 10);
    window.resize(1580, 980);
    window.show();

    if (!shot.isEmpty()) {
        // Give the worker's rows time to arrive, then render.
        QTimer::singleShot(600, &window, [&] {
            window.grab().save(shot);
            app.quit();
        });
    }
    return app.exec();
}
