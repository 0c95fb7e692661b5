#include "pennock/rankings.h"

#include <QFont>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/list_items.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/stock_rankings.h"
#include "common/text.h"
#include "common/threads.h"
#include "common/xuangubao_requests.h"
#include "pennock/globals.h"
#include "pennock/settings_menu.h"

namespace {

constexpr std::uint32_t kNetFallGreen = 0xFF008000;

// The quotes of the newest showing of the popularity view.
LoadGeneration hotQuoteLoads;

// The quotes one showing asks for.
struct HotQuoteJob {
    LoadGeneration::Token load = 0;
    QPointer<KitListBox> target;
    int first = 0;
    std::vector<std::string> codes;
};
// One quote worker at a time: a showing while it runs leaves its job here and the worker takes it
// up once its current request returns (with a stalling quote service every showing would otherwise
// leave one more thread waiting). Never destroyed: the worker may outlive everything else.
struct HotQuoteWorker {
    std::mutex mutex;
    std::optional<HotQuoteJob> next;
    bool running = false;
    int started = 0;
};
HotQuoteWorker& QuoteWorker() {
    static HotQuoteWorker& worker = *new HotQuoteWorker;
    return worker;
}

void AskHotQuotes(LoadGeneration loads) {
    HotQuoteWorker& worker = QuoteWorker();
    for (;;) {
        HotQuoteJob job;
        {
            std::lock_guard lock(worker.mutex);
            if (!worker.next) {
                worker.running = false;
                return;
            }
            job = std::move(*worker.next);
            worker.next.reset();
        }
        for (size_t k = 0; k < job.codes.size(); ++k) {
            const ListCell change = QuoteChangeCell(FetchQuoteChange(job.codes[k]), kCellGreen);
            if (!loads.IsCurrent(job.load)) break;
            if (change.text.empty()) continue;
            loads.Post(job.target, job.load, [target = job.target, entry = job.first + int(k), change] {
                if (target) target->SetFieldText(entry, kHotChange, change.text, change.colour);
            });
        }
    }
}

std::uint32_t BoardNameColour(const std::string& code) {
    if (code.rfind("30", 0) == 0) return 0xFFFF4500;
    if (code.rfind("68", 0) == 0) return 0xFFFF8C00;
    return kCellWhite;
}

// The time of day of the pool stock's last limit-up; "" when the code is not in the pool.
std::string LastLimitUpTime(const std::vector<XuanGuBaoPoolStock>& pool, const std::string& code) {
    for (const XuanGuBaoPoolStock& stock : pool)
        if (StockCodeOfSymbol(stock.symbol) == code) return TimeOfDayText(stock.lastLimitUp);
    return {};
}

}  // namespace

void FetchRealRanking() {
    stockRankingText.Set(FetchStockRankingGet());
}

void FetchHotStockList() {
    hotStockListText.Set(HttpRequest(ThsHotStockListUrl()));
}

std::string NetAmountText(const std::string& amount) {
    if (!HoldsNumber(amount)) return {};  // no amount in the answer: no "0万"
    if (amount.size() > 8) return YiAmountText(amount);
    return RoundedText(TextToNumber(amount) / 10000.0, 0) + "万";
}

std::vector<DragonTigerRow> DragonTigerRows(const JsonReader& ranking, std::string_view poolAnswer) {
    std::vector<DragonTigerRow> rows;
    const std::vector<StockRankingRow> stocks = StockRankingRows(ranking, kDragonTigerRowsAsked);
    if (stocks.empty()) return rows;
    const std::vector<XuanGuBaoPoolStock> pool = ParseXuanGuBaoPool(poolAnswer);
    std::set<std::string> listed;
    for (const StockRankingRow& stock : stocks) {
        DragonTigerRow row;
        row.code = RankingColumn(stock, kRankCode);
        // A row without its code or name is no row, and a code listed before is no new row.
        if (row.code.empty() || RankingColumn(stock, kRankName).empty()) continue;
        if (!listed.insert(row.code).second) continue;
        row.shortText = RankingColumn(stock, kRankShortText);
        row.limitUpState = RankingColumn(stock, kRankLimitUpState);
        ListRow& cells = row.cells;
        cells.height = kDragonTigerRowHeight;
        const std::string net = NetAmountText(RankingColumn(stock, kRankNetAmount));
        cells.Set(0, RankingColumn(stock, kRankName) + "\r\n\r\n", BoardNameColour(row.code));
        cells.Set(1, RankingColumn(stock, kRankPrice), kCellRed);
        cells.Set(2, RankingColumn(stock, kRankChange) + "\r\n\r\n", kCellRed);
        cells.Set(3, ReplaceTextChain(RankingColumn(stock, kRankPlates), "、", "\r\n"), kCellCyan);
        cells.Set(4, WanOrYiAmountText(RankingColumn(stock, kRankTurnover)), kCellWhite);
        cells.Set(5, YiAmountText(RankingColumn(stock, kRankCirculatingValue)), kCellWhite);
        cells.Set(6, row.limitUpState.empty() ? std::string() : LastLimitUpTime(pool, row.code), kCellWhite);
        cells.Set(7, RankingColumn(stock, kRankTurnoverRate), kCellWhite);
        cells.Set(8, net, ContainsText(net, "-") ? kNetFallGreen : kCellRed);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::pair<int, ThsHotStock>> HotStockItems(std::string_view answer) {
    return ThsHotStockItems(answer, kHotStockItemsAsked);
}

void LayoutRankingLists(QWidget&) {
    if (SuperList* list = dragonTigerListObject) {
        list->SetRowHeight(kDragonTigerRowHeight);
        list->DefineCellSlot(0, 0, SuperList::SlotKind::Text, QRect(5, 20, 70, 20),
                             PixelFont(kTemplateFont, 12));
        list->DefineCellSlot(0, 1, SuperList::SlotKind::Text, QRect(50, 20, 70, 20),
                             PixelFont(kTemplateFont, 10));
        list->DefineCellSlot(2, 0, SuperList::SlotKind::Text, QRect(2, 20, 70, 20),
                             PixelFont(kTemplateFont, 12));
        QObject::connect(list, &SuperList::ItemEvent, list, [](int row, int, int clickCode) {
            if (clickCode == SuperList::kLeftClick) LinkDragonTigerStock(row);
        });
    }
    if (KitListBox* list = hotStockListObject) {
        list->SetTextsKeepClear(true);  // a tag keeps its gap before the concepts beside it
        DefineListElements(list, kHotStockItemHeight, kHotStockElements);
        QObject::connect(list, &KitListBox::EntryClicked, list, [](int entry) { LinkHotStock(entry); });
    }
}

void ShowRealtimeDragonTiger(QWidget&) {
    SuperList* list = dragonTigerListObject;
    if (!list) return;
    list->DeleteAllRows();
    const std::string ranking = stockRankingText.Get();
    const std::string pool = limitUpPoolText.Get();
    const std::vector<DragonTigerRow> rows = rankingReader.Update([&](JsonReader& reader) {
        reader.ParseJsonText(ranking);
        return DragonTigerRows(reader, pool);
    });
    list->LockDrawing();
    for (const DragonTigerRow& row : rows) {
        const int r = AddListRow(*list, row.cells);
        list->SetCellSlotText(r, 0, 0, row.code, kCellLightGrey);
        list->SetCellSlotText(r, 0, 1, row.shortText, kCellYellow);
        list->SetCellSlotText(r, 2, 0, row.limitUpState, kCellMagenta);
    }
    list->UnlockDrawing();
    // An empty list says whether the ranking failed or held no stock.
    NoteLoadOutcome(list, !AnswerHoldsArray(ranking, "list"));
}

void ShowHotStockRanking(QWidget&) {
    KitListBox* list = hotStockListObject;
    if (!list) return;
    const int first = list->EntryCount();
    std::vector<ListRow> rows;
    std::vector<std::string> codes;
    const std::string answer = hotStockListText.Get();
    NoteLoadOutcome(list, !AnswerHoldsArray(answer, "data.stock_list"));
    for (const auto& [position, stock] : HotStockItems(answer)) {
        rows.push_back(ThsHotStockRow(stock, position));
        codes.push_back(stock.code);
    }
    AppendListRows(list, rows);
    // The changes, one quote after another on the worker, each handed to the list as it arrives.
    HotQuoteWorker& worker = QuoteWorker();
    std::lock_guard lock(worker.mutex);
    worker.next = HotQuoteJob{hotQuoteLoads.Begin(), list, first, std::move(codes)};
    if (worker.running) return;
    worker.running = StartThread([loads = hotQuoteLoads](int) { AskHotQuotes(loads); }) != 0;
    if (worker.running) ++worker.started;
}

int HotQuoteWorkersStarted() {
    HotQuoteWorker& worker = QuoteWorker();
    std::lock_guard lock(worker.mutex);
    return worker.started;
}
