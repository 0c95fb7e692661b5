#include "quelline/monitor_globals.h"

#include "common/kit/super_list.h"

std::string feedAnswerText;
std::string AlertFeedUrl;
JsonReader feedReader;
std::string eventConceptText;
std::string eventIdText;
PlateAlert AlertEvent;
StockAlert AlertRow;
QPointer<SuperList> alertListHandle;
Guarded<std::string> SpeechQueue;
Guarded<std::string> hotConceptText;
Guarded<std::string> themeReasonText;
Guarded<std::string> stockLabelText;
std::atomic<int> hotDataFirstRun{0};
std::string watchedBlockText;
StockColours StockColourScheme{};
PlateColours PlateColourScheme{};
StockColours editStockColours{};
PlateColours editPlateColours{};
std::vector<std::string> stockColourLabels;
std::vector<std::string> plateColourLabels;
std::string hotKeySetting;
std::string hotKeyName;
std::string linkSetting;
std::string linkKeyword;
bool hotKeyRefusalShown = false;

void InitMonitorGlobals() {
    FreeMonitorGlobals();
    feedReader = JsonReader();
}

void FreeMonitorGlobals() {
    for (std::string* text : {&feedAnswerText, &AlertFeedUrl, &eventConceptText, &eventIdText,
                              &watchedBlockText, &hotKeySetting, &hotKeyName, &linkSetting, &linkKeyword})
        std::string().swap(*text);
    feedReader.ClearDocument();
    AlertEvent = PlateAlert();
    AlertRow = StockAlert();
    alertListHandle = nullptr;
    for (Guarded<std::string>* text : {&SpeechQueue, &hotConceptText, &themeReasonText, &stockLabelText})
        text->Set(std::string());
    hotDataFirstRun = 0;
    hotKeyRefusalShown = false;
    StockColourScheme = {};
    PlateColourScheme = {};
    editStockColours = {};
    editPlateColours = {};
    std::vector<std::string>().swap(stockColourLabels);
    std::vector<std::string>().swap(plateColourLabels);
}
