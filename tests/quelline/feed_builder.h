#pragma once
// Small XuanGuBao event-feed answers for the Quelline tests.
#include <string>
#include <vector>

namespace feed {

// 10:30:00 on 2023-09-28 (UTC+8) plus `seconds`, as the feed's ten-digit timestamp.
inline std::string Time(int seconds = 0) {
    return std::to_string(1695868200 + seconds);
}

struct Stock {
    std::string name, symbol, pcp;
};

// An id as the feed writes it (a number); an empty one as an empty text.
inline std::string IdJson(const std::string& id) {
    return id.empty() ? "\"\"" : id;
}

inline std::string StockList(const std::vector<Stock>& stocks) {
    std::string s = "[";
    for (const Stock& st : stocks) {
        if (s.size() > 1) s += ",";
        s += R"({"name":")" + st.name + R"(","symbol":")" + st.symbol + R"(","pcp":)" + st.pcp + "}";
    }
    return s + "]";
}

inline std::string Plate(const std::string& id, const std::string& type, const std::string& name,
                         const std::string& pcp, const std::vector<Stock>& related = {}, int seconds = 0) {
    return R"({"id":)" + IdJson(id) + R"(,"event_type":)" + type + R"(,"event_timestamp":)" + Time(seconds) +
           R"(,"target":"","plate_abnormal_event_data":{"plate_name":")" + name + R"(","pcp":)" + pcp +
           R"(,"related_stocks":)" + StockList(related) + "}}";
}

inline std::string StockEvent(const std::string& id, const std::string& type, const std::string& name,
                              const std::string& symbol, const std::string& pcp,
                              const std::vector<std::string>& plates = {}, int seconds = 0) {
    std::string list = "[";
    for (const std::string& p : plates)
        list += (list.size() > 1 ? "," : "") + std::string(R"({"plate_name":")") + p + "\"}";
    list += "]";
    return R"({"id":)" + IdJson(id) + R"(,"event_type":)" + type + R"(,"event_timestamp":)" + Time(seconds) +
           R"(,"target":")" + symbol + R"(","stock_abnormal_event_data":{"name":")" + name +
           R"(","symbol":")" + symbol + R"(","pcp":)" + pcp + R"(,"related_plates":)" + list + "}}";
}

// The answer: its events, the first member the newest.
inline std::string Answer(const std::vector<std::string>& events) {
    std::string s = R"({"code":20000,"message":"OK","data":[)";
    for (std::size_t i = 0; i < events.size(); ++i) s += (i ? "," : "") + events[i];
    return s + "]}";
}

}  // namespace feed
