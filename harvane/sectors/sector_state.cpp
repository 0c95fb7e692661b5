#include "harvane/sectors/sector_state.h"

Guarded<std::string> currentPlateCode;
Guarded<std::string> currentPlateName;
Guarded<std::string> plateListLines;
Guarded<std::string> currentStockCode;
Guarded<std::string> currentStockName;
Guarded<std::string> companyBusinessLines;
Guarded<std::string> stockPictureSymbol;

std::atomic<int> stockListMode{0};
std::atomic<int> stockListPage{0};
std::atomic<int> timeAxisSlotIndex{0};
std::atomic<int> wizardFocusLeft{0};
std::atomic<int> mainBusinessToolbarIndex{0};
std::atomic<int> businessToolbarIndex{0};

KitHandle sectorStockListObject;
KitHandle themeListObject;
std::array<KitHandle, 2> auctionListObject;
KitHandle mainBusinessListObject;
KitHandle subPlateListObject;

void InitSectorState() {
    for (Guarded<std::string>* t : {&currentPlateCode, &currentPlateName, &plateListLines, &currentStockCode,
                                     &currentStockName, &companyBusinessLines, &stockPictureSymbol})
        t->Set(std::string());
    for (std::atomic<int>* n : {&stockListMode, &stockListPage, &timeAxisSlotIndex, &wizardFocusLeft,
                                &mainBusinessToolbarIndex, &businessToolbarIndex})
        n->store(0);
    for (KitHandle* h : {&sectorStockListObject, &themeListObject, &auctionListObject[0], &auctionListObject[1],
                         &mainBusinessListObject, &subPlateListObject})
        h->Reset();
}
