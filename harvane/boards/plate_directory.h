#pragma once
// The KaiPanLa plate directory "\数据\开盘啦板块.txt" and the sub-plate request.
//
// The sector window finds a plate by a part of its name or by the upper-case pinyin initials of the
// name; it reads both from this file. One line per plate of KaiPanLa's plate ranking, each followed by
// one line per sub-plate of that plate:
//
//   identifier "|" name "#" initials "@" parent name CRLF
//
// (a ranking plate is its own parent). GBK on disk, every line ending in CRLF, no blank lines.
// The directory is built afresh once per program run, on its own worker.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File name under the data folder.
inline constexpr const char* kPlateDirectoryFile = "开盘啦板块.txt";

// The ranking query of the directory: up to 1000 plates, live host.
inline constexpr std::string_view kPlateDirectoryRankingQuery =
    "Order=1&a=RealRankingInfo&st=1000&apiv=w29&Type=1&c=ZhiShuRanking&PhoneOSNew=1&DeviceID="
    "3b81d6e2-5a07-4c9f-b2e4-71c05d9a8e63&Index=0&ZSType=7&";
std::string PlateDirectoryRankingUrl();
// The rows read from a ranking answer (what st= asks for) and from a sub-plate answer.
inline constexpr std::size_t kPlateDirectoryRankingRows = 1000;
inline constexpr std::size_t kSubPlateRows = 1000;

// The four forms of the KaiPanLa sub-plate request (c=ZhiShuRanking, a=SonPlate_Info).
enum class SubPlateForm {
    kLiveWithDevice,     // the directory, the sector window's theme lists, the export window
    kHistoryWithDevice,  // the same callers for an earlier day
    kLiveBare,           // the sector window's sub-plate list
    kHistoryBare,        // the same list for an earlier day
};
// The query text of a form for a plate identifier (and the day "yyyy-MM-dd" of the history forms).
std::string SubPlateQuery(SubPlateForm form, std::string_view plateId, std::string_view day = {});
// The whole URL: the live host for the live forms, the history host for the history forms.
std::string SubPlateUrl(SubPlateForm form, std::string_view plateId, std::string_view day = {});

// One row of a plate answer read by position: identifier (0), name (1), the third field (2: the
// strength of a ranking row, the figure shown beside a sub-plate).
struct PlateRow {
    std::string id;
    std::string name;
    std::string third;
};
// Rows of a ranking answer ("list", at most kPlateDirectoryRankingRows); nullopt when the answer does
// not parse. Rows without an identifier or a name (missing, null or empty) are left out, and so is a
// row whose identifier came before (one line and one sub-plate request per plate).
std::optional<std::vector<PlateRow>> ParsePlateRanking(std::string_view answer);
// Rows of a sub-plate answer ("List", at most kSubPlateRows; none when missing or empty); nullopt when
// it does not parse. Rows without an identifier or a name, or whose identifier came before, are left out.
std::optional<std::vector<PlateRow>> ParseSubPlates(std::string_view answer);

// One line of the directory, CRLF included: id|name#INITIALS@parent.
std::string PlateDirectoryLine(std::string_view id, std::string_view name, std::string_view parent);

// The directory text of a ranking and the sub-plates fetched for each of its plates (subPlates[i]
// belongs to ranking[i]; a missing entry means none).
std::string BuildPlateDirectoryText(const std::vector<PlateRow>& ranking,
                                    const std::vector<std::vector<PlateRow>>& subPlates);

// Fetches the ranking and every plate's sub-plates (one request per ranking row kept) and writes the
// file (replacing it through a temporary file). When the ranking request fails (a status other than
// 2xx included), does not parse or holds no usable plate, the previous file is kept and false is
// returned. A failed sub-plate request gives that plate no sub-plate lines. Also leaves the text in
// plateDirectoryText.
bool LoadKaiPanLaPlateDirectory();
// Thread entry (argument ignored): runs LoadKaiPanLaPlateDirectory.
void LoadKaiPanLaPlateDirectoryThread(int argument);
