#include "harvane/shell/program_entry.h"

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "common/data_file.h"
#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/sysinfo.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/shell/main_window.h"
#include "harvane/state/globals.h"
#include "harvane/state/settings.h"

void FreeGlobals() {
    for (Guarded<TextList>* list : {&moodDayLeaderNames, &moodDayList, &themeDayList, &themeAuctionRows,
                                    &subPlateCodes, &xuanGuBaoDayThemes, &playbackRecords})
        list->Set({});
    moodFeedReader.Update([](JsonReader& reader) { reader.ClearDocument(); });
    ladderGroups.Set({});
    themeStockGroups.Set({});
    themeHistoryGroups.Set({});
    tdxWindowList.Set({});
    toastIcons.Set({});
    toastControls.Set({});
    themeBoardCounts.Set({});
    plateListText.Set(GrowableByteBuffer());
    stockChangesText.Set({});
    for (Guarded<std::string>* text :
         {&selectedMoodDay, &currentTradingDate, &tradingDaysText, &limitUpListTheme, &limitUpListThemeCodes,
          &plateDirectoryText, &limitUpCacheText, &marketLadderCacheText, &auctionCacheFileText,
          &moodFeedText, &selectedThemeName, &selectedThemeCode, &selectedThemeDate, &selectedThemeDay,
          &lastTipText})
        text->Set(std::string());
    plateAuctionText.Set({});
}

int ProgramEntry(int argc, char** argv) {
    // The window runtime.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Harvane"));
    InitKit();

    // The globals, released again at a normal exit.
    InitGlobals();
    InitSectorState();
    std::atexit(FreeGlobals);

    // Module set-up: code page and system version.
    InitSystemInfo();
    // Hosts and device keys replaced in the settings file, before the first request.
    ApplyServiceSettings();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::u8path(DataFolder()), ignored);

    // The start window; its creation starts the loads.
    MainWindow window;
    window.show();
    InitMainWindow(window);
    // The filled pages may need less room than the empty ones did: the window is fitted to its screen
    // again, now that its frame is known.
    SizeWindowInScreen(window, window.size());

    // The message loop.
    app.exec();
    return 0;
}
