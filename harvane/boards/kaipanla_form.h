#pragma once
// What every KaiPanLa app-interface request has in common.
//
// Each loader keeps its own query text as a literal, exactly as the service expects it, and turns it
// into a URL here: https, the host of its role, the one path "/w1/api/index.php", "?" and the query.
// Values placed into a query (days "yyyy-MM-dd", six-digit codes, plate codes, row counts) are ASCII
// and are concatenated without escaping.
//
//   std::string url = KaiPanLaUrl(KaiPanLaHost::kHistory,
//       "c=HisHomeDingPan&a=HisDaBanList&...&Day=" + day + "&...");
//
// Live or history: a loader decides once, before it builds its URL, whether its day is today, with one
// of the three tests below. Today goes to the live host with the live literal (no Date or Day key);
// any other day to the history host with the history literal.
#include <string>
#include <string_view>
#include <vector>

enum class KaiPanLaHost {
    kLive,     // the current trading day: every action without a day key
    kHistory,  // a past trading day: Date= or Day=, and the history board-list actions
    kList,     // the search list c=Search&a=TodayTopList only
};

inline constexpr std::string_view kKaiPanLaPath = "/w1/api/index.php";

// Host name of a role, from the hosts table (MARKET_DATA_BASE_URL redirection happens in the request).
std::string KaiPanLaHostName(KaiPanLaHost host);

// "https://" + host + "/w1/api/index.php?" + query. A query that carries one of the two default device
// identifiers after "DeviceID=" gets the configured identifier in its place (the same bytes unless the
// hosts table overrides them).
std::string KaiPanLaUrl(KaiPanLaHost host, std::string_view query);

// Sends a GET of KaiPanLaUrl(host, query); the answer as it came (UTF-8), "" on any failure.
std::string KaiPanLaGet(KaiPanLaHost host, std::string_view query);
// The same for a list whose failure a view shows: only a complete 2xx answer is the list, and an error
// status gives "" whatever its body holds.
std::string KaiPanLaDownload(KaiPanLaHost host, std::string_view query);

// The two device identifiers, 36-character UUID texts: the settings KaiPanLaDeviceId and
// KaiPanLaRankingDeviceId of the hosts/keys table, whose defaults are these.
inline constexpr std::string_view kKaiPanLaDeviceIdDefault = "7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936";
inline constexpr std::string_view kKaiPanLaRankingDeviceIdDefault = "3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63";
// The first: most requests that carry DeviceID.
std::string KaiPanLaDeviceId();
// The second: the live plate ranking (a=RealRankingInfo on the live host) and the hot-stock list.
std::string KaiPanLaRankingDeviceId();

// The form POST (the stock-plates query): method POST on the live host, this URL, the query keys as
// an application/x-www-form-urlencoded body, and the one request header below.
inline constexpr std::string_view kKaiPanLaFormQuery = "apiv=w30&PhoneOSNew=1&VerSion=5.6.0.2";
inline constexpr std::string_view kKaiPanLaFormContentType =
    "application/x-www-form-urlencoded; charset=UTF-8";
// "https://<live host>/w1/api/index.php?apiv=w30&PhoneOSNew=1&VerSion=5.6.0.2".
std::string KaiPanLaFormUrl();
// "Content-Type: application/x-www-form-urlencoded; charset=UTF-8".
std::string KaiPanLaFormHeaderLine();
// Sends the form POST with `formBody` ("c=StockL2Data&a=GetStockIDPlate&StockID=...", sent byte for
// byte, device identifiers as in KaiPanLaUrl); the answer as it came, "" on any failure.
std::string KaiPanLaPostForm(std::string_view formBody);

// The rows a request asks for: the number of its query's st= (a whole number from 1 to 999999), in a
// URL or a query alone; `otherwise` when it names none.
int KaiPanLaRowsAsked(std::string_view urlOrQuery, int otherwise);

// ---- "is today" tests ------------------------------------------------------------------------------

// Selected-day test: selectedMoodDay equals the last entry of moodDayList (false when that is empty).
bool IsSelectedDayToday();
bool IsSelectedDayToday(std::string_view selectedDay, const std::vector<std::string>& moodDays);

// Trading-date test: the day equals `tradingDate` (false while that is empty).
bool IsTradingDateToday(std::string_view day, std::string_view tradingDate);

// Calendar test: the day equals `tradingDate` and `tradingDate` equals the clock's date `clockDate` as
// "yyyy-MM-dd".
bool IsCalendarToday(std::string_view day, std::string_view tradingDate, std::string_view clockDate);
