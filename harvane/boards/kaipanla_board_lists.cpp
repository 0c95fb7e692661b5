#include "harvane/boards/kaipanla_board_lists.h"

#include <algorithm>
#include <unordered_set>

#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/text.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/limit_up_rows.h"

namespace {

constexpr BoardOverlayButtonInfo kButtons[kBoardOverlayButtonCount] = {
    {"一字板", 50},   {"涨停", 40},     {"炸扳", 40},     {"竞价", 40},
    {"跌停", 40},     {"新股", 40},     {"大面", 40},     {"成交额前20名", 90},
    {"五日涨幅", 90}, {"十日涨幅", 90}, {"市场梯队", 70}, {"市场核心", 70},
};

const char* const kOneWordQuery =
    "/w1/api/index.php?st=60&Is_st=1&FilterGem=0&Index=0&PidType=1&FilterMotherboard=0&Order=0&PhoneOSNew=1&"
    "FilterTIB=0&a=DaBanList&apiv=w34&Type=25&Filter=0&c=HomeDingPan&";
const char* const kBrokenQuery =
    "/w1/api/index.php?st=30&Is_st=1&FilterGem=0&Index=0&PidType=2&FilterMotherboard=0&Order=1&PhoneOSNew=1&"
    "FilterTIB=0&a=DaBanList&apiv=w34&Type=4&c=HomeDingPan&";
const char* const kAuctionQuery =
    "/w1/api/"
    "index.php?Order=1&a=DaBanList&st=60&c=HomeDingPan&PhoneOSNew=1&Index=0&Is_st=1&PidType=8&apiv=w34&"
    "Type=18&FilterMotherboard=0&Filter=0&FilterTIB=0&";
// The doubled "&&" is part of the request as the service knows it.
const char* const kLimitDownQuery =
    "/w1/api/"
    "index.php?Order=1&a=DaBanList&st=60&c=HomeDingPan&PhoneOSNew=1&&Index=0&Is_st=1&PidType=3&apiv=w34&"
    "Type=6&FilterMotherboard=0&Filter=0&FilterTIB=0&FilterGem=0&";
const char* const kSharpWithdrawalQuery =
    "/w1/api/"
    "index.php?Order=0&a=SharpWithdrawalList&st=60&apiv=w34&Type=5&c=HomeDingPan&PhoneOSNew=1&Index=0&";

bool IsNineTwentyFive(const std::string& time) {
    return TextLeftOfSeparator(time, ":") == "09" && TextBetweenMarkers(time, ":", ":") == "25";
}

void SetWhite(ListRow& row, std::initializer_list<int> columns) {
    for (int c : columns) row.SetColour(c, kCellWhite);
}

}  // namespace

BoardOverlayButtonInfo BoardOverlayButtonAt(int index) {
    if (index < 0 || index >= kBoardOverlayButtonCount) return {"", 0};
    return kButtons[index];
}

bool IsBoardListButton(int button) {
    return button == kButtonOneWord || button == kButtonBroken || button == kButtonAuction ||
           button == kButtonLimitDown || button == kButtonSharpDrop;
}

std::string BoardListQuery(int button) {
    switch (button) {
        case kButtonOneWord:
            return kOneWordQuery;
        case kButtonBroken:
            return kBrokenQuery;
        case kButtonAuction:
            return kAuctionQuery;
        case kButtonLimitDown:
            return kLimitDownQuery;
        case kButtonSharpDrop:
            return kSharpWithdrawalQuery;
        default:
            return "";
    }
}

std::vector<ListRow> BuildBoardListRows(int button, const std::string& answer, bool* failed) {
    std::vector<ListRow> rows;
    if (failed) *failed = false;
    if (!IsBoardListButton(button)) return rows;
    JsonReader reader;
    reader.ParseJsonText(answer);
    const std::string array = button == kButtonSharpDrop ? "info" : "list";
    if (failed) *failed = reader.GetType(array) != kJsonArray;
    // No more rows than the request's st= asks for; a row without its code or name is no stock, and a
    // code listed again is the same stock.
    const int count = std::min(reader.GetCount(array), KaiPanLaRowsAsked(BoardListQuery(button), 0));
    std::unordered_set<std::string> codes;
    for (int k = 0; k < count; ++k) {
        const std::string prefix = array + "[" + std::to_string(k) + "][";
        auto field = [&](int f) { return reader.GetText(prefix + std::to_string(f) + "]"); };
        const std::string code = field(0), name = field(1);
        if (code.empty() || name.empty() || !codes.insert(code).second) continue;
        ListRow row;
        row.height = 25;
        row.Set(kColNumber, std::to_string(rows.size() + 1));
        row.Set(kColCode, code);
        row.Set(kColName, name);
        switch (button) {
            case kButtonOneWord: {
                std::string time = TimeOfDayText(field(25));
                // Only the leading rows sealed in the opening auction count.
                if (!IsNineTwentyFive(time)) return rows;
                std::string change = field(4);
                row.Set(kColChange, change, SignColour(change));
                row.Set(kColReason, field(11), kCellCyan);
                row.Set(kColFirstTime, time);
                row.Set(kColLastRaw, time);
                row.Set(kColLastTime, TimeOfDayText(field(7)));
                row.Set(kColSealAmount, WanOrYiAmountText(field(8)));
                row.Set(kColTurnover, YiAmountText(field(13)));
                row.Set(kColFloatValue, YiAmountText(field(15)));
                SetWhite(row, {0, 1, 2, 8, 10, 11, 12, 13});
                break;
            }
            case kButtonBroken: {
                std::string change = field(4);
                row.Set(kColChange, change, SignColour(change));
                row.Set(kColReason, field(11), kCellCyan);
                row.Set(kColFirstTime, TimeOfDayText(field(6)));
                row.Set(kColLastRaw, field(7));
                row.Set(kColLastTime, TimeOfDayText(field(7)));
                row.Set(kColTurnover, YiAmountText(field(13)));
                row.Set(kColFloatValue, YiAmountText(field(15)));
                SetWhite(row, {0, 1, 2, 8, 10, 12, 13});
                break;
            }
            case kButtonAuction: {
                std::string change = RoundedPercentText(field(19), 2);
                row.Set(kColChange, change, SignColour(change));
                row.Set(kColReason, field(11), kCellCyan);
                row.Set(kColSealAmount, WanOrYiAmountText(field(6)));
                row.Set(kColTurnover, YiAmountText(field(13)));
                row.Set(kColFloatValue, YiAmountText(field(15)));
                SetWhite(row, {0, 1, 2, 8, 10, 11, 12, 13});
                break;
            }
            case kButtonLimitDown: {
                std::string change = field(4);
                std::string time = TimeOfDayText(field(6));
                row.Set(kColChange, change, SignColour(change));
                row.Set(kColReason, field(11), kCellCyan);
                row.Set(kColLastRaw, time);
                row.Set(kColLastTime, time);
                row.Set(kColSealAmount, WanOrYiAmountText(field(8)));
                row.Set(kColTurnover, YiAmountText(field(13)));
                row.Set(kColFloatValue, YiAmountText(field(15)));
                SetWhite(row, {0, 1, 2, 10, 11, 12, 13});
                break;
            }
            case kButtonSharpDrop: {
                std::string change = field(6);
                std::string withdrawal = RoundedPercentText(field(5), 2);
                row.Set(kColPrice, field(4), SignColour(change));
                row.Set(kColChange, change, SignColour(change));
                row.Set(kColReason, withdrawal, SignColour(withdrawal));
                SetWhite(row, {0, 1, 2});
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string BoardListUrl(int button) {
    std::string query = BoardListQuery(button);
    if (query.empty()) return "";
    // The literals carry their path; the form adds the host and the path before the query.
    return KaiPanLaUrl(KaiPanLaHost::kLive, query.substr(query.find('?') + 1));
}

std::vector<ListRow> LoadBoardList(int button, bool* failed) {
    if (failed) *failed = false;
    std::string url = BoardListUrl(button);
    if (url.empty()) return {};
    // These answers are read as they arrive (their Chinese text comes as JSON escapes).
    return BuildBoardListRows(button, HttpRequest(url), failed);
}

std::vector<ListRow> LoadOneWordBoards() {
    return LoadBoardList(kButtonOneWord);
}
std::vector<ListRow> LoadBrokenBoards() {
    return LoadBoardList(kButtonBroken);
}
std::vector<ListRow> LoadAuctionBoards() {
    return LoadBoardList(kButtonAuction);
}
std::vector<ListRow> LoadLimitDownBoards() {
    return LoadBoardList(kButtonLimitDown);
}
std::vector<ListRow> LoadSharpWithdrawals() {
    return LoadBoardList(kButtonSharpDrop);
}
