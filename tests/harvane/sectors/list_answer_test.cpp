
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/json_reader.h"
#include "harvane/sectors/plate_lists.h"
#include "harvane/sectors/plate_overlay.h"
#include "harvane/sectors/plate_stock_query.h"
#include "harvane/sectors/plate_stocks.h"
#include "harvane/sectors/sector_playback.h"
#include "harvane/sectors/sector_review.h"
#include "harvane/sectors/theme_list.h"

namespace {

// Every reader of a sector-window list tells an answer that did not bring its list (a failed request,
// an error page, a text that is not JSON, another shape where the list stands) from an answer whose
// list is empty: the first is a failed load, the second a day or plate without rows.
TEST(SectorListAnswerTest, AnAnswerWithoutItsListIsAFailedAnswer) {
    struct Reader {
        const char* name;
        // The answer with `list` where the reader's list stands.
        std::function<std::string(const std::string& list)> answer;
        // Whether the reader says the answer did not come.
        std::function<bool(const std::string& answer)> failed;
    };
    const auto member = [](const char* name) {
        return [name](const std::string& list) { return "{\"" + std::string(name) + "\":" + list + "}"; };
    };
    const Reader readers[] = {
        {"theme ranking", member("list"), [](const std::string& a) { return !ParseThemeRanking(a); }},
        {"sub-plate count", member("List"), [](const std::string& a) { return !CountSubPlates(a); }},
        {"change ranking", member("List"),
         [](const std::string& a) { return !ParsePlateChangeRanking(a, 30); }},
        {"plate stocks", member("list"), [](const std::string& a) { return !ParsePlateStocks(a); }},
        {"limit-up count", member("list"), [](const std::string& a) { return !CountLeadingLimitUps(a); }},
        {"range review", member("List"), [](const std::string& a) { return !ParseReviewStocks(a); }},
        {"playback page", member("list"),
         [](const std::string& a) {
             std::string ranking;
             return !ReadPlaybackRankingPage(a, ranking);
         }},
        {"hot plate picks", member("list"),
         [](const std::string& a) {
             bool failed = false;
             BuildHotPlateRows(a, "", &failed);
             return failed;
         }},
        {"hot concepts", [](const std::string& list) { return R"({"data":{"plate_list":)" + list + "}}"; },
         [](const std::string& a) {
             bool failed = false;
             BuildHotConceptRows(a, 0, &failed);
             return failed;
         }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        for (const std::string& other :
             {std::string(), std::string("<html>error</html>"), std::string("{}"), std::string("[]"),
              std::string(R"({"errcode":"1001"})"), r.answer("{}"), r.answer(R"({"a":1})"), r.answer("null"),
              r.answer(R"("")"), r.answer("0")})
            EXPECT_TRUE(r.failed(other)) << other;
        EXPECT_FALSE(r.failed(r.answer("[]"))) << "an empty list is an answer";
    }
    JsonReader reader;
    EXPECT_TRUE(ReadListAnswer(reader, R"({"list":[1]})", JsonPath().Key("list")));
    EXPECT_EQ(reader.GetCount(JsonPath().Key("list")), 1) << "the reader holds the answer";
}

}  // namespace
