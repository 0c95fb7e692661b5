#include "common/market_info.h"

#include <gtest/gtest.h>

#include "common/hosts.h"
#include "support/test_server.h"

namespace {

TEST(MarketInfoTest, PostsTheFormWithTheAccountOfTheSettings) {
    ResetServiceSettings();
    TestServer server;
    ScopedBaseUrl redirect(server);
    server.Answer(
        "POST", "/apphwhq.longhuvip.com/w1/api/index.php",
        R"({"BaceFaceList":[["机器人","3.2","801001"],["芯片","-1.5","801002"]],"DaBanList":{"tZhangTing":50}})");
    const std::string answer = MarketInfoQuery();
    ASSERT_EQ(server.RequestCount(), 1u);
    const RecordedRequest r = server.LastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/apphwhq.longhuvip.com/w1/api/index.php?apiv=w31&PhoneOSNew=1&VerSion=5.7.0.14");
    EXPECT_EQ(r.body,
              "c=Index&a=GetInfo&View=2%2C3%2C4%2C5%2C7%2C8%2C9%2C10&UserID=73418&Token="
              "4d7e19c2f05ab8e3716c9d2e0fa5b184");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(ReadActivePlates(answer),
              (std::vector<ActivePlate>{{"机器人", "3.2", "801001"}, {"芯片", "-1.5", "801002"}}));

    SetServiceSetting(ServiceKey::KaiPanLaUserId, "12345");
    SetServiceSetting(ServiceKey::KaiPanLaToken, "abc");
    EXPECT_EQ(MarketInfoBody(),
              "c=Index&a=GetInfo&View=2%2C3%2C4%2C5%2C7%2C8%2C9%2C10&UserID=12345&Token=abc");
    ResetServiceSettings();
}

TEST(MarketInfoTest, AFailedAnswerIsNoData) {
    TestServer server;
    ScopedBaseUrl redirect(server);
    server.Answer("POST", "/apphwhq.longhuvip.com/w1/api/index.php",
                  CannedAnswer{500, "", {}, R"({"BaceFaceList":[]})"});
    EXPECT_EQ(MarketInfoQuery(), "");
    EXPECT_FALSE(ReadActivePlates(""));
    EXPECT_FALSE(ReadActivePlates("<html>"));
    // An answer of another shape: no list of plates where it stands.
    for (const char* other : {"{}", R"({"BaceFaceList":{}})", R"({"BaceFaceList":null})", "[]"})
        EXPECT_FALSE(ReadActivePlates(other)) << other;
    EXPECT_EQ(ReadActivePlates(R"({"BaceFaceList":[]})"), std::vector<ActivePlate>{})
        << "a day without plates";
}

// A repeating answer gives each plate once; an entry without its name or code is none; the list is read
// up to kActivePlatesMaxRows entries.
TEST(MarketInfoTest, RepeatedKeylessAndSurplusPlatesAreNoPlates) {
    EXPECT_EQ(ReadActivePlates(
                  R"({"BaceFaceList":[["机器人","3.5","801001"],["机器人","3.5","801001"],["","1","801002"],)"
                  R"(["芯片","2",""],["芯片","2","801003"]]})"),
              (std::vector<ActivePlate>{{"机器人", "3.5", "801001"}, {"芯片", "2", "801003"}}));
    std::string huge = R"({"BaceFaceList":[)";
    for (int i = 0; i <= kActivePlatesMaxRows; ++i)
        huge += (i ? "," : "") +
                ("[\"板块" + std::to_string(i) + "\",\"1\",\"" + std::to_string(800000 + i) + "\"]");
    huge += "]}";
    const auto plates = ReadActivePlates(huge);
    ASSERT_TRUE(plates);
    EXPECT_EQ(plates->size(), std::size_t(kActivePlatesMaxRows));
}

}  // namespace
