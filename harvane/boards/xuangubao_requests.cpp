#include "harvane/boards/xuangubao_requests.h"

#include <chrono>

#include "harvane/shell/services.h"

namespace {

std::string Base() {
    return "https://" + ServiceHost(ServiceRole::kXuanGuBaoApi);
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

int ToInt(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

}  // namespace

std::string XuanGuBaoLimitUpPoolUrl() {
    return Base() + "/api/pool/detail?pool_name=limit_up";
}

std::string XuanGuBaoLimitUpPoolUrl(std::string_view day) {
    return Base() + "/api/pool/detail?pool_name=limit_up&date=" + std::string(day);
}

std::string XuanGuBaoBrokenPoolUrl() {
    return Base() + "/api/pool/detail?pool_name=limit_up_broken";
}

std::string XuanGuBaoSurgePlatesUrl(std::string_view day) {
    return Base() + "/api/surge_stock/plates?date=" + XuanGuBaoDayKey(day);
}

std::string XuanGuBaoDayKey(std::string_view day) {
    std::string_view y, m, d;
    if (day.size() == 10 && day[4] == '-' && day[7] == '-') {
        y = day.substr(0, 4), m = day.substr(5, 2), d = day.substr(8, 2);
    } else if (day.size() == 8) {
        y = day.substr(0, 4), m = day.substr(4, 2), d = day.substr(6, 2);
    } else {
        return {};
    }
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) return {};
    using namespace std::chrono;
    const year_month_day ymd{year{ToInt(y)}, month{static_cast<unsigned>(ToInt(m))},
                             std::chrono::day{static_cast<unsigned>(ToInt(d))}};
    if (!ymd.ok()) return {};
    const long long days = sys_days{ymd}.time_since_epoch().count();
    return std::to_string(days * 86400 - 8 * 3600);
}
