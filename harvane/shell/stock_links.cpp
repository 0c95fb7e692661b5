#include "harvane/shell/stock_links.h"

#include <QEvent>
#include <QMouseEvent>
#include <functional>
#include <utility>

#include "common/client_link.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/text.h"
#include "harvane/shell/wiring.h"
#include "harvane/state/settings.h"

namespace {

constexpr const char* kWired = "stockLinkWired";
constexpr const char* kOpenTongHuaShun = "请打开同花顺！";
constexpr const char* kCrlf = "\r\n";
constexpr int kDayColumns = 10;

// Releases of a mouse button other than the left one over an entry of a list box (the box itself
// reports only left clicks): `onClick` gets the entry.
class OtherButtonClicks : public QObject {
  public:
    OtherButtonClicks(KitListBox* box, std::function<void(int)> onClick)
        : QObject(box), box_(box), onClick_(std::move(onClick)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton) return false;
        const QModelIndex entry = box_->indexAt(release->position().toPoint());
        if (entry.isValid()) onClick_(entry.row());
        return false;
    }

  private:
    KitListBox* box_;
    std::function<void(int)> onClick_;
};

// The code of the clicked row, or nullopt when the list is not there.
std::optional<std::string> ClickedCode(QWidget& window, const StockLinkHandler& h, int row, int column) {
    if (h.from == CodeFrom::EntryField) {
        auto* box = FindControl<KitListBox>(window, h.list);
        if (!box) return std::nullopt;
        return box->FieldText(row, h.index);
    }
    auto* list = FindControl<SuperList>(window, h.list);
    if (!list) return std::nullopt;
    switch (h.from) {
        case CodeFrom::Column:
            return list->Text(row, h.index);
        case CodeFrom::AfterLastCrlf:
            return TextRightOfSeparator(list->Text(row, h.index), kCrlf);
        case CodeFrom::CellTextSlot:
            return list->CellSlotText(row, column, h.index);
        default:
            return std::string();
    }
}

// The stock of the clicked cell on every day of 超级列表框_涨停列表, and the clicked row's number.
void HighlightDays(QWidget& window, const StockLinkHandler& h, int row, int column) {
    auto* list = FindControl<SuperList>(window, h.list);
    if (!list) return;
    const std::string clicked = list->Text(row, column);
    if (clicked.empty()) return;  // an empty cell keeps the marks as they are
    list->ClearSkins();
    const int lastDay = std::min(kDayColumns, list->ColumnCount() - 1);
    for (int c = 1; c <= lastDay; ++c)
        for (int r = 0; r < list->RowCount(); ++r)
            if (list->Text(r, c) == clicked) list->SetCellSkin(r, c, highlightSkin);
    list->SetCellSkin(row, 0, rowMarkSkin);
}

// Makes the first row of 超级列表框_Harvane_涨停列表 whose column 5 holds `code` current.
void SelectThemeRow(QWidget& window, const std::string& code) {
    auto* list = FindControl<SuperList>(window, "超级列表框_Harvane_涨停列表");
    if (!list || code.empty()) return;  // an empty code would match every row
    for (int r = 0; r < list->RowCount(); ++r) {
        if (list->Text(r, 5).find(code) == std::string::npos) continue;
        list->SetCurrentRow(r);
        list->ScrollToRow(r);
        return;
    }
}

}  // namespace

const std::array<StockLinkHandler, 12> kStockLinkHandlers = {{
    {"LinkMoodAuctionListToTdx", "超级列表框_情绪竞价", true, CodeFrom::Column, 5, ThsLink::None,
     LinkExtra::None},
    {"LinkKeyWatchListToBroker", "超级列表框_异动监管_重点监控", true, CodeFrom::AfterLastCrlf, 1,
     ThsLink::Direct, LinkExtra::None},
    {"LinkSeriousMoveListToBroker", "列表框_异动监管_严重异动", false, CodeFrom::EntryField, 8,
     ThsLink::Direct, LinkExtra::None},
    {"LinkPoolHistoryListToBroker", "超级列表框_历史股票池", true, CodeFrom::Column, 6, ThsLink::Direct,
     LinkExtra::None},
    {"LinkFailedListToBroker", "超级列表框_失败", true, CodeFrom::Column, 4, ThsLink::Checked,
     LinkExtra::None},
    {"LinkLimitUpListToTdx", "超级列表框_涨停列表", true, CodeFrom::CellTextSlot, 1, ThsLink::None,
     LinkExtra::HighlightDays},
    {"LinkBoardListToBroker", "超级列表框_连板", true, CodeFrom::Column, 6, ThsLink::Checked,
     LinkExtra::None},
    {"LinkAuctionPoolListToBroker", "超级列表框_竞价股票池", true, CodeFrom::Column, 8, ThsLink::Direct,
     LinkExtra::None},
    {"LinkBigLossListToBroker", "超级列表框_大面", true, CodeFrom::Column, 4, ThsLink::Direct,
     LinkExtra::None},
    {"LinkMiningAuctionListToBroker", "超级列表框_竞价", true, CodeFrom::Column, 5, ThsLink::Direct,
     LinkExtra::SelectThemeRow},
    {"LinkThemeLimitUpListToBroker", "超级列表框_Harvane_涨停列表", true, CodeFrom::Column, 5,
     ThsLink::Direct, LinkExtra::None},
    {"LinkDailyLimitUpListToBroker", "超级列表框_涨停", true, CodeFrom::Column, 1, ThsLink::Direct,
     LinkExtra::None},
}};

const StockLinkHandler* FindStockLinkHandler(std::string_view member) {
    for (const StockLinkHandler& h : kStockLinkHandlers)
        if (member == h.member) return &h;
    return nullptr;
}

void RunStockLink(QWidget& window, const StockLinkHandler& h, int row, int column, int clickCode) {
    if (h.leftClickOnly && clickCode != SuperList::kLeftClick) return;
    const std::optional<std::string> code = ClickedCode(window, h, row, column);
    if (!code) return;
    const bool toTongHuaShun = h.tongHuaShun != ThsLink::None && ReadSettingFlag(settings::kLinkTongHuaShun);
    const bool toTongDaXin = ReadSettingFlag(settings::kLinkTongDaXin);

    if (h.extra == LinkExtra::SelectThemeRow) SelectThemeRow(window, *code);
    if (toTongDaXin) SendCodeToTongDaXin(*code);
    if (h.extra == LinkExtra::HighlightDays) HighlightDays(window, h, row, column);
    if (!toTongHuaShun) return;
    if (h.tongHuaShun == ThsLink::Checked && !IsProcessRunning(kTongHuaShunProcess)) {
        ShowMessageBox(kOpenTongHuaShun, &window);
        return;
    }
    SendCodeToTongHuaShun(*code);
}

void ConnectStockLinks(QWidget& window) {
    QWidget* w = &window;
    for (const StockLinkHandler& h : kStockLinkHandlers) {
        const StockLinkHandler* handler = &h;
        if (h.from == CodeFrom::EntryField) {
            if (auto* box = Unwired<KitListBox>(window, h.list, kWired)) {
                const auto link = [w, handler](int entry) {
                    RunStockLink(*w, *handler, entry, 0, SuperList::kLeftClick);
                };
                QObject::connect(box, &KitListBox::EntryClicked, w, link);
                // The box reports left clicks; a member that takes any click also links on the other buttons.
                if (!handler->leftClickOnly)
                    box->viewport()->installEventFilter(new OtherButtonClicks(box, link));
            }
        } else if (auto* list = Unwired<SuperList>(window, h.list, kWired)) {
            QObject::connect(list, &SuperList::ItemEvent, w, [w, handler](int row, int column, int code) {
                RunStockLink(*w, *handler, row, column, code);
            });
        }
    }
}
