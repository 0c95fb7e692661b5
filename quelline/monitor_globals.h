#pragma once
// Quelline's program-wide state. Everything here lives on the window thread except the texts that
// workers replace or empty (SpeechQueue and the three hot-data texts), which are Guarded and only ever
// read or replaced whole.
#include <QPointer>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "common/guarded.h"
#include "common/json_reader.h"
#include "quelline/alert_poll.h"
#include "quelline/monitor_settings.h"

class SuperList;

// The last feed answer and the address of the feed (built from the settings).
extern std::string feedAnswerText;
extern std::string AlertFeedUrl;
// The one JSON reader of the poll.
extern JsonReader feedReader;

// The event being handled: its hot-topic text, its id, the plate event and the stock event.
extern std::string eventConceptText;
extern std::string eventIdText;
extern PlateAlert AlertEvent;
extern StockAlert AlertRow;

// The alert list 超级列表框_异动 of the open window.
extern QPointer<SuperList> alertListHandle;

// Lines waiting to be spoken (CR LF each); the poll appends, the speech worker takes them.
extern Guarded<std::string> SpeechQueue;
// The hot-data texts: 热门概念.txt, 题材上涨理由.txt, 个股标签.txt.
extern Guarded<std::string> hotConceptText;
extern Guarded<std::string> themeReasonText;
extern Guarded<std::string> stockLabelText;
// 1 until the first hot-data run.
extern std::atomic<int> hotDataFirstRun;
// The text of the watched block files, each followed by CR LF (rebuilt before each use).
extern std::string watchedBlockText;

// The live colour schemes and the copies the settings panel edits.
extern StockColours StockColourScheme;
extern PlateColours PlateColourScheme;
extern StockColours editStockColours;
extern PlateColours editPlateColours;
// The labels of the two colour tables.
extern std::vector<std::string> stockColourLabels;
extern std::vector<std::string> plateColourLabels;

// 基本设置/热键, 热键内容, 联动 and 联动内容 as read.
extern std::string hotKeySetting;
extern std::string hotKeyName;
extern std::string linkSetting;
extern std::string linkKeyword;

// True once the run has said that the desktop lets no program grab keys.
extern bool hotKeyRefusalShown;

// Sets every global to its start value: texts empty, schemes zero, label lists empty, the reader new.
void InitMonitorGlobals();
// Releases what the globals hold. Registered to run at a normal process exit.
void FreeMonitorGlobals();
