#include "pennock/globals.h"

#include "common/kit/controls.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"

std::atomic<int> boardViewIndex{0};
Guarded<std::string> stripHeightText;
std::atomic<int> themeSortMode{0};
std::atomic<int> stockSortMode{0};
std::atomic<bool> showLimitUpReason{false};

Guarded<JsonReader> rankingReader;
Guarded<TextList> MoodVolumeHistory;
Guarded<TextList> MoodVolumeDays;
std::atomic<bool> moodFeedFailed{false};
Guarded<TextList> ThemeButtonList;
std::atomic<bool> hotThemesFailed{false};
std::atomic<bool> brokenPoolFailed{false};

Guarded<std::string> stockRankingText;
Guarded<std::string> hotStockListText;
Guarded<std::string> newsflashText;
Guarded<std::string> marketCapacityText;
Guarded<std::string> limitUpCountsText;
Guarded<std::string> sealRateText;
Guarded<std::string> limitDownCountsText;
Guarded<std::string> advanceDeclineText;
Guarded<std::string> brokenRateText;
Guarded<std::string> northboundText;
Guarded<std::string> limitUpPoolText;
Guarded<std::string> LimitUpThemeTable;
Guarded<std::string> BrokenLimitThemeTable;
Guarded<ExportThemeTable> exportThemeTable;
Guarded<std::string> blockFolderPath;

QPointer<KitListBox> themeStockListObject;
QPointer<KitListBox> hotStockListObject;
QPointer<SuperList> dragonTigerListObject;
QPointer<KitListBox> newsflashListObject;
QPointer<KitToolBar> summaryToolbarObject;
QPointer<KitLabel> reasonLabelObject;

QPointer<KitMenu> settingsMenu;
std::atomic<int> settingsCenterMenuItem{-1};
std::atomic<int> tdxImportMenuItem{-1};

namespace {

Guarded<std::string>* const kTexts[] = {
    &stripHeightText,   &stockRankingText, &hotStockListText,    &newsflashText,         &marketCapacityText,
    &limitUpCountsText, &sealRateText,     &limitDownCountsText, &advanceDeclineText,    &brokenRateText,
    &northboundText,    &limitUpPoolText,  &LimitUpThemeTable,   &BrokenLimitThemeTable, &blockFolderPath,
};

}  // namespace

void InitBoardGlobals() {
    boardViewIndex = 0;
    themeSortMode = 0;
    stockSortMode = 0;
    showLimitUpReason = false;
    rankingReader.Update([](JsonReader& reader) { reader.ClearDocument(); });
    MoodVolumeHistory.Set({});
    MoodVolumeDays.Set({});
    moodFeedFailed = false;
    ThemeButtonList.Set({});
    hotThemesFailed = false;
    brokenPoolFailed = false;
    exportThemeTable.Set({});
    for (Guarded<std::string>* text : kTexts) text->Set(std::string());
    themeStockListObject.clear();
    hotStockListObject.clear();
    dragonTigerListObject.clear();
    newsflashListObject.clear();
    summaryToolbarObject.clear();
    reasonLabelObject.clear();
    settingsMenu.clear();
    settingsCenterMenuItem = -1;
    tdxImportMenuItem = -1;
}

void FreeBoardGlobals() {
    rankingReader.Update([](JsonReader& reader) { reader.ClearDocument(); });
    MoodVolumeHistory.Set({});
    MoodVolumeDays.Set({});
    ThemeButtonList.Set({});
    exportThemeTable.Set({});
    for (Guarded<std::string>* text : kTexts) text->Set(std::string());
}
