#include "harvane/sectors/stock_profile_tip.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <unordered_set>

#include "common/gbk.h"
#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/list_rows.h"
#include "common/sorting.h"
#include "common/text.h"
#include "common/threads.h"
#include "common/wininet.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/ladder_rows.h"
#include "harvane/sectors/company_profile.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/window_companion.h"
#include "harvane/state/settings.h"

// ---- plain parts ---------------------------------------------------------------------------------------

std::string ProfileTipBaseInfoUrl(std::string_view code) {
    return ServiceUrl(
        ServiceKey::TongHuaShunCompanyHost,
        "/basicapi/company_info/merge_info/v1/base_info/?code=" + std::string(code) + "&market=33&type=stock",
        "https");
}

std::string StockPlatesUrl(std::string_view code) {
    return KaiPanLaUrl(KaiPanLaHost::kLive, std::string(kKaiPanLaFormQuery) + "&" + StockPlatesBody(code));
}

std::string StockPictureSymbol(std::string_view code) {
    return (code.substr(0, 1) == "6" ? "sh" : "sz") + std::string(code);
}

std::string StockPictureUrl(std::string_view symbol, bool daily) {
    return ServiceUrl(
        ServiceKey::ChartPictureHost,
        std::string(daily ? "/newchart/daily/n/" : "/newchart/min/n/") + std::string(symbol) + ".gif");
}

std::string PaddedPlateName(std::string_view name) {
    constexpr std::size_t kField = 12;
    const std::size_t width = GbkWidth(name);
    return std::string(name) + std::string(width < kField ? kField - width : 0, ' ');
}

namespace {

// The cell's lines joined by "(" and closed by ")": "丁\r\n300001\r\n" -> "丁(300001)". The blank
// lines a cell ends with (room for its elements) are not part of the title.
std::string ProfileTitle(std::string_view nameCell) {
    std::string cell(nameCell);
    while (cell.size() >= 2 && cell.compare(cell.size() - 2, 2, "\r\n") == 0) cell.resize(cell.size() - 2);
    return ReplaceTextChain(cell, "\r\n", "(") + ")";
}

}  // namespace

std::string StockProfileTipText(std::string_view nameCell, std::string_view baseInfoAnswer,
                                std::string_view platesAnswer) {
    // A failed answer says so in its part of the tip, never as a stock without highlights or plates.
    JsonReader base;
    base.ParseJsonText(baseInfoAnswer);
    const bool baseFailed = CompanyInfoAnswerFailed(baseInfoAnswer);
    const auto baseText = [&](const char* key) {
        return baseFailed ? FailedLoadNote() : base.GetText(JsonPath().Key("data").Key(key));
    };
    std::string text = ProfileTitle(nameCell) + "\r\n公司亮点:" + baseText("describe") +
                       "\r\n主营业务:" + baseText("base_business") + "\r\n\r\n";

    JsonReader plates;
    const JsonPath list = JsonPath().Key("ListJX");
    if (!ReadListAnswer(plates, platesAnswer, list))
        return text + "核心题材:" + FailedLoadNote() + "\r\n\r\n";
    const int n = std::min(plates.GetCount(list), kProfileTipPlateRows);
    std::string coreThemes;
    std::vector<std::string> entries;
    std::vector<std::string> withoutFigure;  // plates whose figure the answer lacks: their name alone
    std::unordered_set<std::string> codes;
    for (int i = 0; i < n; ++i) {
        const JsonPath plate = JsonPath(list).Index(std::size_t(i));
        const std::string code = plates.GetText(JsonPath(plate).Index(0));
        const std::string bareName = plates.GetText(JsonPath(plate).Index(1));
        if (code.empty() || bareName.empty() || !codes.insert(code).second) continue;  // no new plate
        const std::string name = PaddedPlateName(bareName);
        if (entries.size() + withoutFigure.size() < 3) coreThemes += name + " ";
        if (const std::optional<double> figure = plates.FindNumber(JsonPath(plate).Index(2)))
            entries.push_back(name + "|" + RoundedText(*figure, 2));
        else
            withoutFigure.push_back(name);
    }
    if (coreThemes.empty()) coreThemes = kNoDataNote;  // an answer without a plate
    text += "核心题材:" + coreThemes + "\r\n\r\n";
    SortTextArrayByNumber(entries, true);
    for (const std::string& entry : entries) {
        const std::size_t bar = entry.rfind('|');
        text += entry.substr(0, bar) + " " + entry.substr(bar + 1) + "%\r\n";
    }
    for (const std::string& name : withoutFigure) text += name + "\r\n";
    return text;
}

// ---- the handler --------------------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kTipText = 0xFF000000u;
constexpr std::uint32_t kTipBack = 0xFFFFFFFFu;
// The hover's loads: every move onto another cell (and leaving the list) begins a newer one, so a result
// only shows while the pointer is still on the cell it was asked for.
class HoverState : public QObject {
  public:
    using QObject::QObject;
    LoadGeneration loads;
    // The picture last asked for, shown once it comes: its URL and the stock's symbol.
    std::string pictureUrl, pictureSymbol;
};

HoverState& StateOf(SectorWindow& window) {
    return WindowCompanion<HoverState>(window);
}

void HidePicture(SectorWindow& window) {
    if (auto* picture = window.Control<QLabel>("图片框EX1")) picture->hide();
}

void ShowPicture(SectorWindow& window, const std::string& bytes) {
    auto* picture = window.Control<QLabel>("图片框EX1");
    auto* list = window.Control<SuperList>("超级列表框_涨停");
    if (!picture || !list) return;
    QPixmap pixmap;
    pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size()));
    if (pixmap.isNull()) {  // the picture did not come (nothing, an error page): no empty box
        picture->hide();
        return;
    }
    picture->setPixmap(pixmap);
    picture->resize(pixmap.size());
    picture->move(list->mapTo(&window, QPoint(kPictureLeft, kPictureTop)));
    picture->raise();
    picture->show();
}

}  // namespace

void ShowStockProfileTip(SectorWindow& window, int row, int column, int flag) {
    CheckWindowThread("ShowStockProfileTip");
    const bool pictures = ReadSettingFlag(settings::kSectorShowKLine);
    HoverState& state = StateOf(window);
    LoadGeneration loads = state.loads;
    const LoadGeneration::Token hover = loads.Begin();
    auto* list = window.Control<SuperList>("超级列表框_涨停");
    if (flag == 1) {
        HidePicture(window);
        return;
    }
    if (!list || row < 0 || row >= list->RowCount()) return;
    const std::string code = list->Text(row, 1);
    // Nothing of another cell stays while this one's is on its way: the tip goes at once, and so does
    // the picture of another stock, or another picture than the one this cell asks for.
    HideTip();
    const std::string symbol = StockPictureSymbol(code);
    const bool asksPicture = (column == 2 || column == 0) && pictures;
    const std::string pictureUrl = asksPicture ? StockPictureUrl(symbol, column == 0) : std::string();
    if (asksPicture ? pictureUrl != state.pictureUrl : symbol != state.pictureSymbol) HidePicture(window);
    const QPointer<SectorWindow> target(&window);
    const auto post = [target, loads, hover](std::function<void(SectorWindow&)> work) {
        PostToSectorWindow(target, loads, hover, std::move(work));
    };

    if (column == 8) {
        const std::string nameCell = list->Text(row, 2);
        StartThread([code, nameCell, post](int) {
            const std::string base = HttpRequest(ProfileTipBaseInfoUrl(code));
            const std::string plates = HttpRequest(StockPlatesUrl(code));
            post([text = StockProfileTipText(nameCell, base, plates)](SectorWindow& w) {
                ShowTip(text, kProfileTipMs, std::nullopt, w.Control<SuperList>("超级列表框_涨停"), kTipText,
                        kTipBack, kProfileTipWidth);
            });
        });
    }

    if (asksPicture) {
        stockPictureSymbol.Set(symbol);
        state.pictureUrl = pictureUrl;
        state.pictureSymbol = symbol;
        StartThread([pictureUrl, post](int) {
            post([bytes = WinInetRequest(pictureUrl)](SectorWindow& w) { ShowPicture(w, bytes); });
        });
    }
}

void ForgetStockProfileHover(SectorWindow& window) {
    StateOf(window).loads.Begin();
}
