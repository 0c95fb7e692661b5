#include "harvane/state/globals.h"

namespace {

template <std::size_t N>
TextRecord<N> EmptyRecord(const std::array<std::size_t, N>& sizes) {
    TextRecord<N> record;
    for (std::size_t i = 0; i < N; ++i) record[i].assign(sizes[i], std::string());
    return record;
}

TextRecord<4> StartLadderGroups() {
    return EmptyRecord<4>({50, 30, 20, 10});
}
TextRecord<6> StartThemeGroups() {
    return EmptyRecord<6>({50, 15, 10, 10, 10, 50});
}

}  // namespace

Guarded<TextList> moodDayLeaderNames;
Guarded<TextList> moodDayList;
Guarded<JsonReader> moodFeedReader;
Guarded<TextRecord<4>> ladderGroups{StartLadderGroups()};
Guarded<TextList> themeDayList;
Guarded<TextRecord<6>> themeStockGroups{StartThemeGroups()};
Guarded<TextList> themeAuctionRows;
Guarded<NumberList> tdxWindowList;
Guarded<std::array<std::string, 2>> toastIcons;
Guarded<NumberList> toastControls;
Guarded<NumberList> themeBoardCounts;
Guarded<TextRecord<6>> themeHistoryGroups{StartThemeGroups()};
Guarded<TextList> subPlateCodes;
Guarded<TextList> xuanGuBaoDayThemes;
Guarded<GrowableByteBuffer> plateListText;
Guarded<TextList> playbackRecords;
Guarded<DayStockChanges> stockChangesText;

std::atomic<int> extraFeaturesFlag{0};
std::atomic<int> navPageIndex{0};
std::atomic<int> selectedMoodDayIndex{0};
Guarded<std::string> selectedMoodDay;
Guarded<std::string> currentTradingDate;
Guarded<std::string> tradingDaysText;
std::atomic<double> tradingDateCheckTime{0};
std::atomic<int> limitUpSource{0};
std::atomic<int> themeComboOpened{0};
std::atomic<int> boardOverlayButton{0};
std::atomic<int> sectorWindowOpenMode{0};
std::atomic<int> limitUpListDayColumn{0};
Guarded<std::string> limitUpListTheme;
Guarded<std::string> limitUpListThemeCodes;
std::atomic<int> themeOpenedOutsideGrid{0};
std::atomic<int> dailyListSortOrder{0};
Guarded<std::string> plateDirectoryText;
Guarded<std::string> limitUpCacheText;
Guarded<std::string> marketLadderCacheText;
Guarded<std::string> auctionCacheFileText;
Guarded<std::string> moodFeedText;
Guarded<std::string> selectedThemeName;
Guarded<std::string> selectedThemeCode;
Guarded<std::string> selectedThemeDate;
std::atomic<int> selectedThemeDayIndex{0};
Guarded<std::string> selectedThemeDay;
Guarded<PickedTheme> pickedTheme;

std::atomic<int> ladderViewButton{0};
std::atomic<int> mainCalendarOwner{0};
std::atomic<int> selectedThemeRowIndex{0};
std::atomic<int> selectedThemeButton{0};
std::atomic<int> leaderChartReady{0};
Guarded<PlateAuctionAnswer> plateAuctionText;
std::atomic<int> clickedSubPlateColumn{0};
std::atomic<int> lastTipPoint{0};
Guarded<std::string> lastTipText;

KitHandle ladderTabObject;
KitHandle themeLimitUpListObject;
KitHandle moodAuctionListObject;
std::array<KitHandle, 2> statusLabelObjects;
KitHandle limitUpListObject;
KitHandle keyWatchLabelObject;
KitHandle seriousMoveListObject;
KitHandle themeCellMenu;
KitHandle tradeHintLabelObject;
KitHandle boardCountTabObject;

void InitGlobals() {
    moodDayLeaderNames.Set({});
    moodDayList.Set({});
    moodFeedReader.Update([](JsonReader& r) { r.ClearDocument(); });
    ladderGroups.Set(StartLadderGroups());
    themeDayList.Set({});
    themeStockGroups.Set(StartThemeGroups());
    themeAuctionRows.Set({});
    tdxWindowList.Set({});
    toastIcons.Set({});
    toastControls.Set({});
    themeBoardCounts.Set({});
    themeHistoryGroups.Set(StartThemeGroups());
    subPlateCodes.Set({});
    xuanGuBaoDayThemes.Set({});
    plateListText.Set(GrowableByteBuffer());
    playbackRecords.Set({});
    stockChangesText.Set({});

    for (std::atomic<int>* n :
         {&extraFeaturesFlag, &navPageIndex, &selectedMoodDayIndex, &limitUpSource, &themeComboOpened,
          &boardOverlayButton, &sectorWindowOpenMode, &limitUpListDayColumn, &themeOpenedOutsideGrid,
          &dailyListSortOrder, &selectedThemeDayIndex, &ladderViewButton, &mainCalendarOwner,
          &selectedThemeRowIndex, &selectedThemeButton, &leaderChartReady, &clickedSubPlateColumn,
          &lastTipPoint})
        n->store(0);
    for (Guarded<std::string>* t :
         {&selectedMoodDay, &currentTradingDate, &tradingDaysText, &limitUpListTheme, &limitUpListThemeCodes,
          &plateDirectoryText, &limitUpCacheText, &marketLadderCacheText, &auctionCacheFileText,
          &moodFeedText, &selectedThemeName, &selectedThemeCode, &selectedThemeDate, &selectedThemeDay,
          &lastTipText})
        t->Set(std::string());
    plateAuctionText.Set({});
    pickedTheme.Set({});
    tradingDateCheckTime.store(0);

    for (KitHandle* h :
         {&ladderTabObject, &themeLimitUpListObject, &moodAuctionListObject, &statusLabelObjects[0],
          &statusLabelObjects[1], &limitUpListObject, &keyWatchLabelObject, &seriousMoveListObject,
          &themeCellMenu, &tradeHintLabelObject, &boardCountTabObject})
        h->Reset();
}

void InitMainWindowGlobals() {
    extraFeaturesFlag.store(0);
    navPageIndex.store(0);
    boardOverlayButton.store(1);
}
