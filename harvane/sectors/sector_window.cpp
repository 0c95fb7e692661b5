#include "harvane/sectors/sector_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <memory>
#include <mutex>
#include <utility>

#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/super_list_run_on.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/sectors/auction_view.h"
#include "harvane/sectors/company_panels.h"
#include "harvane/sectors/date_views.h"
#include "harvane/sectors/keyboard_wizard.h"
#include "harvane/sectors/plate_list_view.h"
#include "harvane/sectors/plate_overlay.h"
#include "harvane/sectors/plate_views.h"
#include "harvane/sectors/sector_menus.h"
#include "harvane/sectors/sector_setup.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/stock_changes.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/theme_list_view.h"
#include "harvane/state/globals.h"

namespace {

QPointer<SectorWindow> openWindow;
SectorSettingsOpener settingsOpener;

constexpr const char* kElementFont = "微软雅黑";
constexpr const char* kTitleFont = "宋体";
constexpr std::uint32_t kTitleColor = 0xFFC0C0C0u;
constexpr std::uint32_t kDateElementColor = 0xFFFF0000u;
constexpr const char* kRefreshTip = "只刷新盘中行情列表";

QFont ElementFont(int size) {
    return PixelFont(kElementFont, size);
}

// The stock list's header element that shows the listed day.
constexpr int kStockListDateColumn = 2;
constexpr int kStockListDateElement = 1;
// The stock list's header picture button (the view filter).
constexpr int kStockListFilterColumn = 4;

QPixmap DrawPicture(int size, const std::function<void(QPainter&, QRectF)>& draw) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, size, size));
    return picture;
}

// 按钮EX1: a small funnel-like down arrow; 按钮EX2: a rounded "子" badge.
QPixmap FilterPicture() {
    return DrawPicture(25, [](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD0, 0xD0, 0xD0));
        QPolygonF arrow;
        arrow << QPointF(r.left() + 6, r.top() + 9) << QPointF(r.right() - 6, r.top() + 9)
              << QPointF(r.center().x(), r.bottom() - 7);
        p.drawPolygon(arrow);
    });
}

QPixmap SubPlatePicture() {
    return DrawPicture(24, [](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0x8C, 0x00));
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 4, 4);
        p.setPen(Qt::white);
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("子"));
    });
}

SuperList* MakeList(QWidget* parent, const char* name,
                    const std::vector<std::pair<const char*, int>>& columns) {
    auto* list = Named(new SuperList(parent), name);
    for (const auto& [title, width] : columns) list->InsertColumn(title, width);
    return list;
}

KitLabel* MakeLabel(QWidget* parent, const char* name, const std::string& text = {}) {
    return Named(new KitLabel(text, parent), name);
}

}  // namespace

// ---- the window ------------------------------------------------------------------------------------------

SectorWindow::SectorWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("窗口_板块"));
    setWindowTitle(QStringLiteral("板块梳理"));
    SizeWindowInScreen(*this, QSize(1600, 920));

    // Hidden holders of the two element pictures.
    auto* filterHolder = Named(new KitButton({}, this), "按钮EX1");
    filterHolder->setIcon(QIcon(FilterPicture()));
    filterHolder->hide();
    auto* markerHolder = Named(new KitButton({}, this), "按钮EX2");
    markerHolder->setIcon(QIcon(SubPlatePicture()));
    markerHolder->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    // Top: the settings button. The plate overlay bar and the edit box of its plate pick float over
    // the window, shown by their handlers.
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(Named(new KitButton("设置", this), "按钮EX3"));
    column->addLayout(top);
    Named(new KitToolBar(this), "工具条_板块叠加")->hide();
    auto* search = Named(new KitEdit({}, this), "搜索框");
    search->setFixedWidth(180);
    // The box floats over the dark lists: a light frame and a face of its own show it before it has
    // the focus.
    search->setStyleSheet(
        QStringLiteral("QLineEdit { background: #2B313B; color: #E6E6E6; border: 1px solid #A0A6B0; }"
                       "QLineEdit:focus { border: 1px solid #4A90D9; }"));
    search->hide();

    auto* body = new QHBoxLayout;
    body->setSpacing(4);
    column->addLayout(body, 1);

    // Left: the five plate lists, their reload, the day and the review range.
    auto* left = new QVBoxLayout;
    auto* tabs = Named(new KitTabs(this), "选择夹_连板标识");
    for (const char* caption : {"题材", "涨幅", "自选", "精选", "活跃"}) tabs->AddTab(caption);
    tabs->setFixedHeight(tabs->tabBar()->sizeHint().height() + 2);
    left->addWidget(tabs);
    auto* themes = MakeList(
        this, "超级列表框_题材列表",
        {{"编号", 40}, {"板块名称", 100}, {"强度", 65}, {"涨幅", 60}, {"主力净额", 70}, {"板块代码", 60}});
    left->addWidget(themes, 1);
    auto* selecting = MakeLabel(themes, "标签_爆量板块");
    selecting->SetTextColor(0xFFFFFF00u);
    selecting->move(12, 36);
    selecting->resize(300, 24);
    selecting->hide();
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(Named(new KitMultiButton(KitMultiButton::Style::Date, this), "多功能按钮_时间"), 1);
    dayRow->addWidget(Named(new KitButton("刷新", this), "按钮_刷新列表"));
    left->addLayout(dayRow);
    auto* range = Named(new KitGroupBox("区间复盘", this), "分组框EX4");
    auto* rangeGrid = new QGridLayout(range);
    rangeGrid->addWidget(MakeLabel(range, "标签_开始时间", "开始"), 0, 0);
    rangeGrid->addWidget(Named(new KitMultiButton(KitMultiButton::Style::Date, range), "多功能按钮_开始时间"),
                         0, 1);
    rangeGrid->addWidget(MakeLabel(range, "标签_结束时间", "结束"), 1, 0);
    rangeGrid->addWidget(Named(new KitMultiButton(KitMultiButton::Style::Date, range), "多功能按钮_结束时间"),
                         1, 1);
    rangeGrid->addWidget(MakeLabel(range, "标签EX1"), 2, 0, 1, 2);
    rangeGrid->setColumnStretch(1, 1);
    left->addWidget(range);
    auto* leftHolder = new QWidget(this);
    leftHolder->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    leftHolder->setFixedWidth(400);
    body->addWidget(leftHolder);

    // Middle: the stock list, the boom reason, the auction view, the chart and the sub-plates.
    auto* middle = new QVBoxLayout;
    auto* stocks = MakeList(this, "超级列表框_涨停",
                            {{"编号", 40},
                             {"股票代码", 70},
                             {"股票名称", 105},
                             {"价格", 50},
                             {"涨幅", 65},
                             {"资金净额", 70},
                             {"换手Z", 60},
                             {"涨停封单", 70},
                             {"热门板块", 80},
                             {"实际流通", 80},
                             {"成交额", 80},
                             {"开幅", 60}});
    stocks->SetHeaderHeight(30);
    // A stock's hot plates stand one a line (column 8; column 6 during the playback): its row grows to
    // show every one whole.
    for (int c : {6, 8}) stocks->SetColumnLinesWhole(c, true);
    // The stock list and, while the auction view is open, the auction list beside it.
    auto* lists = new QHBoxLayout;
    lists->addWidget(stocks, 1);
    auto* auction = MakeList(this, "超级列表框_竞价",
                             {{"编号", 40},
                              {"股票代码", 70},
                              {"股票名称", 105},
                              {"价格", 50},
                              {"涨幅", 65},
                              {"成交额", 80},
                              {"涨停封单", 70},
                              {"板块", 80},
                              {"实际流通", 80},
                              {"换手Z", 60}});
    auction->SetHeaderHeight(30);
    auction->SetColumnLinesWhole(7, true);  // the hot plates, one a line
    auction->hide();
    lists->addWidget(auction, 1);
    middle->addLayout(lists, 6);
    auto* loading = MakeLabel(stocks, "标签_板块整理");
    loading->SetTextColor(0xFFFFFF00u);
    loading->move(12, 36);
    loading->resize(300, 24);
    loading->hide();
    middle->addWidget(MakeLabel(this, "标签_爆发原因"));

    // The time axis of the auction view and its toggle (whose drop part pops the tools menu).
    auto* axisRow = new QHBoxLayout;
    auto* slider = Named(new KitSlider(Qt::Horizontal, this), "滑块条_时间轴");
    slider->SetRange(1, 50);
    slider->hide();
    axisRow->addWidget(slider, 1);
    auto* stepper = Named(new KitMultiButton(KitMultiButton::Style::Number, this), "多功能按钮_时间轴");
    stepper->SetCaption("时间");
    stepper->hide();
    axisRow->addWidget(stepper);
    axisRow->addStretch(0);
    auto* auctionToggle =
        Named(new KitMultiButton(KitMultiButton::Style::Split, this), "多功能按钮_下拉列表");
    auctionToggle->SetCaption("打开竞价");
    axisRow->addWidget(auctionToggle);
    middle->addLayout(axisRow);
    auto* timeLabel = MakeLabel(this, "标签_时间", "09:30");
    timeLabel->SetBackColor(0xFF303030u);
    timeLabel->resize(48, 20);
    timeLabel->hide();

    // One candlestick chart holds the candles, the two volume-bar sets and the averages of the close
    // and of the volume; two pairs of thin labels are the crosshairs over its candle and volume areas.
    auto* chartRow = new QHBoxLayout;
    auto* candles = Named(new CandleChart(this), "烛线图Ex1");
    chartRow->addWidget(candles, 1);
    for (const char* name : {"标签_光标横", "标签_光标竖", "标签_光标横1", "标签_光标竖1"}) {
        auto* crosshair = MakeLabel(candles, name);
        crosshair->SetBackColor(0xFF808080u);
        crosshair->setAttribute(Qt::WA_TransparentForMouseEvents);
        crosshair->hide();
    }
    auto* subPlates = MakeList(this, "超级列表框_子版块", {{"子版块", 170}, {"代码", 60}});
    subPlates->SetHeaderHeight(30);  // room for the header's date element
    subPlates->setFixedWidth(260);
    chartRow->addWidget(subPlates);
    middle->addLayout(chartRow, 4);
    body->addLayout(middle, 1);

    // Right: the company profile of the current stock.
    auto* right = new QVBoxLayout;
    right->addWidget(MakeLabel(this, "标签_股票名称"));
    auto* profile = MakeList(this, "超级列表框_公司资料", {{"项目", 80}, {"详细资料", 280}});
    for (const char* title :
         {"所属行业", "所属地域", "实际控制人", "经营性质", "最赚钱业务", "主营业务", "产品类型", "产品名称"})
        profile->AddRow({title});
    right->addWidget(profile, 3);
    right->addWidget(MakeLabel(this, "标签_业务竞争力", "业务竞争力"));
    auto* businessBar = Named(new KitToolBar(this), "工具条_业务竞争力");
    for (const char* caption : {"业务总营收", "业务总利润", "业务毛利率"}) businessBar->AddButton(caption);
    right->addWidget(businessBar);
    auto* businessTable = Named(new KitTable(this), "高级表格EX1");
    businessTable->setFixedHeight(56);
    right->addWidget(businessTable);
    right->addWidget(MakeList(this, "超级列表框_业务竞争力",
                              {{"排名", 40}, {"股票名称", 100}, {"业务总营收", 110}, {"代码", 70}}),
                     2);
    auto* incomeBar = Named(new KitToolBar(this), "工具条_主营结构");
    for (const char* caption : {"按产品", "按行业", "按地区"}) incomeBar->AddButton(caption);
    right->addWidget(incomeBar);
    auto* incomeRow = new QHBoxLayout;
    incomeRow->addWidget(MakeList(this, "超级列表框_主营结构", {{"名称", 110}, {"收入/毛利率", 90}}), 1);
    auto* pieColumn = new QVBoxLayout;
    pieColumn->addWidget(Named(new PieChart(this), "饼型图_主营结构"), 1);
    pieColumn->addWidget(MakeLabel(this, "标签_主营收入"));
    incomeRow->addLayout(pieColumn, 1);
    right->addLayout(incomeRow, 3);
    auto* rightHolder = new QWidget(this);
    right->setContentsMargins(0, 0, 0, 0);
    rightHolder->setLayout(right);
    rightHolder->setFixedWidth(400);
    body->addWidget(rightHolder);

    // Floating parts, shown by their handlers: the intraday picture of a stock, the keyboard wizard,
    // the plate-pick popup of the overlay bar and the calendar of the date buttons.
    auto* picture = Named(new QLabel(this), "图片框EX1");
    picture->resize(400, 260);
    picture->hide();
    auto* wizard = Named(new KitGroupBox("键盘精灵", this), "分组框EX1");
    auto* wizardColumn = new QVBoxLayout(wizard);
    wizardColumn->addWidget(Named(new KitEdit({}, wizard), "编辑框EX1"));
    wizardColumn->addWidget(
        MakeList(wizard, "超级列表框_键盘精灵", {{"代码", 70}, {"名称", 120}, {"简拼", 70}, {"所属", 100}}),
        1);
    wizardColumn->addWidget(MakeLabel(wizard, "标签EX2"));
    wizard->resize(400, 360);
    wizard->hide();
    auto* hotThemes = MakeList(this, "超级列表框_热门题材", {{"题材名称", 120}, {"代码", 70}});
    hotThemes->resize(220, 320);
    hotThemes->hide();
    auto* calendar = Named(new KitCalendar(this), "日历框EX1");
    calendar->resize(280, 220);
    calendar->hide();

    // Handlers of this frame.
    auto* refresh = Control<KitButton>("按钮_刷新列表");
    refresh->installEventFilter(this);
    connect(Control<KitButton>("按钮EX3"), &QPushButton::clicked, this,
            [this] { OpenSettingsFromSectorWindow(*this); });
    connect(stocks, &SuperList::ItemEvent, this, [this](int row, int col, int code) {
        if (code == SuperList::kDoubleClick) CopySectorStockText(*this, row, col);
        if (code == SuperList::kLeftClick) SelectSectorStock(*this, row, col, kStockRowClick);
    });
    connect(stocks, &SuperList::HeaderClicked, this,
            [this](int column) { SelectSectorStock(*this, -1, column, kStockHeaderClick); });
    connect(stocks, &SuperList::PointerLeft, this, [this] { HideStockListPopups(*this, 0); });
    connect(candles, &CandleChart::CandleHovered, this,
            [this](bool entered, int slot) { ShowKLineBarTip(*this, entered ? 2 : 3, slot); });
    connect(candles, &CandleChart::CandleClicked, this, [this](int slot) {
        kLineHoverIndex.store(slot);
        SelectKLineDay(*this);
    });
    connect(candles, &CandleChart::PointerOverArea, this, [this](int area, bool entered) {
        if (area == CandleChart::kCandleArea) ToggleKLineCrosshair(*this, entered);
        if (area == CandleChart::kVolumeArea) ToggleVolumeCrosshair(*this, entered);
    });
    connect(candles, &CandleChart::PointerMovedInArea, this, [this](int area, QPoint at) {
        if (area == CandleChart::kCandleArea) MoveKLineCrosshair(*this, at.x(), at.y());
        if (area == CandleChart::kVolumeArea) MoveVolumeCrosshair(*this, at.x(), at.y());
    });
    connect(subPlates, &SuperList::ItemEvent, this, [this](int row, int, int code) {
        if (code == SuperList::kLeftClick) OpenSubPlate(*this, row);
        if (code == SuperList::kRightClick) ShowSubPlateMenu(*this, row);
    });
    Control<KitLabel>("标签_爆发原因")->installEventFilter(this);
    SetThemeListTitles(*this, 0);
    connect(tabs, &KitTabs::TabChanged, this, [this](int tab) { SwitchThemeListMode(*this, tab); });
    // A click on a row's sub-plate marker is the marker's own: no row click, no loads.
    auto markerClicked = std::make_shared<bool>(false);
    connect(themes, &SuperList::SlotEvent, this, [markerClicked](int event, int, int column, int slot) {
        if (event != SuperList::kSlotClicked || column != 1 || slot != kThemeListMarkerElement) return;
        *markerClicked = true;
        IgnoreThemeListNotification();
    });
    connect(themes, &SuperList::ItemEvent, this, [this, markerClicked](int row, int, int code) {
        if (code == SuperList::kLeftClick && std::exchange(*markerClicked, false)) return;
        if (code == SuperList::kLeftClick) SelectThemeRow(*this, row);
        if (code == SuperList::kRightClick) ShowThemeRowMenu(*this, row);
    });
    connect(themes, &SuperList::CellHovered, this, [](int row, int) { RememberThemeListRow(row); });
    connect(refresh, &QPushButton::clicked, this, [this] { RefreshSectorLists(*this); });
    // The date buttons, the calendar and the auction view.
    connect(Control<KitMultiButton>("多功能按钮_时间"), &KitMultiButton::PartClicked, this,
            [this](int part) { StepSectorDate(*this, part); });
    auto* startButton = Control<KitMultiButton>("多功能按钮_开始时间");
    connect(startButton, &KitMultiButton::PartClicked, this,
            [this](int part) { PickStartDate(*this, part); });
    connect(startButton, &KitMultiButton::PartRightClicked, this,
            [this](int part) { StepStartDate(*this, part); });
    connect(Control<KitMultiButton>("多功能按钮_结束时间"), &KitMultiButton::PartClicked, this,
            [this](int part) { PickEndDate(*this, part); });
    connect(calendar, &KitCalendar::DayPicked, this,
            [this](const QString& day) { ApplyCalendarDate(*this, FromQ(day)); });
    connect(calendar, &KitCalendar::PageTurned, this, [this](int, int) { ClearCalendarDateLimit(*this); });
    connect(auctionToggle, &KitMultiButton::PartClicked, this,
            [this](int part) { ToggleAuctionView(*this, part); });
    // The stepper's upper part steps forward (3), its lower part back (2).
    const auto axisPart = [](int part) {
        return part == KitMultiButton::kUpPart ? 3 : part == KitMultiButton::kDownPart ? 2 : 0;
    };
    connect(stepper, &KitMultiButton::PartClicked, this,
            [this, axisPart](int part) { StepTimeAxis(*this, axisPart(part)); });
    connect(stepper, &KitMultiButton::PartPressed, this,
            [this, axisPart](int part) { ShowTimeLabel(*this, axisPart(part)); });
    connect(slider, &QSlider::valueChanged, this,
            [this](int position) { UpdateTimeAxisLabel(*this, position); });
    connect(slider, &QSlider::sliderMoved, this, [this](int) { ShowTimeAxisSlot(*this); });
    connect(slider, &QSlider::sliderReleased, this, [this] { SlideTimeAxis(*this); });
    connect(auction, &SuperList::ItemEvent, this, [this](int row, int column, int code) {
        if (code == SuperList::kLeftClick) SelectAuctionStock(*this, row, column, kStockRowClick);
    });
    connect(auction, &SuperList::HeaderClicked, this,
            [this](int column) { SelectAuctionStock(*this, -1, column, kStockHeaderClick); });
    setMouseTracking(true);
    ConnectCompanyPanels(*this);
    ConnectKeyboardWizard(*this);
    ConnectPlateOverlay(*this);
}

SectorWindow::~SectorWindow() {
    // The teardown of the parts still sends events (focus, child removal) while the window is no
    // longer whole: the window's own filters and those of its helper objects stop first.
    QList<QObject*> filters{this};
    for (QObject* object : findChildren<QObject*>())
        if (!object->isWidgetType()) filters.append(object);
    QList<QObject*> watched = findChildren<QObject*>();
    watched.append(this);
    for (QObject* filter : filters) {
        qApp->removeEventFilter(filter);
        for (QObject* object : watched) object->removeEventFilter(filter);
    }
}

QPixmap SectorWindow::HeaderButtonPicture() const {
    auto* holder = Control<KitButton>("按钮EX1");
    return holder ? holder->icon().pixmap(25, 25) : QPixmap();
}

QPixmap SectorWindow::SubPlateMarkerPicture() const {
    auto* holder = Control<KitButton>("按钮EX2");
    return holder ? holder->icon().pixmap(24, 24) : QPixmap();
}

SectorWindow* SectorWindow::Current() {
    return openWindow.data();
}

void SectorWindow::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    PlaceTimeLabel(*this, at.x(), at.y());
}

bool SectorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Control<KitLabel>("标签_爆发原因") && event->type() == QEvent::MouseButtonRelease)
        CopyBoomReasonText(*this);
    if (watched == Control<KitButton>("按钮_刷新列表")) {
        if (event->type() == QEvent::Enter) ShowRefreshButtonTip(*this, 1);
        if (event->type() == QEvent::Leave) ShowRefreshButtonTip(*this, 0);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- opening ----------------------------------------------------------------------------------------------

SectorWindow* OpenSectorWindow() {
    CheckWindowThread("OpenSectorWindow");
    if (SectorWindow* old = openWindow.data()) {
        old->close();
        delete old;
    }
    auto* window = new SectorWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    openWindow = window;
    SectorWindowSetUp(*window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// ---- set-up -----------------------------------------------------------------------------------------------

void SetSectorColumnTitle(SuperList& list, int column, const std::string& title, int width, bool bold) {
    QFont font = PixelFont(kTitleFont, 12);
    font.setBold(bold);
    list.SetColumnTitle(column, title);
    list.SetColumnTitleColor(column, kTitleColor);
    list.SetColumnTitleFont(column, font);
    list.SetColumnWidth(column, width);
}

namespace {

void SetUpStockListElements(SectorWindow& window, SuperList& stocks) {
    sectorStockListObject.Bind(&stocks);
    const QFont size12 = ElementFont(12);
    const QRect nameTexts[] = {{60, 0, 70, 20}, {42, 15, 70, 20}, {0, 27, 140, 20}, {140, 27, 800, 20}};
    for (int e = 0; e < 4; ++e) stocks.DefineCellSlot(2, e, SuperList::SlotKind::Text, nameTexts[e], size12);
    // The board state beside the name and the tag under it (at x 42, where a code's digits still run)
    // keep clear of the code.
    for (int e : {0, 1}) stocks.SetCellSlotClearsFigures(2, e, true);
    // The industry line (industry, then the main businesses from x 140) runs along the foot of the row,
    // past the narrow name column.
    for (int e : {2, 3}) SetCellSlotRunsOn(stocks, 2, e);
    for (int c : {4, 5}) stocks.DefineCellSlot(c, 0, SuperList::SlotKind::Text, QRect(0, 15, 70, 20), size12);
    for (int c = 0; c < stocks.ColumnCount(); ++c)
        stocks.DefineHeaderText(c, kStockListDateElement, QRect(65, 5, 60, 20), size12);
    // Only column 4 carries the picture button; its click pops the view-filter menu.
    stocks.SetHeaderPictureButton(kStockListFilterColumn, window.HeaderButtonPicture(), QRect(40, 2, 25, 25));
}

void SetUpAuctionListElements(SuperList& auction) {
    auctionListObject[0].Bind(&auction);
    auctionListObject[1].Bind(&auction);
    const QFont size12 = ElementFont(12);
    auction.DefineCellSlot(2, 0, SuperList::SlotKind::Text, QRect(60, 0, 60, 20), size12);
    auction.DefineCellSlot(2, 1, SuperList::SlotKind::Text, QRect(45, 15, 60, 20), size12);
    // Like the stock list's, the board state and the tag keep clear of the code under the name.
    for (int e : {0, 1}) auction.SetCellSlotClearsFigures(2, e, true);
    auction.DefineCellSlot(4, 0, SuperList::SlotKind::Text, QRect(5, 15, 60, 20), size12);
    for (int c = 0; c < auction.ColumnCount(); ++c)
        auction.DefineHeaderText(c, 0, QRect(65, 7, 60, 20), size12);
    auction.DefineCellSlot(5, 0, SuperList::SlotKind::Text, QRect(5, 18, 80, 20), ElementFont(10));
}

void SetUpThemeListElements(SectorWindow& window, SuperList& themes) {
    themeListObject.Bind(&themes);
    // The sub-plate marker is switched on per row by the theme list; clicking it does nothing.
    themes.DefineCellPicture(1, kThemeListMarkerElement, QRect(60, 3, 24, 24),
                             window.SubPlateMarkerPicture());
    // Its click is its own: the highlight stays on the row whose plate the window shows.
    themes.SetCellSlotSelectsRow(1, kThemeListMarkerElement, false);
    themes.DefineCellSlot(1, kThemeListCodeElement, SuperList::SlotKind::Text, QRect(5, 18, 80, 20),
                          ElementFont(10));
}

void SetUpProfileAndSubPlateElements(SuperList* income, SuperList* subPlates) {
    if (income) {
        mainBusinessListObject.Bind(income);
        income->DefineCellSlot(0, 0, SuperList::SlotKind::ColorBlock, QRect(2, 10, 10, 10));
        // The business name starts clear of its colour swatch.
        income->SetCellTextStartsAfterSlot(0, 0, true);
    }
    if (subPlates) {
        subPlateListObject.Bind(subPlates);
        const QFont size12 = ElementFont(12), size10 = ElementFont(10);
        subPlates->DefineCellSlot(0, 0, SuperList::SlotKind::Text, QRect(90, 2, 60, 20), size12);
        subPlates->DefineCellSlot(0, 1, SuperList::SlotKind::Text, QRect(90, 18, 80, 20), size12);
        subPlates->DefineCellSlot(0, 2, SuperList::SlotKind::Text, QRect(5, 18, 80, 20), size10);
        subPlates->DefineCellSlot(0, 3, SuperList::SlotKind::Text, QRect(50, 18, 80, 20), size10);
        for (int c = 0; c < subPlates->ColumnCount(); ++c)
            subPlates->DefineHeaderText(c, 0, QRect(65, 5, 60, 20), size12);
    }
}

}  // namespace

void SectorWindowSetUp(SectorWindow& window) {
    CheckWindowThread("SectorWindowSetUp");
    // 1. The remembered place: maximised.
    if (ReadSectorWindowMaximised()) window.setWindowState(window.windowState() | Qt::WindowMaximized);
    // 2. The view-filter, tools and custom-sector menus.
    BuildSectorMenus(window);
    // 3. The trading-date check and the stock-change feed, each on a worker.
    StartSectorFeed(window, SectorFeed::kLatestTradeDate);
    StartSectorFeed(window, SectorFeed::kStockChanges);
    // 4. The day shown by the three date buttons: the latest trading date (not the mood chart's end, which
    // a step back or a day learned elsewhere leaves behind) unless the window opens on a theme's day.
    const std::string caption =
        SectorDateCaption(sectorWindowOpenMode.load(), LatestTradingDate(), selectedThemeDate.Get());
    for (const char* name : {"多功能按钮_时间", "多功能按钮_开始时间", "多功能按钮_结束时间"})
        if (auto* button = window.Control<KitMultiButton>(name)) button->SetCaption(caption);
    // 5.
    mainBusinessToolbarIndex.store(0);
    businessToolbarIndex.store(0);
    // 6. The searchable plate directory, replaced whole.
    {
        GrowableByteBuffer buffer;
        buffer.Append(ReadSectorPlateListText());
        plateListText.Set(std::move(buffer));
    }
    // 7.
    stockListPage.store(1);
    wizardFocusLeft.store(1);
    timeAxisSlotIndex.store(1);
    stockListMode.store(1);
    // 8. The chart's volume colours and average lines.
    SetUpPlateChartSeries(window);
    // 9. Titles of the stock list.
    auto* stocks = window.Control<SuperList>("超级列表框_涨停");
    if (stocks) {
        SetSectorColumnTitle(*stocks, 3, "价格", 50, true);
        SetSectorColumnTitle(*stocks, 6, "换手Z", 60, true);
        SetSectorColumnTitle(*stocks, 4, "涨幅", 70, true);
    }
    // 10.-13. The list objects and their element templates.
    if (stocks) SetUpStockListElements(window, *stocks);
    if (auto* auction = window.Control<SuperList>("超级列表框_竞价")) SetUpAuctionListElements(*auction);
    if (auto* themes = window.Control<SuperList>("超级列表框_题材列表"))
        SetUpThemeListElements(window, *themes);
    SetUpProfileAndSubPlateElements(window.Control<SuperList>("超级列表框_主营结构"),
                                    window.Control<SuperList>("超级列表框_子版块"));
    // 14. The theme list of the day, on a worker.
    LoadThemeListThread(window);
    // 15. The plate directory without blank lines, for finding a plate by code.
    plateListLines.Set(ReadPlateListLines());
    // 16. The hot plates of the overlay bar's pick, on a worker.
    StartSectorFeed(window, SectorFeed::kHotPlatePicks);
    // 17. The latest day the calendar offers.
    const std::string tradingDate = LatestTradingDate();
    if (auto* calendar = window.Control<KitCalendar>("日历框EX1"))
        calendar->SetDateBound(SectorCalendarLimit(tradingDate));
    // 18. The listed day in the stock list's header: the window's day, whose stocks its first load lists
    // (the latest trading date when the window has no day).
    if (stocks)
        stocks->SetHeaderText(kStockListDateColumn, kStockListDateElement,
                              MonthDayOfDate(caption.empty() ? tradingDate : caption), kDateElementColor);
}

namespace {
std::mutex feedStarterMutex;
SectorFeedStarter feedStarter;
}  // namespace

void StartSectorFeed(SectorWindow& window, SectorFeed feed) {
    SectorFeedStarter starter;
    {
        std::lock_guard lock(feedStarterMutex);
        starter = feedStarter;
    }
    if (starter) {
        starter(window, feed);
        return;
    }
    switch (feed) {
        case SectorFeed::kLatestTradeDate:
            FetchLatestTradeDateThread();
            break;
        case SectorFeed::kStockChanges:
            FetchStockChangesThread();
            break;
        case SectorFeed::kHotPlatePicks:
            LoadHotPlatePicksThread(window);
            break;
    }
}

void SetSectorFeedStarter(SectorFeedStarter starter) {
    std::lock_guard lock(feedStarterMutex);
    feedStarter = std::move(starter);
}

// ---- plate-list loads ------------------------------------------------------------------------------------

void PostToSectorWindow(const QPointer<SectorWindow>& window, LoadGeneration loads,
                        LoadGeneration::Token load, std::function<void(SectorWindow&)> work) {
    // The application object is the context: the window may go while the work is queued.
    loads.Post(QCoreApplication::instance(), load, [window, work = std::move(work)] {
        if (window) work(*window);
    });
}

void StartSectorLoad(SectorWindow& window, LoadGeneration& generation,
                     std::function<void(const SectorPost&)> work) {
    LoadGeneration loads = generation;
    const LoadGeneration::Token load = loads.Begin();
    const QPointer<SectorWindow> target(&window);
    StartThread([loads, load, target, work = std::move(work)](int) {
        if (!loads.IsCurrent(load)) return;
        work([&](std::function<void(SectorWindow&)> apply) {
            PostToSectorWindow(target, loads, load, std::move(apply));
        });
    });
}

std::string ButtonCaption(SectorWindow& window, const char* name) {
    auto* button = window.Control<KitMultiButton>(name);
    return button ? button->Caption() : std::string();
}

void SetButtonCaption(SectorWindow& window, const char* name, const std::string& caption) {
    if (auto* button = window.Control<KitMultiButton>(name)) button->SetCaption(caption);
}

void StartPlateViews(SectorWindow& window, const std::string& day) {
    LoadSubPlatesThread(window, currentPlateCode.Get(), day);
    LoadPlateStocksThread(window, currentPlateCode.Get(), day, "1", "1", "6");
    DrawPlateKLineThread(window);
    // With the auction view open, the new plate's auction: none of the plate before stays beside it.
    if (AuctionViewOpen(window)) ReloadAuctionForStart(window, day, false);
}

void FinishPlateListLoad(SectorWindow& window, const std::string& note) {
    ShowBoomReasonPlateName(window, note.empty() ? currentPlateName.Get() : note);
    if (auto* list = window.Control<SuperList>("超级列表框_题材列表")) list->SetCurrentRow(0);
    if (auto* chart = window.Control<QWidget>("烛线图Ex1")) chart->update();
}

// ---- small handlers ---------------------------------------------------------------------------------------

void SetSectorSettingsOpener(SectorSettingsOpener opener) {
    settingsOpener = std::move(opener);
}

void OpenSettingsFromSectorWindow(SectorWindow& window) {
    if (settingsOpener) settingsOpener(&window);
}

void ShowRefreshButtonTip(SectorWindow& window, int entering) {
    if (!entering) {
        HideTip();
        return;
    }
    auto* button = window.Control<KitButton>("按钮_刷新列表");
    if (!button) return;
    ShowTip(kRefreshTip, 3000, button->mapToGlobal(QPoint(button->width() + 4, 0)), button);
}

void CopySectorStockText(SectorWindow& window, int row, int column) {
    auto* stocks = window.Control<SuperList>("超级列表框_涨停");
    if (!stocks) return;
    QGuiApplication::clipboard()->setText(ToQ(TextBeforeFirstCrlf(stocks->Text(row, column))));
}
