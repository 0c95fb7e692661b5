#include "harvane/themes/add_stock_window.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <unordered_set>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/threads.h"
#include "common/xuangubao_requests.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/mining/theme_day_stocks.h"
#include "harvane/state/globals.h"

// ---- plain rows ---------------------------------------------------------------------------------------

std::vector<LimitUpReason> ComposeLimitUpReasons(std::string_view poolAnswer, std::string_view boardAnswer,
                                                 bool* failed) {
    SortingJsonReader pool;
    const bool came = ReadListAnswer(pool, poolAnswer, "data");
    if (failed) *failed = !came;
    if (!came) return {};
    pool.SortArray("data", "last_limit_up");

    JsonReader board;
    board.ParseJsonText(boardAnswer);
    const int boardRows = std::min(board.GetCount("list"), kAddStockBoardRows);

    std::vector<LimitUpReason> stocks;
    std::unordered_set<std::string> seen;
    int place = 0;
    for (const XuanGuBaoPoolStock& s : ParseXuanGuBaoPool(pool.ToJsonText())) {
        // A stock without its name, or repeated by the pool, is no new row.
        if (s.name.empty() || !seen.insert(StockCodeOfSymbol(s.symbol)).second) continue;
        LimitUpReason r;
        r.place = ++place;
        r.name = s.name;
        r.symbol = s.symbol;
        r.lastLimitUp = s.lastLimitUp;
        r.days = s.limitUpDays;
        for (auto plate = s.relatedPlates.rbegin(); plate != s.relatedPlates.rend(); ++plate)
            r.plates += (r.plates.empty() ? "" : "+") + *plate;
        const std::string code = StockCodeOfSymbol(s.symbol);
        for (int m = 0; m < boardRows; ++m) {
            const JsonPath row = JsonPath().Key("list").Index(std::size_t(m));
            if (board.GetText(JsonPath(row).Index(0)) != code) continue;
            r.value = board.GetText(JsonPath(row).Index(15));
            break;
        }
        stocks.push_back(std::move(r));
    }
    return stocks;
}

bool ListsLimitUpReason(const LimitUpReason& stock, bool ladderOnly) {
    if (ContainsText(stock.name, "ST")) return false;
    return !ladderOnly || ReadLeadingNumber(stock.days) >= 2;
}

ListRow LimitUpReasonRow(const LimitUpReason& stock) {
    ListRow row;
    row.height = 30;
    row.Set(kAddStockPlace, std::to_string(stock.place), kAddStockTextColor);
    row.Set(kAddStockSymbol, stock.symbol, kAddStockTextColor);
    row.Set(kAddStockName, stock.name, kAddStockTextColor);
    row.Set(kAddStockTime, TimeOfDayText(stock.lastLimitUp), kAddStockTextColor);
    row.Set(kAddStockBoards, stock.days, kAddStockTextColor);
    row.Set(kAddStockPlates, stock.plates, kAddStockPlatesColor);
    row.Set(kAddStockTicked, "0");
    row.Set(kAddStockValueYi, YiAmountText(stock.value), kAddStockTextColor);
    row.Set(kAddStockValue, stock.value);
    return row;
}

AddStockRequests AddStockRequestUrls(std::string_view day, std::string_view clockDate) {
    const bool today = day == clockDate;
    return {today ? XuanGuBaoLimitUpPoolUrl() : XuanGuBaoLimitUpPoolUrl(day), BoardListUrl(today, day)};
}

std::vector<LimitUpReason> FetchLimitUpReasons(std::string_view day, bool* failed) {
    const AddStockRequests urls = AddStockRequestUrls(day, FormatDateTime(Now(), 1, 1));
    const std::string board = HttpRequest(urls.board);
    const std::string pool = HttpRequest(urls.pool);
    return ComposeLimitUpReasons(pool, board, failed);
}

std::string AddedStockRecord(std::string_view day, const AddedStock& stock) {
    double when = 0;
    const std::string seconds = ReadDateText(std::string(day) + " " + stock.time, when)
                                    ? DateTimeToTimestamp(when, true)
                                    : std::string();
    JsonReader record;
    record.SetText("gpdm", stock.symbol);
    record.SetText("gpmc", stock.name);
    record.SetText("zt", stock.days);
    record.SetText("sczt", seconds);
    record.SetText("zhzt", seconds);
    record.SetText("gptc", stock.plates);
    record.SetText("ltsz", stock.value);
    return record.ToJsonText();
}

int AppendStocksToTheme(JsonReader& cache, std::string_view day, std::string_view theme,
                        const std::vector<AddedStock>& stocks) {
    const JsonPath node = JsonPath().Key(kLimitUpCacheMember).Key(day).Key(theme);
    // Only the records that were there before count: stocks added in this pass are not compared.
    std::vector<std::string> present;
    for (int k = 0, n = cache.GetCount(node); k < n; ++k)
        present.push_back(cache.GetText(JsonPath(node).Index(std::size_t(k)).Key("gpmc")));
    // A day the cache does not hold yet gets its object, so that the theme's array has a place.
    for (const JsonPath& parent :
         {JsonPath().Key(kLimitUpCacheMember), JsonPath().Key(kLimitUpCacheMember).Key(day)})
        if (!cache.HasPath(parent)) cache.SetExpression(parent, "{}");
    int added = 0;
    for (const AddedStock& stock : stocks) {
        if (std::find(present.begin(), present.end(), stock.name) != present.end()) continue;
        cache.AddArrayItem(AddedStockRecord(day, stock), node, true);
        ++added;
    }
    return added;
}

// ---- the window ---------------------------------------------------------------------------------------

AddStockWindow::AddStockWindow(std::string day) : QWidget(nullptr), day_(std::move(day)) {
    setObjectName(QStringLiteral("AddStockWindow"));
    setWindowTitle(QStringLiteral("添加股票"));
    setAttribute(Qt::WA_DeleteOnClose);
    SizeWindowInScreen(*this, QSize(720, 520));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    label_ = Named(new KitLabel(day_ + " 涨停股票列表", this), "标签EX1");
    column->addWidget(label_);

    list_ = Named(new SuperList(this), "超级列表框_涨停原因");
    static const std::pair<const char*, int> kColumns[kAddStockColumnCount] = {
        {"选择", 60},      {"股票代码", 80}, {"股票名称", 70}, {"涨停时间", 80}, {"连板", 50},
        {"涨停原因", 120}, {"表头", 0},      {"流通市值", 80}, {"流通z", 0}};
    for (const auto& [title, width] : kColumns) list_->InsertColumn(title, width);
    list_->setColumnHidden(kAddStockTicked, true);
    list_->setColumnHidden(kAddStockValue, true);
    list_->SetRowHeight(30);
    UseDarkBase(list_);  // the cell colours are light
    // The row's tick box.
    list_->DefineCellSlot(kAddStockPlace, 0, SuperList::SlotKind::Check, QRect(25, 10, 15, 15));
    column->addWidget(list_, 1);

    auto* bottom = new QHBoxLayout;
    ladderOnly_ = Named(new KitCheckBox("只看连板股", this), "选择框_连板股");
    bottom->addWidget(ladderOnly_);
    bottom->addStretch(1);
    addButton_ = Named(new KitButton("添加股票", this), "按钮_添加股票");
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(13);
    addButton_->setFont(font);
    bottom->addWidget(addButton_);
    column->addLayout(bottom);

    connect(list_, &SuperList::SlotEvent, this, [this](int event, int row, int column, int slot) {
        DrawLimitUpReasonCell(event, row, column, slot);
    });
    connect(ladderOnly_, &QCheckBox::clicked, this, [this] { RefetchLimitUpReasons(); });
    connect(addButton_, &QPushButton::clicked, this, [this] { AddStockToLimitUpPool(); });
}

AddStockWindow::~AddStockWindow() = default;

void AddStockWindow::FetchLimitUpReasonsThread() {
    const LoadGeneration::Token fetch = fetches_.Begin();
    if (day_.empty()) return;
    ++*pending_;
    // The worker holds a weak handle only: the window may be closed while it waits for its answers.
    const QPointer<AddStockWindow> self(this);
    const ThreadHandle started = StartThread([self, fetch, fetches = fetches_, pending = pending_,
                                              day = day_](int) mutable {
        bool failed = false;
        std::vector<LimitUpReason> stocks = FetchLimitUpReasons(day, &failed);
        fetches.Post(QCoreApplication::instance(), fetch, [self, failed, day, stocks = std::move(stocks)] {
            if (!self) return;
            self->list_->LockDrawing();
            for (const LimitUpReason& stock : stocks) self->FillLimitUpReasonRow(stock);
            self->list_->UnlockDrawing();
            if (self->list_->RowCount() == 0) NoteLoadOutcome(self->list_, failed, day);
        });
        RunOnWindowThread([pending] { --*pending; });
    });
    if (!started) --*pending_;
}

void AddStockWindow::FillLimitUpReasonRow(const LimitUpReason& stock) {
    if (!ListsLimitUpReason(stock, ladderOnly_->Checked())) return;
    WriteListRows(list_, {LimitUpReasonRow(stock)});
    const int r = list_->RowCount() - 1;
    list_->SetCellSlotChecked(r, kAddStockPlace, 0, false);
    list_->SetCellSlotVisible(r, kAddStockPlace, 0, true);
    list_->SetCellSlotColor(r, kAddStockPlace, 0, kAddStockTextColor);
}

void AddStockWindow::DrawLimitUpReasonCell(int event, int row, int column, int element) {
    if (event != SuperList::kSlotClicked) return;
    list_->SetText(row, kAddStockTicked, list_->CellSlotChecked(row, column, element) ? "1" : "0");
}

void AddStockWindow::RefetchLimitUpReasons() {
    list_->DeleteAllRows();
    SetEmptyViewNote(list_, "");
    FetchLimitUpReasonsThread();
}

void AddStockWindow::AddStockToLimitUpPool() {
    const std::string theme = limitUpListTheme.Get();
    std::vector<AddedStock> ticked;
    for (int r = 0; r < list_->RowCount(); ++r) {
        if (list_->Text(r, kAddStockTicked) != "1") continue;
        ticked.push_back({list_->Text(r, kAddStockSymbol), list_->Text(r, kAddStockName),
                          list_->Text(r, kAddStockTime), list_->Text(r, kAddStockBoards),
                          list_->Text(r, kAddStockPlates), list_->Text(r, kAddStockValue)});
    }
    if (!day_.empty() && !ticked.empty()) {
        // A click on an empty cell of the grid while the window was open leaves no theme: stocks stored
        // under a nameless theme would never be shown.
        if (theme.empty()) {
            ShowMessageBox(kPickThemeFirstMessage, this);
            return;
        }
        const bool stored = UpdateDataFile(DataFilePath(kLimitUpCacheFile), [&](JsonReader& cache) {
            return AppendStocksToTheme(cache, day_, theme, ticked) > 0;
        });
        if (!stored) return;  // the file is not JSON (or could not be written): it stays as it was
    }
    // The themes page's list shows the theme again, over its rows; the market ladder it shows instead
    // stays whole (the theme's stocks over it would mix two views), and 梯队 lists the theme anew.
    if (ladderViewButton.load() == 0) LoadXuanGuBaoDayThread(theme);
    PostWindowClose();
}

void AddStockWindow::PostWindowClose() {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

AddStockWindow* OpenAddStockWindow() {
    const TextList days = themeDayList.Get();
    const int column = limitUpListDayColumn.load();
    const std::string day = column >= 1 && column <= int(days.size()) ? days[std::size_t(column - 1)] : "";
    auto* window = new AddStockWindow(day);
    window->show();
    window->FetchLimitUpReasonsThread();
    return window;
}
