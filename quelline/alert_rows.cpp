#include "quelline/alert_rows.h"

#include <optional>

#include "common/ini.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/list_rows.h"
#include "common/text.h"
#include "quelline/monitor_globals.h"

WindowSystem::Handle tdxWindowHandle = 0;

namespace {

constexpr std::uint32_t kTipText = 0xFFFFFFFFu;
constexpr std::uint32_t kTipBack = 0xFF000000u;

// The first CR LF line of `text` that holds `search`; "" when none (or no search text).
std::string FirstLineHolding(std::string_view text, std::string_view search) {
    if (search.empty()) return {};
    const int line = FindLineIndex(text, search, true);
    return line > 0 ? GetLineAt(text, line) : std::string();
}

// 超级列表框_异动 of the monitor window.
SuperList* AlertListOf(QWidget& window) {
    return FindControl<SuperList>(&window, "超级列表框_异动");
}

std::optional<std::uint32_t> ChipColour(std::string_view effect) {
    if (effect == "-1") return kChipColourMinus;
    if (effect == "1") return kChipColourPlus;
    if (effect == "0") return kChipColourZero;
    return std::nullopt;
}

}  // namespace

std::string HotTopicPiece(std::string_view piece) {
    return CutToGbkWidth(piece, 41) + "...";
}

std::vector<std::string> StockLabelEntries(std::string_view labelText, std::string_view symbol) {
    const std::string line = FirstLineHolding(labelText, symbol);
    if (line.empty()) return {};
    return SplitText(TextRightOfSeparator(line, "="), "|");
}

AlertRowTexts BuildStockAlertRow(const StockAlert& alert, const StockColours& colours,
                                 std::string_view hotConcepts, std::string_view labels, bool showLabels) {
    AlertRowTexts row;
    row[0] = {alert.timeOfDay, kAlertTimeColour};
    const std::string zt = TextBetweenMarkers(FirstLineHolding(hotConcepts, alert.name), "zt", "zt");
    row[12] = {zt, kLimitUpStatusColour};
    const bool hotTheme = alert.topics.find('|') != std::string::npos;
    row[1] = {alert.name, colours[hotTheme ? kStockHotTheme : kStockNameNormal]};
    row[7] = {alert.symbol, kAlertTimeColour};
    if (showLabels) {
        const std::vector<std::string> entries = StockLabelEntries(labels, alert.symbol);
        for (std::size_t j = 0; j < entries.size() && j < 3; ++j) {
            const std::optional<std::uint32_t> colour = ChipColour(TextRightOfSeparator(entries[j], "^"));
            if (colour) row[14 + j] = {TextLeftOfSeparator(entries[j], "^"), *colour};
        }
    }
    const double change = FeedNumber(alert.change);
    const bool falling = change < 0 && PercentText(change) != "0";
    // A change the answer lacks (a null reads as "") stays empty, never "+0%".
    const std::string changeText =
        HoldsNumber(alert.change) ? (falling ? "" : "+") + PercentText(change) + "%" : "";
    row[2] = {changeText, colours[falling ? kStockChangeDown : kStockChangeUp]};
    const std::uint32_t topic = colours[kStockTopicNormal];
    if (alert.topics.find('^') != std::string::npos) {
        const std::vector<std::string> pieces = SplitText(alert.topics, "^");
        if (pieces.size() == 1) {
            row[5] = {HotTopicPiece(pieces[0]), topic};
        } else {
            for (std::size_t p = 0; p < pieces.size() && p < 3; ++p)
                row[4 + p] = {HotTopicPiece(pieces[p]), topic};
        }
    } else {
        row[5] = {alert.topics, topic};
    }
    // A kind outside the table (never asked for) shows no kind text.
    if (const AlertKind* kind = FindAlertKind(alert.type))
        row[3] = {kind->text, colours[kind->sign == '+' ? kStockAlertUp : kStockAlertDown]};
    return row;
}

std::uint32_t TongDaXinStockNumber(std::string_view code) {
    if (code.size() != 6 || !IsAsciiDigits(code)) return 0;
    return static_cast<std::uint32_t>(std::stoul((code[0] == '6' ? "7" : "6") + std::string(code)));
}

// ---- window side -------------------------------------------------------------------------------------

void WriteAlertRow(SuperList& list, int row, const AlertRowTexts& texts) {
    for (int e = 0; e < kAlertElementCount; ++e)
        if (!texts[e].text.empty() || texts[e].argb)
            list.SetCellSlotText(row, 0, e, texts[e].text, texts[e].argb);
}

void InsertPlateAlertRow(SuperList& list, const PlateAlert& alert) {
    list.InsertRow(0);
    list.SetRowHeight(0, kAlertRowHeight);
    WriteAlertRow(list, 0, BuildPlateAlertRow(alert, PlateColourScheme));
}

void AddStockAlertRow(QWidget& window, const StockAlert& alert) {
    if (TextRightOfSeparator(alert.symbol, ".") == "BJ") return;
    SuperList& list = *AlertListOf(window);
    list.InsertRow(0);
    list.SetRowHeight(0, kAlertRowHeight);
    AlertRow = alert;
    const AlertKind* kind = FindAlertKind(alert.type);
    AlertRow.kindLabel = kind ? AlertKindLabel(*kind) : std::string();
    AlertRow.rowIndex = 0;
    auto* labels = FindControl<KitCheckBox>(&window, "选择框_融资");
    WriteAlertRow(list, 0,
                  BuildStockAlertRow(alert, StockColourScheme, hotConceptText.Get(), stockLabelText.Get(),
                                     labels && labels->Checked()));
}

void OnStockAlertElement(QWidget& window, int event, int row) {
    SuperList& list = *AlertListOf(window);
    if (event == SuperList::kSlotEntered) {
        list.SetCellSlotColor(row, 0, 1, StockColourScheme[kStockNameHot]);
    } else if (event == SuperList::kSlotLeft) {
        const bool hotTheme = list.CellSlotText(row, 0, 5).find('|') != std::string::npos;
        list.SetCellSlotColor(row, 0, 1, StockColourScheme[hotTheme ? kStockHotTheme : kStockNameNormal]);
    } else if (event == SuperList::kSlotClicked) {
        const std::string code = TextLeftOfSeparator(list.CellSlotText(row, 0, 7), ".");
        if (const std::uint32_t number = TongDaXinStockNumber(code)) PostStockToTongDaXin(window, number);
    }
}

void OnPlateAlertElement(QWidget& window, int event, int row, int element) {
    SuperList& list = *AlertListOf(window);
    const std::string text = list.CellSlotText(row, 0, element);
    const bool topic = element >= 4 && element <= 6;
    const bool chip = element >= 14 && element <= 18;
    if (event == SuperList::kSlotEntered) {
        if (topic) {
            list.SetCellSlotColor(row, 0, element, StockColourScheme[kStockTopicHot]);
            const std::string plate = TextLeftOfSeparator(text, "-");
            const std::string line = FirstLineHolding(themeReasonText.Get(), plate);
            if (!line.empty()) ShowTip(line, 0, std::nullopt, &window, kTipText, kTipBack);
        } else if (chip) {
            ShowLabelChipTip(window, list.CellSlotText(row, 0, 7), text);
        }
    } else if (event == SuperList::kSlotLeft) {
        if (topic) list.SetCellSlotColor(row, 0, element, StockColourScheme[kStockTopicNormal]);
        if (topic || chip) HideTip();
    } else if (event == SuperList::kSlotClicked) {
        // A related stock of a plate row: "name(600000.SS)". Texts without a code in brackets post nothing.
        if (const std::uint32_t number = TongDaXinStockNumber(TextBetweenMarkers(text, "(", ".")))
            PostStockToTongDaXin(window, number);
    }
}

void ShowLabelChipTip(QWidget& window, const std::string& symbol, const std::string& chip) {
    auto* labels = FindControl<KitCheckBox>(&window, "选择框_融资");
    if (!labels || !labels->Checked() || chip.empty()) return;
    for (const std::string& entry : StockLabelEntries(stockLabelText.Get(), symbol))
        if (TextLeftOfSeparator(entry, "^") == chip)
            ShowTip(chip + "\r\n" + TextBetweenMarkers(entry, "^", "^"), 0, std::nullopt, &window, kTipText,
                    kTipBack);
}

void MatchTongDaXinWindow(const WindowSystem::TopWindow& w) {
    if (!IniFlagOn(linkSetting) || linkKeyword.empty()) return;
    if (ContainsText(w.title, linkKeyword) && ContainsText(w.className, "TdxW_MainFrame_Class"))
        tdxWindowHandle = w.handle;
}

void PostStockToTongDaXin(QWidget& window, std::uint32_t number) {
    tdxWindowHandle = 0;
    WindowSystem& system = CurrentWindowSystem();
    for (const WindowSystem::TopWindow& w : system.TopLevelWindows()) MatchTongDaXinWindow(w);
    auto* link = FindControl<KitCheckBox>(&window, "选择框_联动通达信");
    if (link && link->Checked() && tdxWindowHandle == 0) ShowMessageBox("请打开通达信！", &window);
    if (tdxWindowHandle == 0) return;  // a post to no window reaches nobody
    system.Post(tdxWindowHandle, system.RegisterMessage("Stock"), number, 0);
}
