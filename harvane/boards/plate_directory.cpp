#include "harvane/boards/plate_directory.h"

#include "common/data_file.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/pinyin.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/state/globals.h"

namespace {

constexpr std::string_view kSubPlateDevice =
    "a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=7a3e5c10-91bd-4f62-8c07-e5d2b4a1f936";

std::optional<std::vector<PlateRow>> ReadRows(std::string_view answer, const char* listPath) {
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return std::nullopt;
    std::vector<PlateRow> rows;
    const int n = reader.GetCount(listPath);
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const JsonPath row = JsonPath().Key(listPath).Index(static_cast<size_t>(i));
        PlateRow r;
        r.id = reader.GetText(JsonPath(row).Index(0));
        r.name = reader.GetText(JsonPath(row).Index(1));
        r.third = reader.GetText(JsonPath(row).Index(2));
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
    return ReadRows(answer, "list");
}

std::optional<std::vector<PlateRow>> ParseSubPlates(std::string_view answer) {
    return ReadRows(answer, "List");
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
    const auto ranking = ParsePlateRanking(HttpRequest(PlateDirectoryRankingUrl()));
    // A ranking that failed, or came back without a single plate, keeps the previous directory.
    if (!ranking || ranking->empty()) return false;
    std::vector<std::vector<PlateRow>> subPlates;
    subPlates.reserve(ranking->size());
    for (const PlateRow& plate : *ranking) {
        auto subs = ParseSubPlates(HttpRequest(SubPlateUrl(SubPlateForm::kLiveWithDevice, plate.id)));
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
