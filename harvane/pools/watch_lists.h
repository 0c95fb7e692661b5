#pragma once
// The two lists of the abnormal-movement watch page, from KaiPanLa's abnormal-movement service:
//   the close watch (重点监控): {"List": [[code, name, start "yyyy-MM-dd", end, category flag], ...]}
//   the deviation (严重异动):   {"List": [[code, name, day flag, line, change %, days, deviation %, _,
//                                         trigger change %], ...]}
// Plain code: answers in, rows and entries out; the page writes them on the window thread.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

// Colour of the lists' ordinary texts (white, a little transparent).
inline constexpr std::uint32_t kWatchTextColour = 0xB2FFFFFF;
inline constexpr std::uint32_t kWatchNameColour = 0xFF00FFFF;
inline constexpr std::uint32_t kWatchFallColour = 0xFF80E000;
inline constexpr std::uint32_t kWatchNextDayColour = 0xFF00CED1;
inline constexpr std::uint32_t kWatchSameDayColour = 0xFFFFA500;
inline constexpr int kWatchRowHeight = 40;
inline constexpr int kWatchEntryParts = 10;

// The two requests, live host. Neither names a row count: an answer is read up to kWatchMaxRows rows
// (no more than every listed stock), each stock (field 0) once; a row without its code or name is none.
inline constexpr int kWatchMaxRows = kMostListedStocks;
std::string YiDongWatchUrl();
std::string DeviationWatchUrl();

// The rows of `超级列表框_异动监管_重点监控` (序号, 股票名称, 监控开始日期, 监控结束日期, 类别): numbered
// from 1 in answer order, name CRLF code, the start date red when it is `today`, "监管函" for category "1"
// and "动态发布" otherwise. None for an answer that is not JSON or has no List.
std::vector<ListRow> YiDongWatchRows(std::string_view answer, std::string_view today);

// One entry of `列表框_异动监管_严重异动`: the text and colour of each of its ten parts (0 name, 1 change,
// 2 window days, 3 deviation, 4 the trigger sentence, 5 trigger change, 6 verdict, 7 the service's line,
// 8 code, 9 当日/次日). A figure the answer lacks (missing, null, empty) leaves its part empty, without its
// unit, and the verdict is empty unless both the change and the trigger are there.
// The trigger sentence: its twelve blanks are the gap where part 5 stands.
inline constexpr const char* kTriggerSentence = "收盘涨幅达到            将触发严重异动";
using WatchEntry = std::array<ListCell, kWatchEntryParts>;
std::vector<WatchEntry> DeviationWatchEntries(std::string_view answer);

// One fetch each on the caller's thread (a worker): the rows and entries of the current answers;
// nullopt when the request fails (no answer, or one without a List).
std::optional<std::vector<ListRow>> LoadYiDongWatch();
std::optional<std::vector<WatchEntry>> LoadDeviationWatch();
