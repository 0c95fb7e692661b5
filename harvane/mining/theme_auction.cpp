#include "harvane/mining/theme_auction.h"

#include <QCoreApplication>
#include <QFont>
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "common/data_file.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/mining/auctions.h"
#include "harvane/mining/mining_page.h"
#include "harvane/mining/theme_limit_up_cache.h"
#include "harvane/state/globals.h"

namespace {

constexpr std::uint32_t kTurquoise = 0xff40e0d0u;
constexpr int kAuctionRowHeight = 40;
constexpr int kElementSlot = 1;

// One stock of the list: the next day's figures and the board count.
struct AuctionStock {
    std::string ltsz, lb, gpdm, gpmc, hsz, jjje, zf;
};

bool HasMinus(std::string_view text) {
    return text.find('-') != std::string_view::npos;
}

// The picked day's figures of a stock: opening change, turnover and the formatted amount.
struct PickedDay {
    std::string change, turnover, amount;
};

PickedDay PickedDayOf(const std::vector<std::string>& records, const AuctionStock& s) {
    PickedDay picked;
    if (s.lb == "1") return picked;
    for (const std::string& record : records) {
        if (TextBetweenMarkers(record, "*", "$") != s.gpmc) continue;
        const std::string figures = record.substr(record.find('$') + 1);
        picked.change = figures.substr(0, figures.find('|'));
        picked.turnover = TextRightOfSeparator(figures, "|");
        picked.amount = AuctionAmountText(TextBetweenMarkers(figures, "|", "|"));
        break;
    }
    return picked;
}

ThemeAuctionRow AuctionRowOf(const AuctionStock& s, const ThemeAuctionInput& input) {
    ThemeAuctionRow out;
    const PickedDay picked = PickedDayOf(input.dayAuctionRecords, s);
    std::string serial, reason;
    for (const ThemeListStock& r : input.themeRows)
        if (r.stock.find(s.gpmc) != std::string::npos) {
            serial = r.serial;
            reason = r.reason;
            break;
        }
    ListRow& row = out.row;
    row.height = kAuctionRowHeight;
    const bool higher = BoardCountValue(s.lb) > 1;
    row.Set(0, s.gpmc + "\r\n" + s.gpdm + "\r\n" + serial, higher ? kCellYellow : kCellWhite);
    out.boards = s.lb;
    row.Set(1, picked.turnover.empty() ? s.hsz : s.hsz + "\r\n" + picked.turnover, kCellWhite);
    row.Set(2, picked.change.empty() ? s.zf : s.zf + "\r\n\r\n", HasMinus(s.zf) ? kCellGreen : kCellRed);
    if (!picked.change.empty()) {
        out.pickedChange = picked.change;
        out.pickedChangeColour = HasMinus(picked.change) ? kCellGreen : kCellRed;
    }
    const std::string amount = AuctionAmountText(s.jjje);
    const std::string whole = s.ltsz + s.lb + s.gpdm + s.gpmc + s.hsz + s.jjje + s.zf;
    row.Set(3, picked.amount.empty() ? amount : amount + "\r\n" + picked.amount,
            HasMinus(whole) ? kTurquoise : kCellCyan);
    const double value = std::round(ReadLeadingNumber(s.ltsz) / 100000000.0 * 100.0) / 100.0;
    row.Set(4, JsNumberText(value) + "亿", value - 30 > 0.0000001 ? kCellRed : kCellWhite);
    row.Set(5, s.gpdm);
    row.Set(6, reason, kCellCyan);
    return out;
}

// The cache member of the theme day's rows.
JsonPath AuctionMember(std::string_view day, std::string_view theme) {
    return JsonPath().Key(day).Key(kThemeAuctionMember).Key(theme);
}

AuctionStock StockOf(const JsonReader& doc, const JsonPath& item) {
    const auto text = [&](const char* member) { return doc.GetText(JsonPath(item).Key(member)); };
    return {text("ltsz"), text("lb"), text("gpdm"), text("gpmc"), text("hsz"), text("jjje"), text("zf")};
}

std::string StockJson(const AuctionStock& s) {
    JsonReader item;
    item.SetText("gpdm", s.gpdm);
    item.SetText("gpmc", s.gpmc);
    item.SetText("lb", s.lb);
    item.SetText("hsz", s.hsz);
    item.SetText("zf", s.zf);
    item.SetText("jjje", s.jjje);
    item.SetText("ltsz", s.ltsz);
    return item.ToJsonText();
}

// The next day's stocks of the theme list from the auction answer (first item of each code), read up to
// the rows the wider of its two forms asks for; a code the list holds twice is one stock.
std::vector<AuctionStock> StocksFromAnswer(const JsonReader& answer,
                                           const std::vector<ThemeListStock>& themeRows) {
    std::vector<AuctionStock> stocks;
    const int n = std::min(answer.GetCount("list"), kPlateAuctionHistoryRows);
    std::unordered_set<std::string> asked;
    for (const ThemeListStock& r : themeRows) {
        if (!asked.insert(r.code).second) continue;
        for (int j = 0; j < n; ++j) {
            const JsonPath item = JsonPath().Key("list").Index(size_t(j));
            const auto element = [&](std::size_t k) { return answer.GetText(JsonPath(item).Index(k)); };
            if (element(0) != r.code) continue;
            stocks.push_back({element(10), r.lb, element(0), element(1), element(8), element(7), element(6)});
            break;
        }
    }
    return stocks;
}

// The picked day as the trading days write it, the next trading day ("MM-dd") and the list's caption.
struct AuctionHeading {
    std::string day, nextDay, caption;
};

AuctionHeading HeadingOf(const ThemeAuctionInput& input) {
    AuctionHeading h;
    const int line = input.pickedDay.empty() ? 0 : FindLineIndex(input.tradingDays, input.pickedDay);
    h.day = RemoveBlanks(GetLineAt(input.tradingDays, line));
    const std::string next = line > 1 ? RemoveBlanks(GetLineAt(input.tradingDays, line - 1)) : std::string();
    const std::size_t dash = next.find('-');
    h.nextDay = dash == std::string::npos ? std::string() : next.substr(dash + 1);
    h.caption = input.themeCaption + "板块  " + h.nextDay + " 股票集合竞价情况";
    return h;
}

// The list whose build could not run: it says so for the day it would have shown.
ThemeAuctionView FailedThemeAuction(const ThemeAuctionInput& input) {
    const AuctionHeading h = HeadingOf(input);
    ThemeAuctionView view;
    view.caption = h.caption;
    if (!h.day.empty()) view.note = FailedLoadNote(h.nextDay);
    return view;
}

LoadGeneration& AuctionListWrites() {
    static LoadGeneration writes;
    return writes;
}

// What the page shows now, read on the window thread.
ThemeAuctionInput CurrentInput() {
    ThemeAuctionInput input;
    const TextList days = themeDayList.Get();
    const PickedTheme picked = pickedTheme.Get();
    input.pickedDay = picked.day;
    input.tradingDays = TradingDaysWithLaterDays(days);
    const PlateAuctionAnswer answer = plateAuctionText.Get();
    input.plateAuction = answer.text;
    input.plateAuctionDay = answer.day;
    input.dayAuctionRecords = themeAuctionRows.Get();
    MiningPage* page = MiningPage::Current();
    if (!page) return input;
    input.themeCaption = page->ThemeNameLabel()->Text();
    // 刷新列表 empties the name but keeps the list, which is still the picked theme's.
    if (input.themeCaption.empty()) input.themeCaption = picked.name;
    // The rows are kept under the theme the list shows: selectedThemeName stays behind when a clicked
    // cell has no count yet.
    input.theme = input.themeCaption;
    // A pick's cell stands also once a grid load has taken it away: the pick keeps its day.
    input.hasCurrentRow = page->Grid()->currentRow() >= 0 || !picked.day.empty();
    if (auto* list = themeLimitUpListObject.As<SuperList>())
        for (int r = 0; r < list->RowCount(); ++r)
            input.themeRows.push_back(
                {list->Text(r, 0), list->Text(r, 1), list->Text(r, 2), list->Text(r, 3), list->Text(r, 5)});
    return input;
}

void ApplyView(const ThemeAuctionView& view) {
    MiningPage* page = MiningPage::Current();
    if (!page) return;
    if (auto* caption = page->findChild<KitLabel*>(QStringLiteral("标签_竞价")))
        caption->SetText(view.caption);
    SuperList* list = page->AuctionList();
    SetEmptyViewNote(list, view.note);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(11);
    list->DefineCellSlot(0, kElementSlot, SuperList::SlotKind::Text, QRect(3, 9, 20, 20));
    // The board count stands on the code's line: it keeps clear of the code, as in the sector
    // window's lists.
    list->SetCellSlotClearsFigures(0, kElementSlot, true);
    list->DefineCellSlot(2, kElementSlot, SuperList::SlotKind::Text, QRect(5, 19, 60, 20), font);
    list->DeleteAllRows();
    list->LockDrawing();
    for (const ThemeAuctionRow& r : view.rows) {
        std::vector<std::string> texts;
        for (const ListCell& cell : r.row.cells) texts.push_back(cell.text);
        const int row = list->AddRow(texts);
        list->SetRowHeight(row, r.row.height);
        for (int c = 0; c < r.row.ColumnCount(); ++c)
            if (r.row.Colour(c)) list->SetTextColor(row, c, r.row.Colour(c));
        list->SetCellSlotText(row, 0, kElementSlot, r.boards, kCellRed);
        if (!r.pickedChange.empty())
            list->SetCellSlotText(row, 2, kElementSlot, r.pickedChange, r.pickedChangeColour);
    }
    list->UnlockDrawing();
}

}  // namespace

std::string AuctionAmountText(std::string_view amount) {
    if (!HoldsNumber(std::string(amount))) return {};  // no amount in the answer: no "0万"
    const double value = ReadLeadingNumber(amount);
    if (amount.size() > 9) return JsNumberText(std::trunc(value / 100000000.0)) + "亿";
    return JsNumberText(std::trunc(value / 10000.0)) + "万";
}

ThemeAuctionView BuildThemeAuction(const ThemeAuctionInput& input) {
    ThemeAuctionView view;
    const AuctionHeading heading = HeadingOf(input);
    const std::string& day = heading.day;
    const std::string& nextDay = heading.nextDay;
    view.caption = heading.caption;
    if (day.empty()) return view;  // no day to show or to keep rows under

    const std::string theme = ThemeCacheKey(input.theme);
    // Another day's answer never stands for this one: not shown, not kept.
    const bool answerOfTheDay = input.plateAuctionDay == input.pickedDay;
    std::vector<AuctionStock> stocks;
    JsonReader answer;
    bool asked = false, failed = false;
    if (theme.empty()) {
        // No theme to keep them under: shown from the answer, never cached.
        if (input.hasCurrentRow && answerOfTheDay) {
            asked = true;
            failed = !answer.ParseJsonText(input.plateAuction);
            if (!failed) stocks = StocksFromAnswer(answer, input.themeRows);
        }
    } else {
        UpdateDataFile(DataFilePath(kThemeLimitUpCacheFile), [&](JsonReader& doc) {
            const JsonPath member = AuctionMember(day, theme);
            const int cached = doc.GetCount(member);
            if (cached > 0) {
                for (int i = 0; i < cached; ++i) {
                    AuctionStock s = StockOf(doc, JsonPath(member).Index(size_t(i)));
                    for (const ThemeListStock& r : input.themeRows)
                        if (r.stock.find(s.gpmc) != std::string::npos) {
                            stocks.push_back(std::move(s));
                            break;
                        }
                }
                asked = true;
                return false;  // shown from the cache: nothing to write
            }
            if (!input.hasCurrentRow || !answerOfTheDay) return false;
            asked = true;
            failed = !answer.ParseJsonText(input.plateAuction);
            if (failed) return false;
            stocks = StocksFromAnswer(answer, input.themeRows);
            doc.DeleteMember(member);
            if (doc.GetType(JsonPath().Key(day)) != kJsonObject) doc.SetExpression(JsonPath().Key(day), "{}");
            if (doc.GetType(JsonPath().Key(day).Key(kThemeAuctionMember)) != kJsonObject)
                doc.SetExpression(JsonPath().Key(day).Key(kThemeAuctionMember), "{}");
            for (const AuctionStock& s : stocks) doc.AddArrayItem(StockJson(s), member, true);
            return true;
        });
    }

    if (asked) view.note = failed ? FailedLoadNote(nextDay) : std::string(kNoDataNote);

    // Highest opening change first; changes within the tolerance keep their order.
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < stocks.size(); ++i) keys.push_back(std::to_string(i) + "|" + stocks[i].zf);
    SortRecordsByKey(keys);
    for (const std::string& key : keys)
        view.rows.push_back(AuctionRowOf(stocks[size_t(std::stoul(key.substr(0, key.find('|'))))], input));
    return view;
}

void ShowThemeAuction() {
    const LoadGeneration::Token token = AuctionListWrites().Begin();
    const ThemeAuctionView view = BuildThemeAuction(CurrentInput());
    if (AuctionListWrites().IsCurrent(token)) ApplyView(view);
}

void ClearThemeAuction() {
    AuctionListWrites().Begin();
    ApplyView({});
}

void ShowThemeAuctionThread(int) {
    // The input lives in widgets: it is read on the window thread, the build runs on a worker.
    auto start = [] {
        const LoadGeneration::Token token = AuctionListWrites().Begin();
        const ThemeAuctionInput input = CurrentInput();
        if (!StartThread([token, input](int) {
                auto view = std::make_shared<ThemeAuctionView>(BuildThemeAuction(input));
                AuctionListWrites().Post(qApp, token, [view] { ApplyView(*view); });
            }))
            ApplyView(FailedThemeAuction(input));  // no worker to build it: the list says its load failed
    };
    if (IsWindowThread())
        start();
    else
        RunOnWindowThread(start);
}
