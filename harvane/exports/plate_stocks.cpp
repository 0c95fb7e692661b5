#include "harvane/exports/plate_stocks.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "common/board_count.h"
#include "common/data_file.h"
#include "common/datetime.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/theme_cache.h"
#include "harvane/state/globals.h"

namespace {

constexpr const char* kDeviceKey = "DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936";

// The live host serves the day still being traded: the newest trading day known (the grid's days
// counted) on the clock's own date. Any other day is asked dated, also the trading date when the mood
// chart's end stands stepped back to it while a later day is known.
bool IsDayBeingTraded(const std::string& day) {
    return IsCacheDayInProgress(day, CurrentCacheDates(themeDayList.Get()));
}

// Fields of a stock-list row.
constexpr int kCodeField = 0;
constexpr int kNameField = 1;
constexpr int kReasonField = 4;
constexpr int kChangeField = 6;
constexpr int kBoardField = 23;
constexpr int kStandingField = 24;
constexpr int kSealField = 28;
constexpr int kScanEndField = 29;

struct Variant {
    bool limitUps;
    bool subPlate;
    const char* liveRows;
    const char* historyRows;
};

Variant VariantOf(PlateStockKind kind) {
    switch (kind) {
        case PlateStockKind::kTop100:
            return {true, false, "100", "100"};
        case PlateStockKind::kTop150:
            return {true, true, "150", "150"};
        case PlateStockKind::kAll:
            return {false, false, "100", "100"};
        case PlateStockKind::kWide:
            return {false, true, "500", "1000"};
    }
    return {};
}

// One row of the stock list as the service gives it.
struct StockItem {
    std::string code, name, reason, change, board, standing, seal, scanEnd;
};

// The answer's first `rows` rows, one item per stock: a row without its code or name, or repeating the
// code of an earlier row, gives none.
std::vector<StockItem> ReadStockItems(std::string_view answer, int rows) {
    JsonReader reader;
    std::vector<StockItem> items;
    if (!reader.ParseJsonText(answer)) return items;
    const int n = std::min(reader.GetCount("list"), rows);
    items.reserve(size_t(std::max(0, n)));
    std::unordered_set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        const JsonPath row = JsonPath().Key("list").Index(size_t(i));
        const auto field = [&](int k) { return reader.GetText(JsonPath(row).Index(size_t(k))); };
        StockItem item{field(kCodeField),  field(kNameField),     field(kReasonField), field(kChangeField),
                       field(kBoardField), field(kStandingField), field(kSealField),   field(kScanEndField)};
        if (item.code.empty() || item.name.empty() || !seen.insert(item.code).second) continue;
        items.push_back(std::move(item));
    }
    return items;
}

PlateStockRow RowOf(const StockItem& item, std::string boards, int number) {
    return {std::to_string(number),
            item.name + "\r\n" + item.code,
            item.standing,
            std::move(boards),
            item.change,
            item.reason,
            item.code};
}

// ---- hand-over to the window -------------------------------------------------------------------

KitHandle stockListTarget;
KitHandle loadLabelTarget;
KitHandle subPlateTableTarget;
LoadGeneration stockLoads;
LoadGeneration subPlateLoads;

void SetLoadLabel(LoadGeneration::Token load, const std::string& text) {
    stockLoads.Post(qApp, load, [text] {
        if (auto* label = loadLabelTarget.As<KitLabel>()) label->SetText(text);
    });
}

void WriteStockRows(SuperList* list, const std::vector<PlateStockRow>& rows) {
    list->LockDrawing();
    for (const PlateStockRow& r : rows) {
        const int row =
            list->AddRow({r.number, r.nameAndCode, r.standing, r.boards, r.change, r.reason, r.code});
        list->SetRowHeight(row, kPlateStockRowHeight);
        list->SetTextColor(row, 5, kPlateStockReasonColor);
        list->SetTextColor(row, 0, kPlateStockNumberColor);
        for (int c = 1; c <= 3; ++c) list->SetTextColor(row, c, kPlateStockTextColor);
        list->SetTextColor(row, 4, kPlateStockChangeColor);
    }
    list->UnlockDrawing();
}

// The worker of one download.
void DownloadPlateStocks(PlateStockKind kind, const std::string& plateId, const std::string& day,
                         LoadGeneration::Token load) {
    const Variant v = VariantOf(kind);
    if (!v.limitUps)
        stockLoads.Post(qApp, load, [] {
            if (auto* list = stockListTarget.As<SuperList>()) list->DeleteAllRows();
        });
    SetLoadLabel(load, kPlateStockLoading);
    const ContinuousLimitUpGroups groups = ParseContinuousLimitUps(HttpRequest(ContinuousLimitUpUrl(day)));
    const bool live = IsDayBeingTraded(day);
    const std::string answer = HttpRequest(PlateStockUrl(kind, live, plateId, day));
    const int asked = PlateStockRowCount(kind, live);
    auto rows = std::make_shared<std::vector<PlateStockRow>>(
        v.limitUps ? LimitUpPlateStockRows(answer, groups, asked) : AllPlateStockRows(answer, groups, asked));
    // A list left empty says whether the plate's stocks failed to come or the plate has none that day.
    const bool failed = !AnswerHoldsArray(answer, "list");
    stockLoads.Post(qApp, load, [rows, failed, day] {
        auto* list = stockListTarget.As<SuperList>();
        if (!list) return;
        list->DeleteAllRows();  // the all-stock list is empty already; the limit-up list empties now
        WriteStockRows(list, *rows);
        NoteLoadOutcome(list, failed, day);
    });
    SetLoadLabel(load, "");
}

void ShowSubPlates(const std::string& plateId, const std::string& plateName, const std::string& day,
                   LoadGeneration::Token load) {
    // The records belong to the newest load only: the table's clicks read them, so an older load
    // whose answer comes late neither clears nor replaces them.
    if (subPlateLoads.IsCurrent(load)) subPlateCodes.Set({});
    const SubPlateForm form =
        IsDayBeingTraded(day) ? SubPlateForm::kLiveWithDevice : SubPlateForm::kHistoryWithDevice;
    const std::string answer = HttpRequest(SubPlateUrl(form, plateId, day));
    const std::vector<std::string> records =
        SubPlateRecords(ParseSubPlates(answer).value_or(std::vector<PlateRow>{}));
    if (records.empty()) {
        // The table, emptied when the load began, says whether the sub-plates failed (no list of them came)
        // or the plate has none.
        subPlateLoads.Post(qApp, load, [failed = !AnswerHoldsArray(answer, "List"), day] {
            if (auto* table = subPlateTableTarget.As<KitTable>()) NoteLoadOutcome(table, failed, day);
        });
        return;
    }
    subPlateLoads.Post(qApp, load, [records, cells = SubPlateCells(plateName, records)] {
        subPlateCodes.Set(records);
        auto* table = subPlateTableTarget.As<KitTable>();
        if (!table) return;
        table->DeleteAllRows();
        table->DeleteAllColumns();
        const int row = table->AddRow();
        table->SetRowHeight(row, kSubPlateRowHeight);
        for (size_t c = 0; c < cells.size(); ++c) {
            const int column = table->AddColumn(kSubPlateColumnWidth);
            table->SetText(row, column, cells[c].text);
            table->SetTextColor(row, column, kSubPlateTextColor);
            table->SetCellColor(row, column, cells[c].background);
        }
    });
}

}  // namespace

// ---- requests -------------------------------------------------------------------------------------

bool IsLimitUpDownload(PlateStockKind kind) {
    return VariantOf(kind).limitUps;
}

bool IsSubPlateDownload(PlateStockKind kind) {
    return VariantOf(kind).subPlate;
}

std::string PlateStockQuery(PlateStockKind kind, bool live, std::string_view plateId, std::string_view day) {
    const Variant v = VariantOf(kind);
    const std::string rows = live ? v.liveRows : v.historyRows;
    const std::string plate(plateId), d(day), device(kDeviceKey);
    if (v.limitUps)
        return "Order=1&a=ZhiShuStockList_W8&st=" + rows + "&c=ZhiShuRanking&PhoneOSNew=1&old=1&" + device +
               "&IsZZ=0&Token=0&Index=0&" + (live ? "" : "Date=" + d + "&") +
               "apiv=w30&Type=21&UserID=0&PlateID=" + plate + "&";
    if (live)
        return "Order=1&a=ZhiShuStockList_W8&st=" + rows + "&c=ZhiShuRanking&PhoneOSNew=1&old=1&" + device +
               "&IsZZ=0&Token=0&Index=0&apiv=w29&Type=6&UserID=0&PlateID=" + plate + "&";
    return "st=" + rows + "&Index=0&old=1&Order=1&PhoneOSNew=1&PlateID=" + plate +
           "&Token=0&a=ZhiShuStockList_W8&UserID=0&apiv=w29&Type=6&c=ZhiShuRanking&Date=" + d + "&" + device +
           "&IsZZ=0&";
}

int PlateStockRowCount(PlateStockKind kind, bool live) {
    const Variant v = VariantOf(kind);
    const char* rows = live ? v.liveRows : v.historyRows;
    return rows ? std::atoi(rows) : 0;
}

std::string PlateStockUrl(PlateStockKind kind, bool live, std::string_view plateId, std::string_view day) {
    return KaiPanLaUrl(live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
                       PlateStockQuery(kind, live, plateId, day));
}

std::string ContinuousLimitUpUrl(std::string_view day) {
    return ServiceUrl(
        ServiceKey::TongHuaShunDataHost,
        "/dataapi/limit_up/continuous_limit_up?filter=HS,GEM2STAR&date=" + ReformatDateText(day, 3), "https");
}

// ---- answers -------------------------------------------------------------------------------------

ContinuousLimitUpGroups ParseContinuousLimitUps(std::string_view answer) {
    JsonReader reader;
    ContinuousLimitUpGroups groups;
    if (!reader.ParseJsonText(answer)) return groups;
    const int n = reader.GetCount("data");
    for (int j = 0; j < n; ++j) {
        const JsonPath list = JsonPath().Key("data").Index(size_t(j)).Key("code_list");
        std::vector<std::pair<std::string, std::string>> group;
        const int m = reader.GetCount(list);
        for (int k = 0; k < m; ++k) {
            const JsonPath element = JsonPath(list).Index(size_t(k));
            group.emplace_back(reader.GetText(JsonPath(element).Key("code")),
                               reader.GetText(JsonPath(element).Key("continue_num")));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::string PlateBoardCount(std::string_view boardText, std::string_view code,
                            const ContinuousLimitUpGroups& groups) {
    std::string boards(boardText);
    if (boards == "首板") boards = "1";
    if (ContainsText(boards, "连板")) boards = TextLeftOfSeparator(boards, "连板");
    if (!ContainsText(boards, "天")) return boards;
    for (const auto& group : groups) {
        boards.clear();
        bool found = false;
        for (const auto& [listed, continueNum] : group) {
            if (listed != code) continue;
            boards = continueNum;
            found = true;
            break;
        }
        if (boards.empty()) boards = "1";
        if (found) break;
    }
    return boards;
}

int PlateStandingNumber(std::string_view standing) {
    if (!ContainsText(standing, "龙")) return 99;
    return ParseBoardCountText(TextRightOfSeparator(standing, "龙"));
}

std::vector<PlateStockRow> LimitUpPlateStockRows(std::string_view answer,
                                                 const ContinuousLimitUpGroups& groups, int asked) {
    std::vector<PlateStockRow> kept;
    std::vector<std::string> keys;
    for (const StockItem& item : ReadStockItems(answer, asked)) {
        if (item.scanEnd == "0") break;
        if (item.standing == "破板" || ContainsText(item.name, "ST") || item.seal == "0") continue;
        std::string boards = PlateBoardCount(item.board, item.code, groups);
        if (ContainsText(boards, "新上")) continue;
        // The order key: standing number first (compared as a number), then the rest of the row.
        keys.push_back(std::to_string(PlateStandingNumber(item.standing)) + "*" + item.standing + "#" +
                       item.code + "$" + boards + "|" + item.name + "&" + item.reason + "*" + item.change);
        kept.push_back(RowOf(item, std::move(boards), 0));
    }
    std::vector<PlateStockRow> rows;
    rows.reserve(kept.size());
    for (size_t index : NaturalSortOrder(keys)) {
        rows.push_back(std::move(kept[index]));
        rows.back().number = std::to_string(rows.size());
    }
    return rows;
}

std::vector<PlateStockRow> AllPlateStockRows(std::string_view answer, const ContinuousLimitUpGroups& groups,
                                             int asked) {
    std::vector<PlateStockRow> rows;
    for (const StockItem& item : ReadStockItems(answer, asked))
        rows.push_back(RowOf(item, PlateBoardCount(item.board, item.code, groups), int(rows.size()) + 1));
    return rows;
}

std::string NoKaiPanLaPlateNote(const std::string& theme) {
    return theme.empty() ? std::string() : theme + " 当日无开盘啦板块";
}

// ---- sub-plates -------------------------------------------------------------------------------------

std::vector<std::string> SubPlateRecords(const std::vector<PlateRow>& subPlates) {
    std::vector<std::string> records;
    records.reserve(subPlates.size());
    std::unordered_set<std::string> seen;
    for (const PlateRow& p : subPlates)
        if (!p.id.empty() && !p.name.empty() && seen.insert(p.id).second)
            records.push_back(p.id + "#" + p.name + "|" + p.third);
    SortTextArrayByNumber(records, true);
    return records;
}

std::vector<SubPlateCell> SubPlateCells(const std::string& plateName,
                                        const std::vector<std::string>& records) {
    std::vector<SubPlateCell> cells;
    if (records.empty()) return cells;
    cells.push_back({plateName, kPlateCellColor});
    for (size_t c = 0; c < records.size(); ++c) {
        const std::string& record = records[c];
        const std::string name = TextBetweenMarkers(record, "#", "|");
        const std::string strength = TextRightOfSeparator(record, "|");
        const std::uint32_t background = c == 0                        ? kPlateCellColor
                                         : ContainsText(strength, "-") ? kFallingSubPlateColor
                                                                       : kRisingSubPlateColor;
        cells.push_back({name + "\r\n" + strength, background});
    }
    return cells;
}

std::string SubPlateIdAt(const std::vector<std::string>& records, int column) {
    if (column < 1 || column > int(records.size())) return {};
    const std::string& record = records[size_t(column - 1)];
    return record.substr(0, record.find('#'));
}

// ---- workers ---------------------------------------------------------------------------------------------

void BindPlateStockTargets(SuperList* stockList, QWidget* loadLabel, KitTable* subPlateTable) {
    // The downloads still running are of the window bound before (its plate and day): none of them writes
    // into these.
    stockLoads.Begin();
    subPlateLoads.Begin();
    stockListTarget.Bind(stockList);
    loadLabelTarget.Bind(loadLabel);
    subPlateTableTarget.Bind(subPlateTable);
}

std::string ClickedSubPlateId() {
    return SubPlateIdAt(subPlateCodes.Get(), clickedSubPlateColumn.load());
}

bool StartPlateStockDownload(PlateStockKind kind, const std::string& day) {
    return StartPlateStockDownload(kind, day, IsSubPlateDownload(kind) ? ClickedSubPlateId() : std::string());
}

std::string PlateOfThemeOnDay(const std::string& theme, const std::string& day) {
    if (theme.empty() || day.empty()) return {};
    JsonReader cache;
    LoadJsonDataFile(DataFilePath(kThemeRankingCacheFile), cache);
    if (std::string code = ThemeCodeOnDay(cache, day, theme); !code.empty()) return code;
    // A day stored whole lacks the name: it has no plate that day, nothing is asked.
    if (ThemeDayMark(cache, day) == "真") return {};
    const bool live = IsDayBeingTraded(day);
    const auto records =
        ReadThemeRanking(HttpRequest(ThemeRankingUrl(live, day)), std::numeric_limits<int>::max());
    if (records)
        for (const ThemeRecord& r : *records)
            if (r.name == theme) return r.code;
    return {};
}

bool StartPlateStockDownload(PlateStockKind kind, const std::string& day, const std::string& subPlateId) {
    const bool subPlate = IsSubPlateDownload(kind);
    const std::string plateId = subPlate ? subPlateId : selectedThemeCode.Get();
    // A selected theme without a plate has the plate its name has in the day's ranking, looked up on the
    // worker.
    const std::string theme = subPlate || !plateId.empty() ? std::string() : selectedThemeName.Get();
    if (plateId.empty() && theme.empty()) return false;  // no plate: nothing is asked
    const LoadGeneration::Token load = stockLoads.Begin();
    StartThreadWithArgs(
        [kind, load](const std::string& knownPlate, const std::string& name, const std::string& d) {
            const std::string plate = knownPlate.empty() ? PlateOfThemeOnDay(name, d) : knownPlate;
            if (plate.empty()) {
                // The theme has no KaiPanLa plate that day: the list says so, no download is under way.
                stockLoads.Post(qApp, load, [note = NoKaiPanLaPlateNote(name)] {
                    if (auto* label = loadLabelTarget.As<KitLabel>()) label->SetText({});
                    if (auto* list = stockListTarget.As<SuperList>()) {
                        list->DeleteAllRows();
                        SetEmptyViewNote(list, note);
                    }
                });
                return;
            }
            DownloadPlateStocks(kind, plate, d, load);
        },
        plateId, theme, day);
    return true;
}

bool StartSubPlateTable(const std::string& day) {
    const LoadGeneration::Token load = subPlateLoads.Begin();
    // No strength of another day or plate stands while the table is asked for this one.
    if (auto* table = subPlateTableTarget.As<KitTable>()) {
        table->DeleteAllRows();
        table->DeleteAllColumns();
        SetEmptyViewNote(table, "");
    }
    const std::string plateId = selectedThemeCode.Get(), theme = selectedThemeName.Get();
    if (plateId.empty() && theme.empty()) {
        subPlateCodes.Set({});
        return false;  // no plate: nothing is asked
    }
    StartThreadWithArgs(
        [load](const std::string& knownPlate, const std::string& name, const std::string& d) {
            // A theme without a plate has the one its name has in the day's ranking, if any.
            const std::string plate = knownPlate.empty() ? PlateOfThemeOnDay(name, d) : knownPlate;
            if (!plate.empty())
                ShowSubPlates(plate, name, d, load);
            else if (subPlateLoads.IsCurrent(load))
                subPlateCodes.Set({});
        },
        plateId, theme, day);
    return true;
}
