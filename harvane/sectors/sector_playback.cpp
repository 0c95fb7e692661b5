#include "harvane/sectors/sector_playback.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/data_file.h"
#include "common/file_name.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/regex_matcher.h"  // RemoveBlankLines
#include "common/text.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/trading_date_check.h"
#include "harvane/sectors/plate_stock_query.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/stock_changes.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

namespace {

constexpr std::uint32_t kRise = 0xFFFF0000u;
constexpr std::uint32_t kFall = 0xFF00FF00u;
constexpr std::uint32_t kPlates = 0xFF00FFFFu;
constexpr const char* kPlaybackLabel = "正在整理板块回放数据...";
constexpr const char* kLatestDayOnly = "板块回放功能暂时只能查询最后一天的信息";

// The text between the first `open` at or after `from` and the next `close` after it ("" when either
// is missing); `from` moves past `open`.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close,
                         std::size_t& from) {
    const std::size_t start = text.find(open, from);
    if (start == std::string_view::npos) return {};
    from = start + open.size();
    const std::size_t end = text.find(close, from);
    return end == std::string_view::npos ? std::string_view() : text.substr(from, end - from);
}

// The code field of a change record (between "!!" and "@").
std::string_view RecordCode(std::string_view record) {
    std::size_t at = 0;
    return Between(record, "!!", "@", at);
}

// Calls fn(line) for every non-empty CRLF line of the text.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) fn(text.substr(start, end - start));
        start = end + 2;
    }
}

// The time of a record (after its last "|") as a number.
long RecordTime(std::string_view record) {
    const std::size_t bar = record.rfind('|');
    return bar == std::string_view::npos
               ? 0
               : std::strtol(std::string(record.substr(bar + 1)).c_str(), nullptr, 10);
}

}  // namespace

// ---- plain parts ---------------------------------------------------------------------------------------

std::optional<int> ReadPlaybackRankingPage(std::string_view answer, std::string& rankingText) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("list");
    if (!ReadListAnswer(reader, answer, list)) return std::nullopt;
    const int n = std::min(reader.GetCount(list), kPlaybackPageRows);
    std::unordered_set<std::string> codes;
    for (const std::string& code : RankingCodes(rankingText)) codes.insert(code);
    for (int k = 0; k < n; ++k) {
        const JsonPath stock = JsonPath(list).Index(std::size_t(k));
        const std::string code = reader.GetText(JsonPath(stock).Index(plate_stock_field::kCode));
        if (code.empty() || !codes.insert(code).second) continue;  // no stock, or one listed already
        rankingText +=
            code + "^" + reader.GetText(JsonPath(stock).Index(plate_stock_field::kHotPlates)) + "\r\n";
    }
    return n;
}

std::vector<std::string> RankingCodes(std::string_view rankingText) {
    std::vector<std::string> codes;
    ForEachLine(rankingText, [&](std::string_view line) {
        if (!RemoveBlanks(line).empty()) codes.emplace_back(line.substr(0, line.find('^')));
    });
    return codes;
}

std::vector<std::string> CollectStockChanges(std::string_view changes,
                                             const std::vector<std::string>& codes) {
    struct Found {
        std::vector<std::string_view> lines;
        std::unordered_set<std::string_view> seen;
    };
    std::unordered_map<std::string_view, Found> byCode;
    for (const std::string& code : codes) byCode.try_emplace(code);
    ForEachLine(changes, [&](std::string_view line) {
        const auto it = byCode.find(RecordCode(line));
        if (it == byCode.end()) return;
        Found& found = it->second;
        if (found.lines.size() < std::size_t(kChangesPerStock) && found.seen.insert(line).second)
            found.lines.push_back(line);
    });
    std::vector<std::string> records;
    for (const std::string& code : codes)
        for (std::string_view line : byCode[code].lines) records.emplace_back(line);
    return records;
}

std::string PlaybackTimeText(std::string_view time) {
    std::string t(time);
    if (t.size() == 5) t = "0" + t;
    if (t.size() != 6) return t;
    return t.substr(0, 2) + ":" + t.substr(2, 2) + ":" + t.substr(4, 2);
}

std::vector<ListRow> BuildPlaybackRows(const std::vector<std::string>& records, std::string_view rankingText,
                                       const PlaybackLook& look) {
    std::unordered_map<std::string, std::string> platesOf;
    ForEachLine(rankingText, [&](std::string_view line) {
        const std::size_t caret = line.find('^');
        if (caret != std::string_view::npos)
            platesOf.try_emplace(std::string(line.substr(0, caret)), line.substr(line.rfind('^') + 1));
    });
    std::vector<ListRow> rows;
    rows.reserve(records.size());
    const std::size_t n = records.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view record = records[i];
        std::size_t at = 0;
        const std::string code(Between(record, "!!", "@", at));
        const std::string label(Between(record, "@", "#", at));
        const std::string name(Between(record, "#", "&", at));
        const std::string value(Between(record, "&", "|", at));
        const std::size_t bar = record.rfind('|');
        const std::string time(bar == std::string_view::npos ? std::string_view() : record.substr(bar + 1));
        std::uint32_t board = kCellLightGrey;
        if (code.rfind("68", 0) == 0 && look.starColour) board = look.starColour;
        if (code.rfind("30", 0) == 0 && look.chiNextColour) board = look.chiNextColour;
        const auto plates = platesOf.find(code);
        ListRow row;
        row.height = 30;
        row.Set(0, std::to_string(n - 1 - i), kCellLightGrey);
        row.Set(1, code);
        row.Set(2, PlaybackTimeText(time), kCellLightGrey);
        row.Set(3, code, board);
        row.Set(4, name, board);
        row.Set(5, value, ContainsText(value, "-") ? kFall : kRise);
        row.Set(6, plates == platesOf.end() ? std::string() : ReplaceTextChain(plates->second, "、", "\r\n"),
                kPlates);
        row.Set(7, label.substr(std::min(label.size(), label.find('%') + 1)),
                label.rfind('-', 0) == 0 ? kFall : kRise);
        rows.push_back(std::move(row));
    }
    return rows;
}

Playback BuildPlayback(std::string_view changes, std::string_view rankingText, const PlaybackLook& look) {
    Playback playback;
    playback.records = CollectStockChanges(changes, RankingCodes(rankingText));
    std::stable_sort(
        playback.records.begin(), playback.records.end(),
        [](const std::string& a, const std::string& b) { return RecordTime(a) > RecordTime(b); });
    playback.rows = BuildPlaybackRows(playback.records, rankingText, look);
    return playback;
}

std::string PlaybackDayFilePath(std::string_view plateName, std::string_view tradingDate) {
    const std::string folder = SafeFileNameComponent(plateName);
    const std::string day = SafeFileNameComponent(tradingDate);
    if (folder.empty() || day.empty()) return {};
    return DataFilePath("开盘啦数据/" + folder + "/" + day + ".txt");
}

// ---- the window ----------------------------------------------------------------------------------------

void SetupPlaybackColumns(SectorWindow& window) {
    auto* list = window.Control<SuperList>("超级列表框_涨停");
    if (!list) return;
    const std::pair<const char*, int> titles[] = {{"异动时间", 80}, {"股票代码", 80}, {"股票名称", 80},
                                                  {"涨幅", 70},     {"板块", 120},    {"异动提示", 120}};
    for (int i = 0; i < 6; ++i) SetSectorColumnTitle(*list, 2 + i, titles[i].first, titles[i].second, true);
}

void RunSectorPlayback(SectorWindow& window) {
    CheckWindowThread("RunSectorPlayback");
    playbackRankingText.Set({});
    playbackRecords.Set({});
    auto* label = window.Control<KitLabel>("标签_板块整理");
    if (label) {
        label->SetText(kPlaybackLabel);
        label->show();
        label->raise();
    }
    // Only the trading date plays. A refused playback leaves the stock list as it was, its rows and
    // titles, and is no trigger of it: a plate-list load landing later fills it as without the playback.
    const std::string tradingDate = LatestTradingDate();
    auto* start = window.Control<KitMultiButton>("多功能按钮_开始时间");
    if (!start || start->Caption() != tradingDate) {
        ShowMessageBox(kLatestDayOnly, &window);
        if (label) label->hide();
        return;
    }
    // The playback fills the stock list: a plate-list load landing later leaves it.
    window.NoteStockListTrigger();
    const std::string plateCode = currentPlateCode.Get(), plateName = currentPlateName.Get();
    // The playback replaces whatever the list was loading (this load is the list's newest).
    StartSectorLoad(
        window, window.StockListLoads(), [plateCode, plateName, tradingDate](const SectorPost& post) {
            // The live ranking is of the day under way: when a day has begun since the program learned
            // its trading days, the start day shown is no longer the latest one, and the list stays.
            if (CheckedLatestTradingDate() != tradingDate) {
                post([](SectorWindow& w) {
                    if (auto* label = w.Control<KitLabel>("标签_板块整理")) label->hide();
                    ShowMessageBox(kLatestDayOnly, &w);
                });
                return;
            }
            // The list under the playback's titles, its rows of the trading date to come.
            post([plateCode, tradingDate](SectorWindow& w) {
                if (auto* list = w.Control<SuperList>("超级列表框_涨停")) {
                    list->DeleteAllRows();
                    SetEmptyViewNote(list, "");
                }
                SetStockListPlate(w, plateCode, tradingDate);
                SetupPlaybackColumns(w);
                ShowStockListDay(w, tradingDate);
            });
            // The changes kept are of one day: another day's are none of this one, which the feed is
            // asked for first, as the window's opening asks it; so is the day whose last ask failed (once a
            // click). The playback goes on with its own copy: a fetch of another day landing meanwhile
            // changes nothing of it.
            DayStockChanges changes = stockChangesText.Get();
            if (changes.day != tradingDate || changes.failed) changes = FetchStockChangesOfDay(tradingDate);
            std::string ranking;
            bool failed = false;  // the plate's first page did not come
            for (int page = 0; page < kPlaybackPages; ++page) {
                const std::string answer =
                    KaiPanLaDownload(KaiPanLaHost::kLive, PlaybackStockListQuery(plateCode, page));
                const std::optional<int> read = ReadPlaybackRankingPage(answer, ranking);
                if (page == 0) failed = !read;
                if (read.value_or(0) == 0) break;  // an empty or failed page ends it
            }
            PlaybackLook look;
            look.chiNextColour = ReadSettingColor(settings::kChiNextColor);
            look.starColour = ReadSettingColor(settings::kStarMarketColor);
            const bool changesFailed = changes.day != tradingDate || changes.failed;  // they did not come
            Playback playback = BuildPlayback(
                changes.day == tradingDate ? changes.records.Bytes() : std::string_view(), ranking, look);
            playbackRankingText.Set(ranking);
            playbackRecords.Set(playback.records);
            // A failed ranking is no list of the day, nor is the live one once a session may have passed
            // since the day (it may be of that session): an earlier file stays.
            const std::string path = PlaybackDayFilePath(plateName, tradingDate);
            if (!ranking.empty() && !path.empty() && MayStoreLiveAnswerUnder(tradingDate))
                WriteDataFile(path, RemoveBlankLines(ranking));
            // An empty playback says why: the plate's stocks or the day's changes did not come, or
            // none of the stocks changed.
            if (playback.rows.empty() && changesFailed) failed = true;
            post([rows = std::move(playback.rows), failed, tradingDate](SectorWindow& w) {
                if (auto* list = w.Control<SuperList>("超级列表框_涨停")) {
                    list->LockDrawing();
                    list->DeleteAllRows();
                    for (const ListRow& row : rows) AddListRow(*list, row);
                    list->UnlockDrawing();
                    NoteLoadOutcome(list, failed, tradingDate);
                }
                if (auto* label = w.Control<KitLabel>("标签_板块整理")) label->hide();
            });
        });
}
