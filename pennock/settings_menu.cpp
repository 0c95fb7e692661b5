#include "pennock/settings_menu.h"

#include <QPointer>

#include "common/client_link.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/xuangubao_requests.h"
#include "pennock/globals.h"
#include "pennock/settings_file.h"
#include "pennock/settings_window.h"
#include "pennock/theme_export.h"
#include "pennock/theme_tables.h"

namespace {

constexpr int kSettingsCenterId = 1;
constexpr int kTdxImportId = 2;
constexpr std::uint32_t kMenuTextBlack = 0xFF000000;

// The settings and theme export windows while they are open.
QPointer<BoardSettingsWindow> openSettingsWindow;
QPointer<ThemeExportWindow> openExportWindow;

}  // namespace

void BuildSettingsMenu(QWidget& window) {
    auto* menu = Named(new KitMenu(&window), "菜单_设置");
    menu->setWindowOpacity(1.0);
    menu->AddItem("设置中心", kSettingsCenterId, kMenuTextBlack, kMenuTextBlack, 100, 22);
    menu->AddItem("导入通达信", kTdxImportId, kMenuTextBlack, kMenuTextBlack, 100, 22);
    settingsMenu = menu;
    settingsCenterMenuItem = kSettingsCenterId;
    tdxImportMenuItem = kTdxImportId;
    QObject::connect(menu, &KitMenu::Command, &window,
                     [&window](int item) { OnSettingsMenuItem(window, kMenuItemChosen, item); });
    if (auto* button = FindControl<KitButton>(&window, "超级按钮EX_设置"))
        QObject::connect(button, &QPushButton::clicked, &window, [&window] { ShowSettingsMenu(window); });
}

void ShowSettingsMenu(QWidget& window) {
    auto* button = FindControl<QWidget>(&window, "超级按钮EX_设置");
    if (!settingsMenu || !button) return;
    settingsMenu->PopUp(button->mapToGlobal(QPoint(0, button->height())));
}

void OnSettingsMenuItem(QWidget& window, int event, int item) {
    if (event != kMenuItemChosen) return;
    if (item == settingsCenterMenuItem.load()) {
        if (!openSettingsWindow) {
            openSettingsWindow = new BoardSettingsWindow(&window);
            OpenBoardSettingsWindow(*openSettingsWindow);
        }
        openSettingsWindow->show();
        openSettingsWindow->raise();
    } else if (item == tdxImportMenuItem.load()) {
        if (!openExportWindow) {
            openExportWindow = new ThemeExportWindow(&window);
            OpenThemeExportWindow(*openExportWindow);
        }
        openExportWindow->show();
        openExportWindow->raise();
    }
}

void LinkStockCode(const std::string& code) {
    if (ReadBoardSettingFlag(board_settings::kLinkTongDaXin)) SendCodeToTongDaXin(code);
    if (ReadBoardSettingFlag(board_settings::kLinkTongHuaShun)) SendCodeToTongHuaShun(code);
}

void LinkThemeListStock(int entry) {
    if (!themeStockListObject) return;
    LinkStockCode(StockCodeOfSymbol(themeStockListObject->FieldText(entry, kThemeStockSymbol)));
}

void LinkDragonTigerStock(int row) {
    if (!dragonTigerListObject) return;
    LinkStockCode(dragonTigerListObject->CellSlotText(row, 0, 0));
}

void LinkHotStock(int entry) {
    if (!hotStockListObject) return;
    LinkStockCode(hotStockListObject->FieldText(entry, 7));
}

void ShowListCellTip(int entry) {
    if (!themeStockListObject) return;
    ShowTip(themeStockListObject->FieldText(entry, kThemeStockReason), kListTipMs);
}
