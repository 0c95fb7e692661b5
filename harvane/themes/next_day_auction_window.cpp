#include "harvane/themes/next_day_auction_window.h"

#include <QBoxLayout>
#include <QPointer>
#include <algorithm>
#include <unordered_map>

#include "common/client_link.h"
#include "common/data_file.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/list_rows.h"
#include "common/sorting.h"
#include "common/text.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/daily_review_page.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/limit_up_cache.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

// ---- plain rows ---------------------------------------------------------------------------------------

NextDayAuctionUrls NextDayAuctionRequestUrls(std::string_view nextDay, std::string_view liveDay) {
    if (IsTradingDateToday(nextDay, liveDay))
        return {
            KaiPanLaUrl(KaiPanLaHost::kLive,
                        "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&RStart=0925&REnd=1500&apiv=w34"
                        "&Type=-4&PlateID=801900&"),
            KaiPanLaUrl(KaiPanLaHost::kLive,
                        "Order=1&a=ZhiShuStockList_W8&st=100&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
                        "&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936&IsZZ=0&Token=0&Index=0&REnd=0930"
                        "&apiv=w29&Type=1&UserID=0&PlateID=801900&")};
    const std::string day(nextDay);
    return {KaiPanLaUrl(KaiPanLaHost::kHistory, "Order=1&a=ZhiShuStockList_W8&st=150&c=ZhiShuRanking&Date=" +
                                                    day + "&Type=6&PlateID=801900&"),
            KaiPanLaUrl(KaiPanLaHost::kHistory,
                        "Order=1&a=ZhiShuStockList_W8&st=300&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
                        "&IsZZ=0&Token=0&Index=0&REnd=0930&apiv=w29&Type=9&UserID=0&PlateID=801900&Date=" +
                            day + "&")};
}

std::string AuctionRowCode(const std::string& nameAndCode) {
    return TextRightOfSeparator(nameAndCode, "\r\n");
}

namespace {

// The rows of a KaiPanLa stock list, their fields as texts, and where each code stands: the answer's
// first `rows` rows (what the wider form of its request asks for), each stock once. A row without its
// code or name, or repeating the code of an earlier row, is no row.
class StockListAnswer {
  public:
    StockListAnswer(std::string_view answer, int rows) {
        JsonReader reader;
        reader.ParseJsonText(answer);
        came_ = reader.GetType("list") == kJsonArray;
        const int count = std::min(reader.GetCount("list"), rows);
        for (int j = 0; j < count; ++j) {
            const JsonPath row = JsonPath().Key("list").Index(std::size_t(j));
            std::vector<std::string> fields;
            for (int f = 0, n = std::min(reader.GetCount(row), 64); f < n; ++f)
                fields.push_back(reader.GetText(JsonPath(row).Index(std::size_t(f))));
            if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) continue;
            if (!byCode_.try_emplace(fields[0], std::vector<std::size_t>{rows_.size()}).second) continue;
            rows_.push_back(std::move(fields));
        }
    }
    // The rows whose field 0 is `code`, in answer order.
    std::vector<const std::vector<std::string>*> RowsOf(const std::string& code) const {
        std::vector<const std::vector<std::string>*> out;
        if (code.empty()) return out;
        const auto it = byCode_.find(code);
        if (it != byCode_.end())
            for (std::size_t j : it->second) out.push_back(&rows_[j]);
        return out;
    }

    // Whether the answer came: JSON with its list.
    bool Came() const { return came_; }

  private:
    bool came_ = false;
    std::vector<std::vector<std::string>> rows_;
    std::unordered_map<std::string, std::vector<std::size_t>> byCode_;
};

const std::string& Field(const std::vector<std::string>& row, std::size_t f) {
    static const std::string kNone;
    return f < row.size() ? row[f] : kNone;
}

struct CachedStock {
    std::string name, code, boards, lastLimitUp, value;
    double key = 0;  // zhzt as a number
};

struct AuctionMatch {
    std::string name, code, price, amount, change, seal;
    double key = 0;  // seal amount (sealed) or change (open)
};

ListRow NewRow() {
    ListRow row;
    row.height = 30;
    return row;
}

}  // namespace

NextDayAuctionLists BuildNextDayAuction(const JsonReader& limitUpCache, std::string_view day,
                                        std::string_view theme, std::string_view closeAnswer,
                                        std::string_view auctionAnswer) {
    const JsonPath path = JsonPath().Key(kLimitUpCacheMember).Key(day).Key(theme);
    std::vector<CachedStock> stocks;
    for (int k = 0, n = limitUpCache.GetCount(path); k < n; ++k) {
        const JsonPath record = JsonPath(path).Index(std::size_t(k));
        CachedStock s;
        s.name = limitUpCache.GetText(JsonPath(record).Key("gpmc"));
        s.code = TextLeftOfSeparator(limitUpCache.GetText(JsonPath(record).Key("gpdm")), ".");
        s.boards = limitUpCache.GetText(JsonPath(record).Key("zt"));
        s.lastLimitUp = limitUpCache.GetText(JsonPath(record).Key("zhzt"));
        s.value = limitUpCache.GetText(JsonPath(record).Key("ltsz"));
        s.key = ReadLeadingNumber(s.lastLimitUp);
        stocks.push_back(std::move(s));
    }
    StableSortByNumber(
        stocks, [](const CachedStock& s) { return s.key; }, false);

    const StockListAnswer close(closeAnswer, kNextDayCloseRows), auction(auctionAnswer, kNextDayAuctionRows);
    NextDayAuctionLists lists;
    lists.closeFailed = !close.Came();
    lists.auctionFailed = !auction.Came();
    std::vector<AuctionMatch> sealed, open;
    struct CloseRow {
        ListRow row;
        double change = 0;
    };
    std::vector<CloseRow> closeRows;
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        const CachedStock& s = stocks[i];
        const std::string place = std::to_string(i + 1);
        ListRow row = NewRow();
        row.Set(0, place, kAuctionSoftWhite);
        row.Set(1, s.name + "\r\n" + s.code, kAuctionSoftWhite);
        row.Set(2, s.boards, kAuctionSoftWhite);
        row.Set(3, TimeOfDayText(s.lastLimitUp), kAuctionSoftWhite);
        row.Set(4, YiAmountText(s.value), kAuctionSoftWhite);
        row.Set(5, "");
        lists.yesterday.push_back(std::move(row));

        for (const auto* match : auction.RowsOf(s.code)) {
            AuctionMatch m{s.name,           s.code,           Field(*match, 8), Field(*match, 11),
                           Field(*match, 6), Field(*match, 28)};
            const bool isSealed = m.seal != "0";
            m.key = ReadLeadingNumber(isSealed ? m.seal : m.change);
            (isSealed ? sealed : open).push_back(std::move(m));
        }
        for (const auto* match : close.RowsOf(s.code)) {
            const std::string& seal = Field(*match, 28);
            CloseRow c{NewRow(), ReadLeadingNumber(Field(*match, 6))};
            c.row.Set(0, place, kAuctionSoftWhite);
            c.row.Set(1, Field(*match, 1) + "\r\n" + Field(*match, 0), kAuctionSoftWhite);
            c.row.Set(2, Field(*match, 6), SignColour(Field(*match, 6)));
            c.row.Set(3, seal == "0" ? seal : WanOrYiAmountText(seal, 0), kAuctionSoftWhite);
            c.row.Set(4, YiAmountText(Field(*match, 10)), kAuctionSoftWhite);
            c.row.Set(5, "");
            closeRows.push_back(std::move(c));
        }
    }

    // The auction: sealed stocks by their seal amount, then the open ones by their change, smallest first.
    StableSortByNumber(
        sealed, [](const AuctionMatch& m) { return m.key; }, false);
    StableSortByNumber(
        open, [](const AuctionMatch& m) { return m.key; }, false);
    for (const auto* group : {&sealed, &open}) {
        const bool isSealed = group == &sealed;
        for (const AuctionMatch& m : *group) {
            ListRow row = NewRow();
            row.Set(0, std::to_string(lists.auction.size() + 1), kAuctionSoftWhite);
            row.Set(1, m.name + "\r\n" + m.code, isSealed ? kCellRed : kAuctionSoftWhite);
            // A change or a price the answer lacks shows nothing (no lone "%", no 0).
            row.Set(2, FigureWithUnit(m.change, "%"), isSealed ? kCellRed : SignColour(m.change));
            row.Set(3, HoldsNumber(m.price) ? RoundedText(TextToNumber(m.price), 2) : std::string(),
                    kAuctionSoftWhite);
            row.Set(4, isSealed ? WanOrYiAmountText(m.seal, 0) : std::string(), kAuctionSoftWhite);
            row.Set(5, WanOrYiAmountText(m.amount, 0), kAuctionSoftWhite);
            lists.auction.push_back(std::move(row));
        }
    }

    // The close: largest change first.
    StableSortByNumber(
        closeRows, [](const CloseRow& c) { return c.change; }, true);
    for (CloseRow& c : closeRows) lists.close.push_back(std::move(c.row));
    return lists;
}

// ---- the window ---------------------------------------------------------------------------------------

namespace {

SuperList* CaptionedList(QWidget* parent, QBoxLayout* row, const char* labelName, const char* caption,
                         const char* listName, std::initializer_list<std::pair<const char*, int>> columns) {
    auto* column = new QVBoxLayout;
    column->addWidget(Named(new KitLabel(caption, parent), labelName));
    auto* list = Named(new SuperList(parent), listName);
    UseDarkBase(list);  // the cell colours are light
    int width = 0;
    for (const auto& [title, w] : columns) {
        const int c = list->InsertColumn(title, w);
        if (w == 0) list->setColumnHidden(c, true);
        width += w;
    }
    list->SetRowHeight(30);
    list->setMinimumWidth(width + 24);
    column->addWidget(list, 1);
    row->addLayout(column, width);
    return list;
}

}  // namespace

NextDayAuctionWindow::NextDayAuctionWindow() : QWidget(nullptr) {
    setObjectName(QStringLiteral("窗口EX2"));
    setWindowTitle(QStringLiteral("昨日涨停今日表现"));
    setAttribute(Qt::WA_DeleteOnClose);
    SizeWindowInScreen(*this, QSize(1080, 620));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    yesterday_ = CaptionedList(
        this, row, "标签EX1", "昨日涨停股票", "超级列表框_昨日涨停",
        {{"序号", 40}, {"股票名称", 70}, {"连板", 40}, {"涨停时间", 70}, {"流通市值", 70}, {"代码", 0}});
    auction_ = CaptionedList(
        this, row, "标签EX2", "今日早盘竞价", "超级列表框_今早竞价",
        {{"序号", 40}, {"股票名称", 70}, {"开盘", 60}, {"换手", 60}, {"封单额", 70}, {"竞价金额", 70}});
    close_ = CaptionedList(
        this, row, "标签EX3", "今日收盘情况", "超级列表框_今日收盘",
        {{"序号", 40}, {"股票名称", 70}, {"涨幅", 60}, {"封单", 70}, {"流通市值", 70}, {"代码", 0}});
    connect(auction_, &SuperList::ItemEvent, this,
            [this](int row, int, int code) { OnMorningAuctionListClick(row, code); });
    connect(yesterday_, &SuperList::ItemEvent, this,
            [this](int row, int, int code) { OnYesterdayLimitUpListClick(row, code); });
    connect(close_, &SuperList::ItemEvent, this,
            [this](int row, int, int code) { OnTodayCloseListClick(row, code); });
}

NextDayAuctionWindow::~NextDayAuctionWindow() = default;

void NextDayAuctionWindow::OpenNextDayAuctionWindow() {
    const TextList days = themeDayList.Get();
    const int column = limitUpListDayColumn.load();
    if (column < 2 || column > int(days.size())) {
        ApplyLists({});
        return;
    }
    const std::string day = days[std::size_t(column - 2)];
    const std::string nextDay = days[std::size_t(column - 1)];
    const std::string theme = limitUpListTheme.Get();

    JsonReader cache;
    if (!LoadJsonDataFile(DataFilePath(kLimitUpCacheFile), cache)) cache.ClearDocument();
    // Live only for the day still being traded (the newest trading day known, the grid's days among them,
    // on the clock's own date): a day the clock has left behind, or one the mood chart's end was stepped
    // back to, is asked dated.
    const NextDayAuctionUrls urls =
        NextDayAuctionRequestUrls(nextDay, DayInProgress(CurrentCacheDates(days)));
    const QPointer<NextDayAuctionWindow> self(this);
    const std::string closeAnswer = HttpRequest(urls.close);
    const std::string auctionAnswer = HttpRequest(urls.auction);
    if (!self) return;  // closed while the requests ran
    ApplyLists(BuildNextDayAuction(cache, day, theme, closeAnswer, auctionAnswer), nextDay);
}

void NextDayAuctionWindow::ApplyLists(const NextDayAuctionLists& lists, const std::string& nextDay) {
    for (auto [list, rows] : {std::pair{yesterday_, &lists.yesterday}, std::pair{auction_, &lists.auction},
                              std::pair{close_, &lists.close}}) {
        list->DeleteAllRows();
        SetEmptyViewNote(list, "");
        WriteListRows(list, *rows);
    }
    if (nextDay.empty()) return;  // nothing was asked
    if (lists.auction.empty()) NoteLoadOutcome(auction_, lists.auctionFailed, nextDay);
    if (lists.close.empty()) NoteLoadOutcome(close_, lists.closeFailed, nextDay);
}

void NextDayAuctionWindow::MarkStock(SuperList* clicked, int row) {
    if (row < 0 || row >= clicked->RowCount()) return;
    for (SuperList* list : {yesterday_, auction_, close_}) list->ClearSkins();
    const std::string code = AuctionRowCode(clicked->Text(row, 1));
    if (ReadSettingFlag(settings::kLinkTongDaXin)) SendCodeToTongDaXin(code);
    clicked->SetRowSkin(row, kAuctionHighlightSkin);
    for (SuperList* list : {yesterday_, auction_, close_}) {
        if (list == clicked) continue;
        for (int k = 0; k < list->RowCount(); ++k) {
            if (AuctionRowCode(list->Text(k, 1)) != code) continue;
            list->SetRowSkin(k, kAuctionHighlightSkin);
            list->ScrollToRow(k);
        }
    }
}

void NextDayAuctionWindow::OnMorningAuctionListClick(int row, int clickCode) {
    if (clickCode == SuperList::kLeftClick) MarkStock(auction_, row);
}

void NextDayAuctionWindow::OnYesterdayLimitUpListClick(int row, int clickCode) {
    if (clickCode == SuperList::kLeftClick) MarkStock(yesterday_, row);
}

void NextDayAuctionWindow::OnTodayCloseListClick(int row, int /*clickCode*/) {
    MarkStock(close_, row);
}

NextDayAuctionWindow* OpenNextDayAuctionWindow() {
    if (extraFeaturesFlag.load() != 1) return nullptr;
    auto* window = new NextDayAuctionWindow;
    window->show();
    const QPointer<NextDayAuctionWindow> guard(window);
    window->OpenNextDayAuctionWindow();
    return guard.data();
}
