#include "harvane/boards/plate_directory.h"

#include <algorithm>
#include <unordered_set>

#include "common/data_file.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/pinyin.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/state/globals.h"

namespace {

constexpr std::string_view kSubPlateDevice =
    "a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936";

// The rows of an answer's list, at most `maxRows` of them; a row without its identifier or its name
// (missing, null, empty) is no plate and is left out, and an identifier read before is no new plate.
std::optional<std::vector<PlateRow>> ReadRows(std::string_view answer, const char* listPath,
                                              std::size_t maxRows) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return std::nullopt;
    std::vector<PlateRow> rows;
    std::unordered_set<std::string> ids;
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(reader.GetCount(listPath), 0)), maxRows);
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const JsonPath row = JsonPath().Key(listPath).Index(i);
        PlateRow r;
        r.id = reader.GetText(JsonPath(row).Index(0));
        r.name = reader.GetText(JsonPath(row).Index(1));
        r.third = reader.GetText(JsonPath(row).Index(2));
        if (r.id.empty() || r.name.empty()) continue;
        if (!ids.insert(r.id).second) continue;  // a plate listed again is no new plate
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

std::string PlateDirectoryRankingUrl() {
    return KaiPanLaUrl(KaiPanLaHost::kLive, kPlateDirectoryRankingQuery);
}

std::string SubPlateQuery(SubPlateForm form, std::string_view plateId, std::string_view day) {
    const std::string id(plateId);
    const std::string d(day);
    switch (form) {
        case SubPlateForm::kLiveWithDevice:
            return std::string(kSubPlateDevice) + "&apiv=w29&PlateID=" + id + "&";
        case SubPlateForm::kHistoryWithDevice:
            return std::string(kSubPlateDevice) + "&IsShow=1&Date=" + d + "&apiv=w29&PlateID=" + id + "&";
        case SubPlateForm::kLiveBare:
            return "a=SonPlate_Info&c=ZhiShuRanking&PlateID=" + id + "&";
        case SubPlateForm::kHistoryBare:
            return "a=SonPlate_Info&c=ZhiShuRanking&IsShow=1&Date=" + d + "&PlateID=" + id + "&";
    }
    return {};
}

std::string SubPlateUrl(SubPlateForm form, std::string_view plateId, std::string_view day) {
    const bool history = form == SubPlateForm::kHistoryWithDevice || form == SubPlateForm::kHistoryBare;
    return KaiPanLaUrl(history ? KaiPanLaHost::kHistory : KaiPanLaHost::kLive,
                       SubPlateQuery(form, plateId, day));
}

std::optional<std::vector<PlateRow>> ParsePlateRanking(std::string_view answer) {
    return ReadRows(answer, "list", kPlateDirectoryRankingRows);
}

std::optional<std::vector<PlateRow>> ParseSubPlates(std::string_view answer) {
    return ReadRows(answer, "List", kSubPlateRows);
}

std::string PlateDirectoryLine(std::string_view id, std::string_view name, std::string_view parent) {
    std::string line;
    line.reserve(id.size() + 2 * name.size() + parent.size() + 8);
    line.append(id).append("|").append(name).append("#");
    line.append(ToUpperText(PinyinInitials(name)));
    line.append("@").append(parent).append("\r\n");
    return line;
}

std::string BuildPlateDirectoryText(const std::vector<PlateRow>& ranking,
                                    const std::vector<std::vector<PlateRow>>& subPlates) {
    std::string text;
    for (size_t i = 0; i < ranking.size(); ++i) {
        const PlateRow& plate = ranking[i];
        text += PlateDirectoryLine(plate.id, plate.name, plate.name);
        if (i < subPlates.size())
            for (const PlateRow& sub : subPlates[i]) text += PlateDirectoryLine(sub.id, sub.name, plate.name);
    }
    return text;
}

bool LoadKaiPanLaPlateDirectory() {
    const auto ranking = ParsePlateRanking(DownloadText(PlateDirectoryRankingUrl()));
    // A ranking that failed, or came back without a single usable plate, keeps the previous directory.
    if (!ranking || ranking->empty()) return false;
    std::vector<std::vector<PlateRow>> subPlates;
    subPlates.reserve(ranking->size());
    // One request per plate kept, so never more than the ranking asked for.
    for (const PlateRow& plate : *ranking) {
        auto subs = ParseSubPlates(DownloadText(SubPlateUrl(SubPlateForm::kLiveWithDevice, plate.id)));
        subPlates.push_back(subs ? std::move(*subs) : std::vector<PlateRow>{});
    }
    std::string text = BuildPlateDirectoryText(*ranking, subPlates);
    plateDirectoryText.Set(text);
    const std::string path = DataFilePath(kPlateDirectoryFile);
    DataFileGuard guard(path);
    return WriteDataFile(path, text);
}

void LoadKaiPanLaPlateDirectoryThread(int) {
    LoadKaiPanLaPlateDirectory();
}
