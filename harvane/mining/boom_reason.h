#pragma once
// The boom reason of a stock or a plate: KaiPanLa's short text that explains why it rose.
//
// Two forms of one GET of the KaiPanLa app interface, <id> a six-digit stock code or a plate code:
//   live (the current trading day), live host:
//     a=GetBaseFaceListZDEvnArtNew&apiv=w29&c=ZhiShuL2Data&StockID=<id>&PhoneOSNew=1&DeviceID=...&
//     answer: {"BoomReason": "..."}
//   history, history host (the last ten boom days):
//     a=GetDayBaseFaceListZDEvnArt&st=10&apiv=w28&Type=0&c=ZhiShuKLine&StockID=<id>&IsBoom=0&PhoneOSNew=1&Index=0&
//     answer: {"List": [{"Date": "2024-05-09", "BoomReason": "..."}, ...]}
// A day's reason is the BoomReason of the first entry whose Date contains the day's text ("MM-dd" or
// "yyyy-MM-dd"). The leader-mining page asks it for a theme's plate, the sector window for a plate or a
// stock.
#include <optional>
#include <string>
#include <string_view>

// The URL of a form. The id goes in as it is (see IsBoomReasonId).
std::string BoomReasonUrl(std::string_view id, bool live);

// Whether an id may be sent: a non-empty text of ASCII letters and digits (a code from elsewhere never
// adds keys to the query).
bool IsBoomReasonId(std::string_view id);

// The reason in an answer of the form: live, its BoomReason; history, the BoomReason of the first List
// entry whose Date contains dayText (an empty dayText matches nothing), among the first
// kBoomReasonHistoryRows entries (what the history form asks for). "" when the answer is not JSON or
// nothing matches.
inline constexpr int kBoomReasonHistoryRows = 10;
std::string ReadBoomReason(std::string_view answer, bool live, std::string_view dayText);
// The same, told apart from no answer: nullopt when the answer is not JSON or, in the history form,
// holds no List array; a real answer without the day's reason gives "".
std::optional<std::string> ReadBoomReasonAnswer(std::string_view answer, bool live, std::string_view dayText);

// Sends the form for the id and reads the reason for dayText; "" for a failed request or an id that
// IsBoomReasonId refuses (then nothing is sent). Runs on the caller's thread.
std::string QueryBoomReason(std::string_view id, bool live, std::string_view dayText);
// The same, nullopt when the request failed (ReadBoomReasonAnswer); "" for a refused id (nothing sent).
std::optional<std::string> FetchBoomReason(std::string_view id, bool live, std::string_view dayText);

// The reason of the picked theme (plate pickedTheme.code) on the theme day of date `day` ("yyyy-MM-dd";
// `header` is its "MM-dd" column header of the theme grid). The live form is sent when that day is still
// being traded (IsCacheDayInProgress: the newest trading day known, on the clock's date), whichever column
// of the grid shows it, or none (a reload has emptied the grid); every other day, and "", is asked with
// the history form. nullopt when the request failed. The caller puts the text into `标签_题材上涨理由`
// (empty when nothing matched, so an earlier reason never stays; the failure said when the request
// failed).
std::optional<std::string> LoadStockBoomReason(const std::string& day, const std::string& header);
// The same for theme day dayIndex (1-based into themeDayList as it is now; "" past its end). `theme` is
// not sent.
std::optional<std::string> LoadStockBoomReason(const std::string& theme, int dayIndex,
                                               const std::string& header);
