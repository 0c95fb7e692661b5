#include "harvane/sectors/sector_state.h"

Guarded<std::string> currentPlateCode;
Guarded<std::string> currentPlateName;
Guarded<std::string> plateListLines;
Guarded<std::string> currentStockCode;
Guarded<std::string> currentStockName;
Guarded<std::string> companyBusinessLines;
Guarded<std::string> stockPictureSymbol;
Guarded<std::string> playbackRankingText;
Guarded<std::string> overlayPlatesText;
Guarded<std::string> selectedSectorCandidates;

Guarded<std::string> kLineNewestHistoryDay;
Guarded<std::string> kLineTipLines;
std::atomic<int> kLineHoverIndex{0};
Guarded<std::string> sectorChosenDay;
Guarded<std::string> pendingCustomSectorLine;
std::atomic<int> customSectorSource{0};
std::atomic<int> themeListHoverRow{0};
Guarded<std::string> auctionDay;
Guarded<std::string> stockListBaseDay;
std::atomic<int> calendarOwner{0};

std::atomic<int> stockListMode{0};
std::atomic<int> stockListPage{0};
std::atomic<int> timeAxisSlotIndex{0};
std::atomic<int> wizardFocusLeft{0};
std::atomic<int> imeKeyCode{0};
std::atomic<int> overlayButtonIndex{0};
std::atomic<int> mainBusinessToolbarIndex{0};
std::atomic<int> businessToolbarIndex{0};

KitHandle sectorStockListObject;
KitHandle themeListObject;
std::array<KitHandle, 2> auctionListObject;
KitHandle mainBusinessListObject;
KitHandle subPlateListObject;

void InitSectorState() {
    for (Guarded<std::string>* t :
         {&currentPlateCode, &currentPlateName, &plateListLines, &currentStockCode, &currentStockName,
          &companyBusinessLines, &stockPictureSymbol, &playbackRankingText, &kLineNewestHistoryDay,
          &kLineTipLines, &sectorChosenDay, &pendingCustomSectorLine, &auctionDay, &stockListBaseDay,
          &overlayPlatesText, &selectedSectorCandidates})
        t->Set(std::string());
    for (std::atomic<int>* n :
         {&stockListMode, &stockListPage, &timeAxisSlotIndex, &wizardFocusLeft, &mainBusinessToolbarIndex,
          &businessToolbarIndex, &kLineHoverIndex, &customSectorSource, &themeListHoverRow, &calendarOwner,
          &imeKeyCode, &overlayButtonIndex})
        n->store(0);
    for (KitHandle* h : {&sectorStockListObject, &themeListObject, &auctionListObject[0],
                         &auctionListObject[1], &mainBusinessListObject, &subPlateListObject})
        h->Reset();
}
