#include "harvane/sectors/hot_rank_window.h"

#include <QBoxLayout>
#include <QPointer>
#include <unordered_set>

#include "common/client_link.h"
#include "common/clock.h"
#include "common/datetime.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/list_items.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/stock_rankings.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/state/settings.h"

namespace {

constexpr int kMaxRankingRows = 100;
constexpr int kHotListItems = 20;
constexpr std::uint32_t kHotFallGreen = 0xFF80E000;  // a falling change in the popularity window

QPointer<HotRankWindow> openWindow;
// The kit object of 列表框_热股 in the open window.
QPointer<KitListBox> hotRankStockBoxObject;

std::string TodayText() {
    return FormatDateTime(Now(), 1, 1);
}

void LinkCode(const std::string& code) {
    if (ReadSettingFlag(settings::kLinkTongDaXin)) SendCodeToTongDaXin(code);
    if (ReadSettingFlag(settings::kLinkTongHuaShun)) SendCodeToTongHuaShun(code);
}

// Hands `work` to the window thread; dropped when the load is no longer the newest or the window is
// gone.
void PostToWindow(const QPointer<HotRankWindow>& window, LoadGeneration loads, LoadGeneration::Token load,
                  std::function<void(HotRankWindow&)> work) {
    loads.Post(window, load, [window, work = std::move(work)] {
        if (window) work(*window);
    });
}

// Starts a TongHuaShun load; `empty` clears the list first.
void StartHotListLoad(HotRankWindow& window, bool empty) {
    LoadGeneration loads = window.HotListLoads();
    const LoadGeneration::Token load = loads.Begin();
    if (auto* list = window.Control<KitListBox>("列表框_热股")) {
        if (empty) list->DeleteAllEntries();
        SetEmptyViewNote(list, "");
    }
    QPointer<HotRankWindow> target = &window;
    StartThread([target, loads, load](int) {
        const std::string answer = HttpRequest(ThsHotStockListUrl());
        // The list shows the stocks of the hot places at their positions; a failed request says so, and
        // an answer without a stock among them says that there is none.
        const bool failed = !AnswerHoldsArray(answer, "data['stock_list']");
        const std::vector<std::pair<int, ThsHotStock>> items =
            failed ? std::vector<std::pair<int, ThsHotStock>>{} : ThsHotStockItems(answer, kHotListItems);
        if (items.empty()) {
            // A refresh that appends and fails says so over the items it keeps.
            PostToWindow(target, loads, load, [failed](HotRankWindow& w) {
                NoteLoadOutcome(w.Control<KitListBox>("列表框_热股"), failed, TodayText(), !failed);
            });
            return;
        }
        for (const auto& [position, stock] : items) {
            if (!loads.IsCurrent(load)) return;
            ListRow item = ThsHotStockRow(stock, position, true);
            const ListCell change = QuoteChangeCell(FetchQuoteChange(stock.code), kHotFallGreen);
            item.Set(kHotChange, change.text, change.colour);
            PostToWindow(target, loads, load, [item](HotRankWindow& w) {
                AppendListRows(w.Control<KitListBox>("列表框_热股"), {item});
            });
        }
    });
}

}  // namespace

// ---- the window -------------------------------------------------------------------------------------------

HotRankWindow::HotRankWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("窗口_人气排行榜"));
    setWindowTitle(QStringLiteral("人气排行榜"));
    SizeWindowInScreen(*this, QSize(420, 720));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    tabs_ = Named(new KitTabs(this), "选择夹EX1");
    auto* ranking = Named(new SuperList(tabs_), "超级列表框_涨停");
    for (const auto& [title, width] : std::initializer_list<std::pair<const char*, int>>{
             {"序号", 40}, {"代码", 70}, {"名称", 90}, {"变化", 60}, {"涨幅", 70}})
        ranking->InsertColumn(title, width);
    ranking->SetRowHeight(kHotRankRowHeight);
    tabs_->AddTab("开盘啦人气榜", ranking);
    tabs_->AddTab("同花顺热榜", Named(new KitListBox(tabs_), "列表框_热股"));
    column->addWidget(tabs_, 1);
    auto* refresh = Named(new KitButton("刷新列表", this), "按钮_刷新列表");
    column->addWidget(refresh, 0, Qt::AlignRight);

    connect(refresh, &QPushButton::clicked, this, [this] { RefreshHotRank(*this); });
    connect(tabs_, &KitTabs::TabChanged, this, [this](int tab) { SwitchHotRankTab(*this, tab); });
    connect(ranking, &SuperList::ItemEvent, this,
            [this](int row, int, int clickCode) { LinkHotRankStockToClients(*this, row, clickCode); });
    connect(Control<KitListBox>("列表框_热股"), &KitListBox::EntryClicked, this,
            [this](int item) { LinkHotStockToClients(*this, item); });
}

HotRankWindow::~HotRankWindow() {
    EndLoads();
}

void HotRankWindow::closeEvent(QCloseEvent* event) {
    EndLoads();
    QWidget::closeEvent(event);
}

void HotRankWindow::EndLoads() {
    rankingLoads_.Begin();
    hotListLoads_.Begin();
}

HotRankWindow* ShowHotRankWindow() {
    CheckWindowThread("ShowHotRankWindow");
    if (HotRankWindow* old = openWindow.data()) {
        old->close();
        delete old;
    }
    auto* window = new HotRankWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    openWindow = window;
    OpenHotRankWindow(*window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void OpenHotRankWindow(HotRankWindow& window) {
    LoadHotRankKaiPanLaThread(window);
    hotRankStockBoxObject = window.Control<KitListBox>("列表框_热股");
    // A tag keeps its gap before the concepts beside it.
    if (hotRankStockBoxObject) hotRankStockBoxObject->SetTextsKeepClear(true);
    DefineListElements(hotRankStockBoxObject, kHotStockItemHeight, kHotStockElements);
    // Elements 8 to 11 have a place but are never written.
    std::vector<ListElement> unused;
    for (int element = 8; element <= 11; ++element) unused.push_back({element, 2, 20, 60, 18, 12});
    DefineListElements(hotRankStockBoxObject, kHotStockItemHeight, unused);
    LoadHotRankTongHuaShunThread(window);
}

// ---- loads ------------------------------------------------------------------------------------------------

std::string HotRankKaiPanLaUrl() {
    return ServiceUrl(
        ServiceKey::KaiPanLaLiveHost,
        "/w1/api/index.php?st=100&a=GetHotPHB&UserID=0&apiv=w29&Type=13&Index=0&c=StockBidYiDong"
        "&Order=1&PhoneOSNew=1&DeviceID=" +
            ServiceSetting(ServiceKey::KaiPanLaRankingDeviceId) + "&Token=0&");
}

std::vector<ListRow> HotRankKaiPanLaRows(std::string_view answer) {
    std::vector<ListRow> rows;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return rows;
    const int count = std::min(reader.GetCount("List"), kMaxRankingRows);
    std::unordered_set<std::string> codes;
    for (int k = 0; k < count; ++k) {
        const JsonReader entry = reader.GetItemReader(k, "List");
        const auto field = [&](int n) { return entry.GetText(JsonPath().Index(size_t(n))); };
        if (field(0).empty() || field(1).empty()) continue;  // no stock: no row
        if (!codes.insert(field(0)).second) continue;        // the same stock again: no new row
        ListRow row;
        row.height = kHotRankRowHeight;
        row.Set(0, std::to_string(rows.size() + 1), kCellWhite);
        row.Set(1, field(0), kCellWhite);
        row.Set(2, field(1), kCellWhite);
        const std::string figure = field(3);
        row.Set(3, figure == "0" ? std::string() : figure, SignColour(figure));
        const std::string change = FigureWithUnit(field(2), "%");
        row.Set(4, change, SignColour(change));
        rows.push_back(std::move(row));
    }
    return rows;
}

void LoadHotRankKaiPanLaThread(HotRankWindow& window) {
    LoadGeneration loads = window.RankingLoads();
    const LoadGeneration::Token load = loads.Begin();
    QPointer<HotRankWindow> target = &window;
    PostToWindow(target, loads, load, [](HotRankWindow& w) {
        if (auto* list = w.Control<SuperList>("超级列表框_涨停")) {
            list->DeleteAllRows();
            SetEmptyViewNote(list, "");
        }
    });
    ++window.pendingRankingLoads_;
    const ThreadHandle started = StartThread([target, loads, load](int) {
        const std::string answer = HttpRequest(HotRankKaiPanLaUrl());
        const bool failed = !AnswerHoldsArray(answer, "List");
        std::vector<ListRow> rows = HotRankKaiPanLaRows(answer);
        PostToWindow(target, loads, load, [rows = std::move(rows), failed](HotRankWindow& w) {
            auto* list = w.Control<SuperList>("超级列表框_涨停");
            if (!list) return;
            NoteLoadOutcome(list, failed, TodayText());
            list->LockDrawing();
            for (const ListRow& row : rows) AddListRow(*list, row);
            list->UnlockDrawing();
        });
        // After the rows, or in place of a superseded load's.
        RunOnWindowThread([target] {
            if (target) --target->pendingRankingLoads_;
        });
    });
    if (!started) --window.pendingRankingLoads_;
}

void LoadHotRankTongHuaShunThread(HotRankWindow& window) {
    StartHotListLoad(window, false);
}

void RefreshHotRank(HotRankWindow& window) {
    if (window.Tabs()->Current() == 1)
        LoadHotRankTongHuaShunThread(window);
    else
        LoadHotRankKaiPanLaThread(window);
}

void SwitchHotRankTab(HotRankWindow& window, int tab) {
    if (tab == 0) LoadHotRankKaiPanLaThread(window);
    if (tab == 1) StartHotListLoad(window, true);
}

// ---- clicks -----------------------------------------------------------------------------------------------

void LinkHotRankStockToClients(HotRankWindow& window, int row, int clickCode) {
    if (clickCode != SuperList::kLeftClick) return;
    auto* list = window.Control<SuperList>("超级列表框_涨停");
    if (!list || row < 0 || row >= list->RowCount()) return;
    LinkCode(list->Text(row, 1));
}

void LinkHotStockToClients(HotRankWindow& window, int item) {
    auto* list = window.Control<KitListBox>("列表框_热股");
    if (!list || item < 0 || item >= list->EntryCount()) return;
    LinkCode(list->FieldText(item, kHotCode));
}
