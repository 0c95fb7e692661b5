#include "common/market_info.h"

#include <algorithm>
#include <unordered_set>

#include "common/hosts.h"
#include "common/http_request.h"
#include "common/json_reader.h"

std::string MarketInfoUrl() {
    return ServiceUrl(ServiceKey::KaiPanLaLiveHost,
                      "/w1/api/index.php?apiv=w31&PhoneOSNew=1&VerSion=5.7.0.14", "https");
}

std::string MarketInfoBody() {
    return "c=Index&a=GetInfo&View=2%2C3%2C4%2C5%2C7%2C8%2C9%2C10&UserID=" +
           ServiceSetting(ServiceKey::KaiPanLaUserId) + "&Token=" + ServiceSetting(ServiceKey::KaiPanLaToken);
}

std::string MarketInfoQuery() {
    std::string status;
    std::string answer = HttpRequest(MarketInfoUrl(), 1, MarketInfoBody(), nullptr, nullptr, "", nullptr,
                                     false, "", "", "", "", "", 0, nullptr, &status);
    if (status.rfind("2", 0) != 0) return {};
    return answer;
}

std::optional<std::vector<ActivePlate>> ReadActivePlates(const std::string& answer) {
    JsonReader reader;
    const JsonPath list = JsonPath().Key("BaceFaceList");
    // An answer of another shape (no list of plates where it stands) brought no plates either.
    if (!ReadListAnswer(reader, answer, list)) return std::nullopt;
    const int n = std::min(reader.GetCount(list), kActivePlatesMaxRows);
    std::vector<ActivePlate> plates;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < n; ++i) {
        const auto at = [&](int k) {
            return reader.GetText(JsonPath(list).Index(size_t(i)).Index(size_t(k)));
        };
        ActivePlate plate{at(0), at(1), at(2)};
        if (plate.name.empty() || plate.code.empty() || !seen.insert(plate.code).second) continue;
        plates.push_back(std::move(plate));
    }
    return plates;
}
